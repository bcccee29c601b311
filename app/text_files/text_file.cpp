#include "app/text_files/text_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"

namespace app {

namespace {

using win::DWORD;
using win::HANDLE;
using win::UINT;

constexpr std::int64_t kLargestFile = 0x7FFFFFFF;  // 2 GiB and more are not read

// What the start of a file needs to give a text of a given length: its mark, and four bytes for
// each code unit, the most that any encoding read takes for one (UTF-8 takes three, UTF-16 two).
constexpr std::size_t kLongestMark = 4;
constexpr std::size_t kWidestUnitBytes = 4;

class OpenFile {
 public:
  OpenFile(std::u16string_view path, DWORD access, DWORD disposition)
      : handle_(win::CreateFileW(std::u16string(path).c_str(), access,
                                 win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, nullptr, disposition,
                                 win::FILE_ATTRIBUTE_NORMAL, nullptr)) {}

  bool IsOpen() const { return handle_.get() != win::INVALID_HANDLE_VALUE; }

  // -1 when the size cannot be told.
  std::int64_t Size() const {
    win::LARGE_INTEGER size{};
    return win::GetFileSizeEx(handle_.get(), &size) ? size.QuadPart : -1;
  }

  std::string Read(std::size_t count) {
    std::string bytes(count, '\0');
    DWORD read = 0;
    if (!win::ReadFile(handle_.get(), bytes.data(), static_cast<DWORD>(count), &read, nullptr))
      read = 0;
    bytes.resize(read);
    return bytes;
  }

 private:
  win::OwnedHandle handle_;
};

bool IsKnownEncoding(int encoding) {
  return encoding >= kAnsi && encoding <= kUtf32Be;
}

// The encodings that files are read and written in; UTF-32 is recognised only.
bool IsWritableEncoding(int encoding) {
  return encoding >= kAnsi && encoding <= kUtf16Be;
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

// How much of a file is read for a text of `length` units; all of it (up to the largest file read)
// for a length too large to count so.
std::size_t StartBytesFor(std::size_t length) {
  constexpr auto kMost = static_cast<std::size_t>(kLargestFile);
  return length > (kMost - kLongestMark) / kWidestUnitBytes
             ? kMost
             : kLongestMark + length * kWidestUnitBytes;
}

// The first `length` units of a text, a surrogate pair kept whole.
std::u16string FirstUnits(std::u16string text, std::size_t length) {
  if (text.size() <= length)
    return text;
  const auto is_high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto is_low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  if (length > 0 && is_high(text[length - 1]) && is_low(text[length]))
    --length;
  text.resize(length);
  return text;
}

// The first `most` bytes of a file, all of a shorter one; nullopt when it cannot be opened or
// read or holds 2 GiB or more, and then *missing tells whether it does not exist.
std::optional<std::string> ReadFileStart(std::u16string_view path, std::size_t most,
                                         bool* missing = nullptr) {
  OpenFile file(path, win::GENERIC_READ, win::OPEN_EXISTING);
  if (missing)
    *missing = !file.IsOpen() && win::GetLastError() == win::ERROR_FILE_NOT_FOUND;
  if (!file.IsOpen())
    return std::nullopt;
  const std::int64_t size = file.Size();
  if (size < 0 || size > kLargestFile)
    return std::nullopt;
  const std::size_t count = std::min(static_cast<std::size_t>(size), most);
  std::string content = file.Read(count);
  if (content.size() != count)
    return std::nullopt;
  return content;
}

std::optional<std::string> ReadWholeFile(std::u16string_view path, bool* missing) {
  return ReadFileStart(path, static_cast<std::size_t>(kLargestFile), missing);
}

bool ReplaceContent(std::u16string_view path, std::string_view bytes) {
  if (bytes.size() > 0xFFFFFFFFu)
    return false;
  const std::u16string name(path);
  return win::ReplaceFileContentW(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())) !=
         win::FALSE;
}

}  // namespace

std::u16string ReadTextFile(std::u16string_view path, int* encoding, std::size_t max_length) {
  if (*encoding != kDetectEncoding && !IsKnownEncoding(*encoding))
    return {};
  const std::optional<std::string> content = ReadFileStart(path, StartBytesFor(max_length));
  if (!content)
    return {};

  int detected = kAnsi;
  int mark_length = DetectFileBOM(*content, &detected);
  if (*encoding == kDetectEncoding)
    *encoding = detected;
  else if (*encoding != detected)
    mark_length = 0;  // the mark bytes are content of the encoding asked for

  if (!IsWritableEncoding(*encoding))
    return {};  // UTF-32
  // A character cut at the end of the bytes read decodes after the units kept.
  return FirstUnits(
      DecodePayload(std::string_view(*content).substr(static_cast<std::size_t>(mark_length)),
                    *encoding),
      max_length);
}

bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool append, int* encoding,
                   int default_encoding) {
  const bool detect = *encoding == kDetectEncoding;
  if (!IsKnownEncoding(*encoding) && !(detect && append))
    return false;
  // Appending writes the old content and the text into the new file, so the old content is
  // needed; a plain write starts afresh.
  std::string bytes;
  if (append) {
    bool missing = false;
    std::optional<std::string> old_content = ReadWholeFile(path, &missing);
    if (!old_content && !missing)
      return false;
    bytes = std::move(old_content).value_or(std::string());
  }
  if (bytes.empty()) {
    append = false;
    if (detect)
      *encoding = default_encoding;
  } else if (detect) {
    DetectFileBOM(bytes, encoding);
  }
  // UTF-32, or detection without a usable default: refused before anything is written.
  if (!IsWritableEncoding(*encoding))
    return false;

  if (!append)
    bytes = MarkBytes(*encoding);
  if (!text.empty()) {
    const std::string encoded = EncodeText(text, *encoding);
    if (encoded.empty())
      return false;
    bytes += encoded;
  } else if (append) {
    return true;  // nothing to add
  }
  return ReplaceContent(path, bytes);
}

}  // namespace app
