// The speech page's sound player shown as a speaker: drawn in its 18 x 18 box, played through
// the desktop's sound system on a click (here a counting sink), other plug-in objects as empty
// boxes.
#include <gtest/gtest.h>

#include "tests/platform/web/media_files.h"
#include "tests/platform/web/speaker_fixture.h"
#include "tests/support/colours.h"

namespace win::testing {
namespace {

using test_support::kWhite;
// The tests compare these for equality with pixels of the window, so a change to the speaker's
// drawing colours has to be made here as well.
constexpr COLORREF kSpeakerBody = RGB(64, 64, 64);
constexpr COLORREF kHotSpeakerBody = RGB(30, 90, 168);
constexpr COLORREF kQuietWave = RGB(96, 96, 96);
constexpr COLORREF kPlayingWave = RGB(30, 120, 220);

using Outcome = SoundPlayback::Outcome;
using test_support::CannedReply;

TEST_F(SpeakerTest, IsDrawnAsASpeakerFillingItsBox) {
  const HWND speaker = Speaker("soun(0).tmp", "Hello");
  EXPECT_EQ(WindowPixel(speaker, 4, 9), kSpeakerBody);  // the magnet
  EXPECT_EQ(WindowPixel(speaker, 8, 4), kSpeakerBody);  // the cone
  EXPECT_EQ(WindowPixel(speaker, 13, 9), kQuietWave);   // the inner wave
  EXPECT_EQ(WindowPixel(speaker, 0, 0), kWhite);
  EXPECT_EQ(WindowPixel(speaker, 17, 17), kWhite);
  MoveMouse(ScreenPoint(speaker, 4, 9));
  EXPECT_EQ(WindowPixel(speaker, 4, 9), kHotSpeakerBody);
  // This point is far outside the 18 x 18 control, so the highlight has to go once the mouse has
  // left.
  MoveMouse(ScreenPoint(speaker, 200, 200));
  EXPECT_EQ(WindowPixel(speaker, 4, 9), kSpeakerBody);
}

// Follows one click through to the end: the address keeps the page's percent-encoding, and the
// server sees the same query.
TEST_F(SpeakerTest, ClickFetchesTheNamedSoundAndPlaysItToTheEnd) {
  const HWND speaker = Speaker("soun(0).tmp", "Hello%20world");
  Click(ScreenPoint(speaker, 9, 9));
  RunWhileBusy(speaker);
  const auto plays = SoundPlaybacks();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].window, speaker);
  EXPECT_EQ(plays[0].address, Url("/translate_tts?q=Hello%20world&tl=en"));
  // The expected size is worked out from the decoded text, since the service decodes the query
  // before it makes the sound. Fetched bytes count the whole file, while played bytes are checked
  // against the sound data alone.
  EXPECT_EQ(plays[0].fetched_bytes,
            translation_service::SpeechSoundWav({"Hello world", "en"}).size());
  EXPECT_EQ(plays[0].played_bytes, translation_service::kSpeechDataBytes);
  EXPECT_EQ(plays[0].outcome, Outcome::kEnded);
  EXPECT_EQ(server_.LastRequest()->query, "q=Hello%20world&tl=en");
  // The control stays on its page.
  EXPECT_EQ(BrowserNavigations().size(), 1u);
}

// The focus is first given to the host window, so that there is a known owner from which a click
// could take it.
TEST_F(SpeakerTest, ClickLeavesTheFocusWhereItWas) {
  const HWND speaker = Speaker("soun(0).tmp", "Hello");
  SetFocus(host_);
  Click(ScreenPoint(speaker, 9, 9));
  EXPECT_EQ(GetFocus(), host_);
  RunWhileBusy(speaker);
}

