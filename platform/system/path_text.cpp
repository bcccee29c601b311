#include "platform/system/path_text.h"

#include "platform/system/code_pages.h"

namespace win::detail {

std::string PathFromWide(LPCWSTR path) {
  return WideToMultiByte(std::u16string_view(path, WideLength(path)), CP_UTF8);
}

std::string PathFromAnsi(LPCSTR path) {
  if (!path)
    return {};
  return WideToMultiByte(MultiByteToWide(path, CP_ACP), CP_UTF8);
}

std::u16string WideFromPath(const std::string& path) {
  return MultiByteToWide(path, CP_UTF8);
}

}  // namespace win::detail
