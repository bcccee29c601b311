// libcurl, loaded when the first transfer starts rather than with the program: it brings some
// thirty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN, ...), whose loading and
// relocation would otherwise be about half of the program's start before its first window.
#pragma once

#include <curl/curl.h>

namespace win::detail {

struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// The library, loaded and globally initialised on the first call from any thread; nullptr when
// it or one of its functions cannot be found. It stays loaded until the process ends.
const CurlLibrary* Curl();

// Makes Curl() answer `library` instead (a test's stand-in that behaves as another version of
// libcurl would); nullptr, or the layer's reset, brings the loaded library back. The stand-in
// must stay alive while it is set and while transfers started with it run.
void SetCurlLibrary(const CurlLibrary* library);

}  // namespace win::detail