// One sound plays at a time across all speakers. The first click's reply is held on the server,
// which keeps that sound unfinished until the second click stops it.
TEST_F(SpeakerTest, AnotherSpeakersClickStopsTheSoundBefore) {
  const HWND translation = Speaker("soun(0).tmp", "one", 100);
  const HWND source = Speaker("soun(1).tmp", "two", 140);
  StallSounds();
  Click(ScreenPoint(translation, 9, 9));
  // A speaker counts as busy, and shows the playing colour, while its sound is still being
  // fetched.
  EXPECT_TRUE(BrowserBusy(translation));
  UpdateWindow(translation);
  EXPECT_EQ(WindowPixel(translation, 13, 9), kPlayingWave);
  // The handler is replaced so that the second speaker gets its reply at once, while the first
  // request stays held.
  server_.SetHandler("/translate_tts", [](const test_support::RecordedRequest& request) {
    return CannedReply::Text(
        200,
        translation_service::SpeechSoundWav(translation_service::ParseSpeechQuery(request.query)),
        "audio/wav");
  });
  Click(ScreenPoint(source, 9, 9));
  RunWhileBusy(source);
  // The held reply is let go only after the second sound has ended, so the first cannot have
  // finished by itself.
  server_.ReleaseStalls();
  EXPECT_FALSE(BrowserBusy(translation));
  const auto plays = SoundPlaybacks();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].outcome, Outcome::kStopped);
  EXPECT_EQ(plays[1].window, source);
  EXPECT_EQ(plays[1].outcome, Outcome::kEnded);
  UpdateWindow(translation);
  EXPECT_EQ(WindowPixel(translation, 13, 9), kQuietWave);
}

// The new page is shown while the old page's sound is still held on the server, so the sound must
// be given up without waiting for its reply.
TEST_F(SpeakerTest, NewPageInTheSpeakerStopsItsSound) {
  const HWND speaker = Speaker("soun(0).tmp", "one");
  StallSounds();
  Click(ScreenPoint(speaker, 9, 9));
  Show(speaker, WriteFile("soun00.tmp", web_test::SpeechPage(server_.BaseUrl(), "older", "en")));
  server_.ReleaseStalls();
  EXPECT_FALSE(BrowserBusy(speaker));
  EXPECT_EQ(SoundPlaybacks().at(0).outcome, Outcome::kStopped);
}

TEST_F(SpeakerTest, SpeakerDestroyedWhilePlayingStopsItsSound) {
  SetAudioSink("");  // the desktop's sink plays in real time, so the sound is still playing
  const HWND speaker = Speaker("soun(0).tmp", "one");
  Click(ScreenPoint(speaker, 9, 9));
  // Waits only until the fetch is over. RunWhileBusy would run on to the end of the sound, and the
  // window would then be destroyed with nothing left to stop.
  RunUntilSoundArrived(0);
  DestroyWindow(speaker);
  PumpMessages();
  EXPECT_NE(SoundPlaybacks().at(0).outcome, Outcome::kFetching);
  EXPECT_FALSE(IsWindow(speaker));
}

struct Failure {
  const char* name;
  std::string sink;
  std::string reply_body;  // empty: the service's own sound
  int status;
};

void PrintTo(const Failure& f, std::ostream* out) {
  *out << f.name;
}

class SpeakerFailureTest : public SpeakerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(SpeakerFailureTest, NothingPlaysAndNothingFails) {
  SetAudioSink(GetParam().sink);
  // The service's own handler stays for the row without a sound device, so there the sound arrives
  // intact and only the sink fails. The other rows replace the reply.
  if (GetParam().status != 200 || !GetParam().reply_body.empty()) {
    const CannedReply reply =
        CannedReply::Text(GetParam().status, GetParam().reply_body, "audio/wav");
    // The reply is captured by value because the handler is called after this block has ended.
    server_.SetHandler("/translate_tts", [reply](const auto&) { return reply; });
  }
  const HWND speaker = Speaker("soun(0).tmp", "Hello");
  Click(ScreenPoint(speaker, 9, 9));
  RunWhileBusy(speaker);
  const auto plays = SoundPlaybacks();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].outcome, Outcome::kFailed);
  EXPECT_EQ(plays[0].played_bytes, 0u);
  // The speaker answers the next click as before.
  Click(ScreenPoint(speaker, 9, 9));
  // The second click must add a record of its own, which shows that the failed sound did not leave
  // the speaker stuck as busy.
  RunWhileBusy(speaker);
  EXPECT_EQ(SoundPlaybacks().size(), 2u);
}

