// The fixture of the speaker's tests: speech pages of the loopback translation service shown in
// 18 x 18 browsers, sounds going to a counting sink, and sounds that can be held on the server.
#pragma once

#include <string>

#include "tests/platform/web/sample_pages.h"
#include "tests/platform/web/web_fixture.h"
#include "tools/translation_service/service_routes.h"
#include "tools/translation_service/speech_sound.h"

namespace win::testing {

class SpeakerTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    translation_service::InstallServiceRoutes(server_, "0.0.0");
    SetAudioSink("fakesink");
  }

  // A speaker as the main window has one: 18 x 18, showing a speech page.
  HWND Speaker(const std::string& name, const std::string& text, int left = 100) {
    const HWND speaker = CreateBrowser({left, 100, left + 18, 118});
    Show(speaker, WriteFile(name, web_test::SpeechPage(server_.BaseUrl(), text, "en")));
    return speaker;
  }

  // Sounds of the speaker stall on the server until released.
  void StallSounds() {
    server_.SetHandler("/translate_tts", [](const test_support::RecordedRequest& request) {
      test_support::CannedReply reply = test_support::CannedReply::Text(
          200,
          translation_service::SpeechSoundWav(translation_service::ParseSpeechQuery(request.query)),
          "audio/wav");
      reply.stall_before_reply = true;
      return reply;
    });
  }

  // Runs the UI thread's messages until the speaker's sound has arrived (or failed).
  static void RunUntilSoundArrived(std::size_t sound) {
    while (SoundPlaybacks().at(sound).outcome == SoundPlayback::Outcome::kFetching) {
      MSG msg{};
      ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
      DispatchMessageW(&msg);
    }
  }
};

}  // namespace win::testing
