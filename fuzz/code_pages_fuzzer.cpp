// Bytes in the code pages the program meets, converted to UTF-16 and back: measuring and
// converting agree, and a buffer one unit short is refused without being overrun.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"

namespace {

void ConvertBack(win::UINT code_page, const std::u16string& text) {
  const int length = static_cast<int>(text.size());
  const int needed =
      win::WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0)
    return;
  std::string bytes(static_cast<std::size_t>(needed), '\0');
  const int made = win::WideCharToMultiByte(code_page, 0, text.data(), length, bytes.data(), needed,
                                            nullptr, nullptr);
  fuzz::Check(made == needed, "back to bytes: measured and made agree");
}

void Convert(win::UINT code_page, win::DWORD flags, const char* bytes, int size) {
  const int needed = win::MultiByteToWideChar(code_page, flags, bytes, size, nullptr, 0);
  if (needed <= 0)
    return;
  // Exactly the room needed, so that a write past it is seen by the address sanitizer.
  std::vector<char16_t> text(static_cast<std::size_t>(needed));
  const int made = win::MultiByteToWideChar(code_page, flags, bytes, size, text.data(), needed);
  fuzz::Check(made == needed, "measured and made agree");
  if (needed > 1) {
    std::vector<char16_t> short_buffer(static_cast<std::size_t>(needed - 1));
    fuzz::Check(win::MultiByteToWideChar(code_page, flags, bytes, size, short_buffer.data(),
                                         needed - 1) == 0 &&
                    win::GetLastError() == win::ERROR_INSUFFICIENT_BUFFER,
                "a short buffer is refused");
  }
  ConvertBack(code_page, std::u16string(text.begin(), text.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16)
    return 0;
  static constexpr win::UINT kCodePages[] = {65001, 1252, 936, 950, 874, 932, 949, 1251};
  const auto* bytes = reinterpret_cast<const char*>(data);
  const std::string terminated(bytes, size);  // for the NUL-terminated form (-1)
  for (win::UINT code_page : kCodePages) {
    for (win::DWORD flags : {win::DWORD{0}, win::MB_ERR_INVALID_CHARS}) {
      Convert(code_page, flags, bytes, static_cast<int>(size));
      Convert(code_page, flags, terminated.c_str(), -1);
    }
  }
  return 0;
}
