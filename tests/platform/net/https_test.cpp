// Exchanges over https with a loopback server whose certificate is made at run time, and the rule
// that an exchange started on https is never redirected to plain http, for every caller of the
// layer's HTTP (the HTTP object and the asynchronous downloads into memory and into a file) and
// with older libcurl versions, imitated by a stand-in that refuses the options they do not know.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/reset.h"
#include "platform/net/async_download.h"
#include "platform/net/curl_library.h"
#include "platform/net/http_settings.h"
#include "platform/net/net_testing.h"
#include "platform/net/xml_http.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

using test_support::CannedReply;
using test_support::LoopbackHttpServer;

std::u16string Wide(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// What one caller saw: the error (0 when the reply arrived) and the body.
struct Outcome {
  DWORD error = 0;
  std::string body;
};

// The asynchronous downloads post here; the test reads their completion.
struct Completion {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<AsyncDownloadEvent> event;
};

Completion& TheCompletion() {
  static Completion completion;
  return completion;
}

BOOL TakeCompletion(HWND, UINT, WPARAM, LPARAM number) {
  auto event = TakeAsyncDownloadEvent(number);
  if (event && event->kind == AsyncDownloadEvent::Kind::kComplete) {
    std::lock_guard lock(TheCompletion().mutex);
    TheCompletion().event = std::move(event);
    TheCompletion().arrived.notify_all();
  }
  return TRUE;
}

AsyncDownloadEvent WaitForCompletion() {
  Completion& completion = TheCompletion();
  std::unique_lock lock(completion.mutex);
  completion.arrived.wait_for(lock, std::chrono::seconds(30),
                              [&] { return completion.event.has_value(); });
  AsyncDownloadEvent event = completion.event.value_or(AsyncDownloadEvent{});
  completion.event.reset();
  return event;
}

Outcome ThroughHttpObject(const std::string& url, const test_support::ScopedTempDir&) {
  XmlHttpRequest http;
  EXPECT_TRUE(http.open(u"GET", Wide(url)));
  if (!http.send())
    return {http.lastError(), ""};
  const auto body = http.responseBody();
  return {0, std::string(reinterpret_cast<const char*>(body.data()), body.size())};
}

Outcome IntoMemory(const std::string& url, const test_support::ScopedTempDir&) {
  EXPECT_TRUE(BeginAsyncDownload(nullptr, 0x8001, Wide(url), u"memory"));
  const AsyncDownloadEvent done = WaitForCompletion();
  return {done.error, std::string(done.data.begin(), done.data.end())};
}

Outcome IntoFile(const std::string& url, const test_support::ScopedTempDir& folder) {
  const std::string path = folder.File("download");
  std::filesystem::remove(path);
  EXPECT_TRUE(
      BeginAsyncDownloadToFile(nullptr, 0x8001, Wide(url), detail::WideFromPath(path), 1u << 20));
  const AsyncDownloadEvent done = WaitForCompletion();
  std::ifstream in(path, std::ios::binary);
  return {done.error, std::string(std::istreambuf_iterator<char>(in), {})};
}

struct Caller {
  const char* name;
  Outcome (*fetch)(const std::string& url, const test_support::ScopedTempDir& folder);
};

void PrintTo(const Caller& caller, std::ostream* out) {
  *out << caller.name;
}

const Caller kCallers[] = {{"HttpObject", &ThroughHttpObject},
                           {"DownloadIntoMemory", &IntoMemory},
                           {"DownloadIntoFile", &IntoFile}};

// A libcurl as the layer may meet it: the options it answers CURLE_UNKNOWN_OPTION for.
struct Vintage {
  const char* name;
  std::vector<CURLoption> unknown;
};

void PrintTo(const Vintage& vintage, std::ostream* out) {
  *out << vintage.name;
}

// The deprecated bit-mask options are what the versions before 7.85 know.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
const Vintage kCurrent{"Current", {}};
const Vintage kBefore785{"Before785", {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR}};
const Vintage kWithoutProtocolLimits{"WithoutProtocolLimits",
                                     {CURLOPT_PROTOCOLS_STR, CURLOPT_REDIR_PROTOCOLS_STR,
                                      CURLOPT_PROTOCOLS, CURLOPT_REDIR_PROTOCOLS}};
#pragma GCC diagnostic pop

// The stand-in: the loaded libcurl, except that its easy_setopt refuses the vintage's unknown
// options and passes every other one on with the argument type the option's number announces.
const Vintage* g_vintage = nullptr;
decltype(&curl_easy_setopt) g_loaded_setopt = nullptr;

CURLcode SetOptionOfVintage(CURL* curl, CURLoption option, ...) {
  if (std::ranges::find(g_vintage->unknown, option) != g_vintage->unknown.end())
    return CURLE_UNKNOWN_OPTION;
  const auto set = g_loaded_setopt;
  va_list arguments;
  // CURLoption is an enumeration of int range, which no promotion changes (clang asks anyway).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"
  va_start(arguments, option);
#pragma GCC diagnostic pop
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    code = set(curl, option, va_arg(arguments, long));
  else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    code = set(curl, option, va_arg(arguments, void*));
  else if (option < CURLOPTTYPE_OFF_T)
    code = set(curl, option, va_arg(arguments, void (*)()));
  else if (option < CURLOPTTYPE_BLOB)
    code = set(curl, option, va_arg(arguments, curl_off_t));
  else
    code = set(curl, option, va_arg(arguments, void*));
  va_end(arguments);
  return code;
}

class HttpsTest : public ::testing::TestWithParam<std::tuple<Caller, Vintage>> {
 protected:
  void SetUp() override {
    const detail::CurlLibrary* loaded = detail::Curl();
    ASSERT_NE(loaded, nullptr);
    stand_in_ = *loaded;
    stand_in_.easy_setopt = &SetOptionOfVintage;
    g_loaded_setopt = loaded->easy_setopt;
    g_vintage = &std::get<Vintage>(GetParam());
    detail::SetCurlLibrary(&stand_in_);
    detail::SetAsyncDownloadPoster(&TakeCompletion);
    HttpSettings settings;
    settings.certificate_authorities = secure_.CertificateFile();
    SetHttpSettings(settings);
  }
  void TearDown() override {
    secure_.Stop();
    plain_.Stop();
    detail::RunResetHooks();
    testing::WaitForAsyncDownloadWorkers();
    detail::SetAsyncDownloadPoster(nullptr);
  }
  Outcome Fetch(const std::string& url) { return std::get<Caller>(GetParam()).fetch(url, folder_); }
  std::vector<std::string> PathsAsked(const LoopbackHttpServer& server) const {
    std::vector<std::string> paths;
    for (const auto& request : server.Requests())
      paths.push_back(request.path);
    return paths;
  }

  LoopbackHttpServer secure_{LoopbackHttpServer::Scheme::kHttps};
  LoopbackHttpServer plain_;
  test_support::ScopedTempDir folder_;
  detail::CurlLibrary stand_in_;
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Caller, Vintage>>& info) {
  return std::string(std::get<Caller>(info.param).name) + "_" + std::get<Vintage>(info.param).name;
}

TEST_P(HttpsTest, ATrustedServerAnswersAndAnUntrustedOneIsRefused) {
  secure_.SetReply("/page", CannedReply::Text(200, "secret page"));
  EXPECT_EQ(Fetch(secure_.Url("/page")).body, "secret page");

  SetHttpSettings(HttpSettings());  // the system's authorities know nothing of the loopback one
  EXPECT_EQ(Fetch(secure_.Url("/page")).error, ERROR_INTERNET_SEC_CERT_ERRORS);
  EXPECT_EQ(secure_.RequestCount(), 1u);
}

TEST_P(HttpsTest, AnHttpsExchangeIsNeverRedirectedToHttp) {
  plain_.SetReply("/target", CannedReply::Text(200, "plain target"));
  secure_.SetReply("/target", CannedReply::Text(200, "secure target"));
  secure_.SetReply("/to-plain", CannedReply::Redirect(302, plain_.Url("/target")));
  secure_.SetReply("/to-secure", CannedReply::Redirect(301, secure_.Url("/target")));
  secure_.SetReply("/via-secure", CannedReply::Redirect(307, secure_.Url("/to-plain")));
  plain_.SetReply("/upgrade", CannedReply::Redirect(302, secure_.Url("/target")));

  const Outcome refused = Fetch(secure_.Url("/to-plain"));
  EXPECT_EQ(refused.error, ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
  EXPECT_EQ(refused.body, "");
  EXPECT_EQ(Fetch(secure_.Url("/via-secure")).error, ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR);
  EXPECT_EQ(plain_.RequestCount(), 0u) << "nothing was asked over plain http";

  EXPECT_EQ(Fetch(secure_.Url("/to-secure")).body, "secure target");
  EXPECT_EQ(Fetch(plain_.Url("/upgrade")).body, "secure target");
}

INSTANTIATE_TEST_SUITE_P(EveryCallerWithEveryLimitingCurl, HttpsTest,
                         ::testing::Combine(::testing::ValuesIn(kCallers),
                                            ::testing::Values(kCurrent, kBefore785)),
                         CaseName);

// A libcurl that cannot limit the protocols of redirects follows none: the redirect's reply is
// what the caller gets, and neither server is asked a second time.
using HttpsWithoutProtocolLimitsTest = HttpsTest;

TEST_P(HttpsWithoutProtocolLimitsTest, NoRedirectIsFollowed) {
  plain_.SetReply("/target", CannedReply::Text(200, "plain target"));
  secure_.SetReply("/target", CannedReply::Text(200, "secure target"));
  secure_.SetReply("/to-plain", CannedReply::Redirect(302, plain_.Url("/target")));
  secure_.SetReply("/to-secure", CannedReply::Redirect(301, secure_.Url("/target")));
  secure_.SetReply("/page", CannedReply::Text(200, "secure page"));

  EXPECT_NE(Fetch(secure_.Url("/to-plain")).body, "plain target");
  EXPECT_NE(Fetch(secure_.Url("/to-secure")).body, "secure target");
  EXPECT_EQ(plain_.RequestCount(), 0u) << "nothing was asked over plain http";
  EXPECT_EQ(PathsAsked(secure_), (std::vector<std::string>{"/to-plain", "/to-secure"}));
  EXPECT_EQ(Fetch(secure_.Url("/page")).body, "secure page") << "exchanges still work";
}

INSTANTIATE_TEST_SUITE_P(EveryCaller, HttpsWithoutProtocolLimitsTest,
                         ::testing::Combine(::testing::ValuesIn(kCallers),
                                            ::testing::Values(kWithoutProtocolLimits)),
                         CaseName);

}  // namespace
}  // namespace win
