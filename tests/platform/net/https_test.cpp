// Exchanges over https with a loopback server whose certificate is made at run time, and the rule
// that an exchange started on https is never redirected to plain http, for every caller of the
// layer's HTTP: the HTTP object and the asynchronous downloads into memory and into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/net/async_download.h"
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
  EXPECT_TRUE(BeginAsyncDownloadToFile(nullptr, 0x8001, Wide(url), detail::WideFromPath(path)));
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

class HttpsTest : public ::testing::TestWithParam<Caller> {
 protected:
  void SetUp() override {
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
  Outcome Fetch(const std::string& url) { return GetParam().fetch(url, folder_); }

  LoopbackHttpServer secure_{LoopbackHttpServer::Scheme::kHttps};
  LoopbackHttpServer plain_;
  test_support::ScopedTempDir folder_;
};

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

INSTANTIATE_TEST_SUITE_P(EveryCaller, HttpsTest,
                         ::testing::Values(Caller{"HttpObject", &ThroughHttpObject},
                                           Caller{"DownloadIntoMemory", &IntoMemory},
                                           Caller{"DownloadIntoFile", &IntoFile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win
