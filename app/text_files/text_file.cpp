#include "app/text_files/text_file.h"

#include <cstdint>
#include <string>

#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"

namespace app {

namespace {

using win::DWORD;
using win::HANDLE;
using win::UINT;

constexpr std::int64_t kLargestFile = 0x7FFFFFFF;  // 2 GiB and more are not read

class OpenFile {
 public:
  OpenFile(std::u16string_view path, DWORD access, DWORD disposition) {
    const std::u16string name(path);
    handle_ = win::CreateFileW(name.c_str(), access, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE,
                               nullptr, disposition, win::FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  ~OpenFile() {
    if (IsOpen())
      win::CloseHandle(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool IsOpen() const { return handle_ != win::INVALID_HANDLE_VALUE; }

  // -1 when the size cannot be told.
  std::int64_t Size() const {
    win::LARGE_INTEGER size{};
    return win::GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }

  bool Seek(std::int64_t offset, DWORD method) {
    win::LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    return win::SetFilePointerEx(handle_, distance, nullptr, method) != win::FALSE;
  }

  std::string Read(std::size_t count) {
    std::string bytes(count, '\0');
    DWORD read = 0;
    if (!win::ReadFile(handle_, bytes.data(), static_cast<DWORD>(count), &read, nullptr))
      read = 0;
    bytes.resize(read);
    return bytes;
  }

  bool Write(std::string_view bytes) {
    if (bytes.empty())
      return true;
    DWORD written = 0;
    return win::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr) &&
           written == bytes.size();
  }

 private:
  HANDLE handle_ = win::INVALID_HANDLE_VALUE;
};

bool IsKnownEncoding(int encoding) {
  return encoding >= kAnsi && encoding <= kUtf32Be;
}

std::uint32_t LittleEndianNumber(std::string_view bytes) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
    number |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return number;
}

std::string MarkBytes(int encoding) {
  std::uint32_t mark = 0;
  const int length = GetBOM(encoding, &mark);
  std::string bytes;
  for (int i = 0; i < length; ++i)
    bytes.push_back(static_cast<char>((mark >> (8 * i)) & 0xFF));
  return bytes;
}

std::u16string FromCodePage(std::string_view bytes, UINT code_page) {
  const int size = static_cast<int>(bytes.size());
  const int needed = win::MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0)
    return {};
  std::u16string text(static_cast<std::size_t>(needed), u'\0');
  const int made = win::MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), needed);
  text.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
  return text;
}

// Empty when the text does not convert.
std::string ToCodePage(std::u16string_view text, UINT code_page) {
  const int size = static_cast<int>(text.size());
  const int needed =
      win::WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0)
    return {};
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  const int made = win::WideCharToMultiByte(code_page, 0, text.data(), size, bytes.data(), needed,
                                            nullptr, nullptr);
  bytes.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
  return bytes;
}

// One code unit for every two bytes; a last odd byte is left out.
std::u16string FromUtf16(std::string_view bytes, bool big_endian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = big_endian ? static_cast<char16_t>((first << 8) | second)
                         : static_cast<char16_t>((second << 8) | first);
  }
  return text;
}

std::string ToUtf16(std::u16string_view text, bool big_endian) {
  std::string bytes(text.size() * 2, '\0');
  const std::size_t high = big_endian ? 0 : 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i + high] = static_cast<char>(text[i] >> 8);
    bytes[2 * i + (1 - high)] = static_cast<char>(text[i] & 0xFF);
  }
  return bytes;
}

std::u16string DecodePayload(std::string_view bytes, int encoding) {
  switch (encoding) {
    case kAnsi:
      return FromCodePage(bytes, win::CP_ACP);
    case kUtf8:
      return FromCodePage(bytes, win::CP_UTF8);
    case kUtf16Le:
      return FromUtf16(bytes, false);
    case kUtf16Be:
      return FromUtf16(bytes, true);
    default:
      return {};
  }
}

// Empty when the text cannot be written in the encoding.
std::string EncodeText(std::u16string_view text, int encoding) {
  switch (encoding) {
    case kAnsi:
      return ToCodePage(text, win::CP_ACP);
    case kUtf8:
      return ToCodePage(text, win::CP_UTF8);
    case kUtf16Le:
      return ToUtf16(text, false);
    case kUtf16Be:
      return ToUtf16(text, true);
    default:
      return {};
  }
}

}  // namespace

std::u16string ReadTextFile(std::u16string_view path, int* encoding) {
  if (*encoding != kDetectEncoding && !IsKnownEncoding(*encoding))
    return {};
  OpenFile file(path, win::GENERIC_READ, win::OPEN_EXISTING);
  if (!file.IsOpen())
    return {};
  const std::int64_t size = file.Size();
  if (size < 0 || size > kLargestFile)
    return {};

  int detected = kAnsi;
  int mark_length = DetectBOM(LittleEndianNumber(file.Read(4)), &detected);
  if (*encoding == kDetectEncoding)
    *encoding = detected;
  else if (*encoding != detected)
    mark_length = 0;  // the mark bytes are content of the encoding asked for

  const std::int64_t payload = size - mark_length;
  if (payload <= 0 || *encoding == kUtf32Le || *encoding == kUtf32Be)
    return {};
  if (!file.Seek(mark_length, win::FILE_BEGIN))
    return {};
  return DecodePayload(file.Read(static_cast<std::size_t>(payload)), *encoding);
}

bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool append, int* encoding,
                   int default_encoding) {
  const bool detect = *encoding == kDetectEncoding;
  if (!IsKnownEncoding(*encoding) && !(detect && append))
    return false;
  OpenFile file(path, win::GENERIC_READ | win::GENERIC_WRITE,
                append ? win::OPEN_ALWAYS : win::CREATE_ALWAYS);
  if (!file.IsOpen())
    return false;

  const std::int64_t size = file.Size();
  if (size < 0)
    return false;
  if (size == 0) {
    append = false;
    if (detect)
      *encoding = default_encoding;
  }

  std::string mark;
  if (append && *encoding == kDetectEncoding) {
    int detected = kAnsi;
    DetectBOM(LittleEndianNumber(file.Read(4)), &detected);
    *encoding = detected;
  } else if (!append) {
    mark = MarkBytes(*encoding);
  }

  if (!file.Seek(0, append ? win::FILE_END : win::FILE_BEGIN) || !file.Write(mark))
    return false;
  if (text.empty())
    return true;
  const std::string bytes = EncodeText(text, *encoding);
  if (bytes.empty())
    return false;
  return file.Write(bytes);
}

}  // namespace app
