// The speech page's sound player shown as a speaker: drawn in its 18 x 18 box, played through
// the desktop's sound system on a click (here a counting sink), other plug-in objects as empty
// boxes.
#include <gtest/gtest.h>

#include "tests/platform/web/web_fixture.h"
#include "tools/translation_service/service_routes.h"
#include "tools/translation_service/speech_sound.h"

namespace win::testing {
namespace {

// A speech page as the translation core writes it, pointing at the loopback service.
std::string SpeechPage(const std::string& base, const std::string& text, const std::string& lang) {
  return "<html><head><base target='_blank' href='" + base +
         "'></head><body scroll=no leftmargin=0   topmargin=0   "
         "style=border-width=0;border-style:none><object "
         "classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"" +
         base +
         "/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" width=\"18\" height=\"18\" "
         "id=\"input_tts_flash\"><param value=\"" +
         base +
         "/translate/sound_player2.swf\" name=\"movie\"/><param "
         "value=\"sound_name=translate_tts%3Fq%3D" +
         text + "%26tl%3D" + lang +
         "&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/><param value=\"transparent\" "
         "name=\"wmode\"/><param value=\"always\" name=\"allowScriptAccess\"/></object></body></"
         "html>\r\n";
}

class SpeakerTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    translation_service::InstallServiceRoutes(server_, "0.0.0");
    SetAudioSink("fakesink");
  }
};

TEST_F(SpeakerTest, ClickPlaysTheSound) {
  const HWND speaker = CreateBrowser({100, 100, 118, 118});
  Show(speaker, WriteFile("soun(0).tmp", SpeechPage(server_.BaseUrl(), "Hello", "en")));
  UpdateWindow(speaker);
  SaveWindowPng(host_, "/tmp/web_speaker.png");
  Click(ScreenPoint(speaker, 9, 9));
  RunWhileBusy(speaker);
  const auto plays = SoundPlaybacks();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].address, Url("/translate_tts?q=Hello&tl=en"));
  EXPECT_EQ(plays[0].outcome, SoundPlayback::Outcome::kEnded);
  EXPECT_EQ(plays[0].played_bytes, translation_service::kSpeechDataBytes);
}

}  // namespace
}  // namespace win::testing
