// The speakers end to end: the speech page as the core writes it, shown in the layer's browser
// control, plays on a click the sound that the loopback translation service speaks for the text
// and language (through a counting sink).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/speech_page.h"
#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/testing/layer_test.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_testing.h"
#include "platform/window/window.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_routes.h"
#include "tools/translation_service/speech_sound.h"

namespace core {
namespace {

struct Speech {
  const char* name;
  std::u16string text;
  std::u16string lang;
  std::u16string heard;  // the text the service is asked to speak, when it is not the whole text
};

void PrintTo(const Speech& s, std::ostream* out) {
  *out << s.name;
}

class SpeechPlaybackTest : public win::testing::LayerTest,
                           public ::testing::WithParamInterface<Speech> {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    translation_service::InstallServiceRoutes(server_, "0.0.0");
    win::testing::SetAudioSink("fakesink");
    win::RegisterWebBrowserClass();
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = &win::DefWindowProcW;
    wc.lpszClassName = u"SpeechHost";
    win::RegisterClassExW(&wc);
    host_ = win::CreateWindowExW(0, u"SpeechHost", u"", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    server_.Stop();
    LayerTest::TearDown();
    win::testing::WaitForAsyncDownloadWorkers();
  }

  void RunWhileBusy(win::HWND browser) {
    while (win::testing::BrowserBusy(browser)) {
      win::MSG msg{};
      if (win::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        break;
      win::DispatchMessageW(&msg);
    }
  }

  test_support::LoopbackHttpServer server_;
  test_support::ScopedTempDir folder_;
  win::HWND host_ = nullptr;
};

TEST_P(SpeechPlaybackTest, ClickOnTheSpeakerPlaysTheServicesSoundForTheText) {
  ServiceAddresses addresses;
  addresses.web_host = win::MultiByteToWide(server_.BaseUrl(), win::CP_UTF8);
  addresses.static_host = addresses.web_host;
  addresses.player_host = addresses.web_host;
  // The page exactly as the speech page writer builds it for the text.
  const std::u16string page =
      BuildSpeechPage(EncodeSpeechText(GetParam().text), GetParam().lang, addresses);
  const std::string path = folder_.File("soun(0).tmp");
  std::ofstream(path, std::ios::binary) << win::WideToMultiByte(page, win::CP_ACP) << "\r\n";

  const win::HWND speaker =
      win::CreateWindowExW(0, win::WC_WEBBROWSERW, u"", win::WS_CHILD | win::WS_VISIBLE, 50, 40, 18,
                           18, host_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(win::WebBrowser_Navigate(speaker, win::MultiByteToWide(path, win::CP_UTF8).c_str()));
  win::UpdateWindow(speaker);
  win::testing::Click({59, 49});
  RunWhileBusy(speaker);

  const auto plays = win::testing::SoundPlaybacks();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].outcome, win::testing::SoundPlayback::Outcome::kEnded);
  EXPECT_EQ(plays[0].played_bytes, translation_service::kSpeechDataBytes);
  const auto request = server_.LastRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->path, "/translate_tts");
  const translation_service::SpeechRequest heard =
      translation_service::ParseSpeechQuery(request->query);
  const std::u16string& text = GetParam().heard.empty() ? GetParam().text : GetParam().heard;
  EXPECT_EQ(heard.text, win::WideToMultiByte(text, win::CP_UTF8));
  EXPECT_EQ(heard.lang, win::WideToMultiByte(GetParam().lang, win::CP_UTF8));
}

INSTANTIATE_TEST_SUITE_P(Texts, SpeechPlaybackTest,
                         ::testing::Values(Speech{"English", u"Hello", u"en", u""},
                                           Speech{"SpacesAndQuotes", u"it's \"fine\" now", u"en",
                                                  u""},
                                           Speech{"Chinese", u"\u4F60\u597D", u"zh-CN", u""},
                                           Speech{"Accents", u"d\u00E9j\u00E0 vu", u"fr", u""},
                                           // The sound's name reaches the service decoded once,
                                           // so its "&" ends the text there, but the language
                                           // still comes.
                                           Speech{"Ampersand", u"Tom & Jerry", u"en", u"Tom "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
