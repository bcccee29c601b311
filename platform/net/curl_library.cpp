#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <atomic>

#include "platform/base/reset.h"
#include "platform/system/library_functions.h"

namespace win::detail {

namespace {

// The name the dynamic linker knows libcurl by; it has not changed since libcurl 7.16.
constexpr char kLibraryName[] = "libcurl.so.4";

// The functions, or nullptr when the library or one of them is missing or does not start.
const CurlLibrary* Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    return nullptr;
  static CurlLibrary curl;
  const bool found = FindLibraryFunction(library, "curl_global_init", curl.global_init) &&
                     FindLibraryFunction(library, "curl_easy_init", curl.easy_init) &&
                     FindLibraryFunction(library, "curl_easy_setopt", curl.easy_setopt) &&
                     FindLibraryFunction(library, "curl_easy_perform", curl.easy_perform) &&
                     FindLibraryFunction(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                     FindLibraryFunction(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                     FindLibraryFunction(library, "curl_easy_strerror", curl.easy_strerror) &&
                     FindLibraryFunction(library, "curl_slist_append", curl.slist_append) &&
                     FindLibraryFunction(library, "curl_slist_free_all", curl.slist_free_all);
  return found && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK ? &curl : nullptr;
}

// The stand-in a test set; read by the transfer threads too.
struct StandIn {
  std::atomic<const CurlLibrary*> library = nullptr;
  StandIn() {
    RegisterResetHook([this] { library = nullptr; });
  }
};

StandIn& TheStandIn() {
  static StandIn stand_in;
  return stand_in;
}

}  // namespace

const CurlLibrary* Curl() {
  if (const CurlLibrary* stand_in = TheStandIn().library)
    return stand_in;
  static const CurlLibrary* const library = Load();
  return library;
}

void SetCurlLibrary(const CurlLibrary* library) {
  TheStandIn().library = library;
}

}  // namespace win::detail
