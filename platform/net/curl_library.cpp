#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace win::detail {

namespace {

// The name the dynamic linker knows libcurl by; it has not changed since libcurl 7.16.
constexpr char kLibraryName[] = "libcurl.so.4";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

bool Load(CurlLibrary& curl) {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    return false;
  const bool found = Find(library, "curl_global_init", curl.global_init) &&
                     Find(library, "curl_easy_init", curl.easy_init) &&
                     Find(library, "curl_easy_setopt", curl.easy_setopt) &&
                     Find(library, "curl_easy_perform", curl.easy_perform) &&
                     Find(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     Find(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     Find(library, "curl_easy_strerror", curl.easy_strerror) &&
                     Find(library, "curl_slist_append", curl.slist_append) &&
                     Find(library, "curl_slist_free_all", curl.slist_free_all);
  return found && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
  static CurlLibrary curl;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] { loaded = Load(curl); });
  return loaded ? &curl : nullptr;
}

}  // namespace win::detail