// Each row breaks a different stage: opening the sink, decoding the bytes, a refusal by the
// service, and a successful status that carries no sound.
INSTANTIATE_TEST_SUITE_P(Cases, SpeakerFailureTest,
                         ::testing::Values(Failure{"NoSoundDevice", "no-such-sink", "", 200},
                                           Failure{"NoDecoderForTheBytes", "fakesink",
                                                   "this is not a sound", 200},
                                           Failure{"ServiceRefuses", "fakesink", "", 404},
                                           Failure{"EmptySound", "fakesink", "", 204}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MediaSound {
  const char* name;
  bool with_sound;
  bool with_pictures;
};

void PrintTo(const MediaSound& m, std::ostream* out) {
  *out << m.name;
}

class SpeakerMediaTest : public SpeakerTest, public ::testing::WithParamInterface<MediaSound> {};

// A "sound" that the service, or any host a page names, sends as a file with pictures: the
// speaker plays its sound to the end and shows nothing; no picture ever reaches a video sink.
TEST_P(SpeakerMediaTest, PlaysTheSoundAndShowsNoPictures) {
  // Builds the file before any window exists and stops the test if none could be made, as an empty
  // reply would fail for another reason.
  const std::string file = web_test::MatroskaFile(GetParam().with_sound, GetParam().with_pictures);
  ASSERT_FALSE(file.empty());
  // Pictures that did get through would go to this sink and be counted in video_buffers, which has
  // to stay at zero.
  SetVideoSink("fakesink");
  server_.SetHandler("/translate_tts", [file](const auto&) {
    return CannedReply::Text(200, file, "video/x-matroska");
  });
  const HWND speaker = Speaker("soun(0).tmp", "Hello");
  Click(ScreenPoint(speaker, 9, 9));
  RunWhileBusy(speaker);
  const auto plays = SoundPlaybacks();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].video_buffers, 0u);
  // Without a sound nothing plays, and the end comes at once.
  EXPECT_EQ(plays[0].outcome, GetParam().with_sound ? Outcome::kEnded : Outcome::kFailed);
  // The count is that of the sound which MatroskaFile writes, so the two have to change together.
  EXPECT_EQ(plays[0].played_bytes, GetParam().with_sound ? 16000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, SpeakerMediaTest,
                         ::testing::Values(MediaSound{"SoundOnly", true, false},
                                           MediaSound{"SoundWithPictures", true, true},
                                           MediaSound{"PicturesOnly", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The movie is not the sound player, so the object is only a box: grey at its first and last
// columns, 0 and 39, and white inside. A click on it starts no playback and leaves the browser
// idle.
TEST_F(SpeakerTest, OtherPluginObjectsAreEmptyBoxesThatDoNothing) {
  const HWND browser = CreateBrowser({100, 100, 160, 160});
  Show(browser, WriteFile("movie.html",
                          "<body style='margin:0'><object width=40 height=30>"
                          "<param name=movie value='http://x.test/anim.swf'>fallback text"
                          "</object></body>"));
  EXPECT_EQ(WindowPixel(browser, 0, 10), RGB(192, 192, 192));
  EXPECT_EQ(WindowPixel(browser, 39, 10), RGB(192, 192, 192));
  EXPECT_EQ(WindowPixel(browser, 20, 15), kWhite);
  Click(ScreenPoint(browser, 20, 15));
  PumpMessages();
  EXPECT_TRUE(SoundPlaybacks().empty());
  EXPECT_FALSE(BrowserBusy(browser));
}

}  // namespace
}  // namespace win::testing
