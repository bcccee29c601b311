/*
 * Pins the HTML page that plays the speech of a text, and the writer that saves such a page for a
 * speaker. BuildSpeechPage puts a prepared text, a language and the service addresses into the
 * page. MakeSpeechPage encodes and escapes the text, saves the page in the temporary folder,
 * records its path in the shared state, sends the host to it and shows the speaker. If the
 * language has no speech or the file cannot be written, it returns false and hides the speaker.
 */
#include "core/speech_page.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "tests/core/core_fakes.h"

namespace core {
namespace {

using testing::Narrow;

// Three different ports show which address goes where: web_host into the base link, static_host
// into the movie and player_host into the codebase.
ServiceAddresses LoopbackAddresses() {
  ServiceAddresses addresses;
  addresses.web_host = u"http://127.0.0.1:5000";
  addresses.static_host = u"http://127.0.0.1:5001";
  addresses.player_host = u"http://127.0.0.1:5002";
  return addresses;
}

TEST(SpeechPageTest, PageTextIsExact) {
  // The sound's name is percent-encoded as a whole and decodes to "translate_tts?q=Hello&tl=en".
  // Its inner "&" is therefore "%26", and the one bare "&" in flashvars separates the name from
  // the callback.
  const std::string expected =
      "<html><head><base target='_blank' href='http://127.0.0.1:5000'></head>"
      "<body scroll=no leftmargin=0   topmargin=0   style=border-width=0;border-style:none>"
      "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
      "codebase=\"http://127.0.0.1:5002/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" "
      "width=\"18\" height=\"18\" id=\"input_tts_flash\">"
      "<param value=\"http://127.0.0.1:5001/translate/sound_player2.swf\" name=\"movie\"/>"
      "<param value=\"sound_name=translate_tts%3Fq%3DHello%26tl%3Den"
      "&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/>"
      "<param value=\"transparent\" name=\"wmode\"/>"
      "<param value=\"always\" name=\"allowScriptAccess\"/>"
      "</object></body></html>";
  EXPECT_EQ(Narrow(BuildSpeechPage(u"Hello", u"en", LoopbackAddresses())), expected);
}

// The size catches a code added or lost by accident. Matching is case-sensitive, so "zh-CN" is
// accepted while "zh-cn" and "EN" are not.
TEST(SpeechPageTest, SpeechLanguagesAreExactCodes) {
  EXPECT_EQ(SpeechLangCodes.size(), 42u);
  for (std::u16string_view code : {u"en", u"zh-CN", u"zh-TW", u"sq", u"hy", u"ta", u"zh"}) {
    EXPECT_TRUE(IsSpeechLanguage(code)) << Narrow(code);
  }
  for (std::u16string_view code : {u"", u"th", u"EN", u"iw", u"zh-cn", u"uk", u"fa"}) {
    EXPECT_FALSE(IsSpeechLanguage(code)) << Narrow(code);
  }
}

// The "&" that an entity brings in must not be escaped again, or "<" would come out as "&amp;lt;".
TEST(SpeechPageTest, EscapesHtmlCharacters) {
  EXPECT_EQ(EscapeHtml(u"a&b<c>d\"e'f"), u"a&amp;b&lt;c&gt;d&quot;e&#39;f");
}

class MakeSpeechPageTest : public ::testing::Test {
 protected:
  // Works for speakers 0 to 9, since the number is made by adding it to the character "0". The
  // folder is the one the fake system reports unless a test changes it.
  std::u16string PagePath(int speaker) {
    return u"/tmp/lingvaro-1000/soun(" + std::u16string(1, char16_t(u'0' + speaker)) + u").tmp";
  }

  SharedState state;
  testing::FakeTranslatorHost host;
  testing::FakeFileSystem files;
  testing::FakeSystemServices system;
  ServiceAddresses addresses = LoopbackAddresses();
  // Declared last because members are built in order of declaration, and the writer is given all
  // those above.
  SpeechPageWriter writer{state, host, files, system, addresses};
};

TEST_F(MakeSpeechPageTest, WritesPageLineWithCrLfAndShowsSpeaker) {
  ASSERT_TRUE(writer.MakeSpeechPage(u"Hello", u"en", 0));
  EXPECT_EQ(state.SpeechPage[0], PagePath(0));
  EXPECT_EQ(files.Content(PagePath(0)),
            Narrow(BuildSpeechPage(u"Hello", u"en", addresses)) + "\r\n");
  ASSERT_EQ(host.navigations.size(), 1u);
  EXPECT_EQ(host.navigations[0].first, 0);
  EXPECT_EQ(host.navigations[0].second, PagePath(0));
  EXPECT_EQ(host.speaker_visible[0], true);
}

// The order of the two steps matters. Escaping first would make "&quot;" out of a quotation mark,
// and encoding would then turn its "&" into "%26", leaving no entity. The "%26" already in the
// text passes unchanged.
TEST_F(MakeSpeechPageTest, TextIsEncodedThenEscaped) {
  ASSERT_TRUE(writer.MakeSpeechPage(u"a%26b \"中\"", u"zh-CN", 1));
  const std::string page = files.Content(PagePath(1));
  EXPECT_NE(page.find("q%3Da%26b &quot;%E4%B8%AD&quot;%26tl%3Dzh-CN&sound_name_cb="),
            std::string::npos)
      << page;
  // The quotation marks of the text do not end the attribute early.
  EXPECT_NE(page.find("_inputTTSSoundFile\" name=\"flashvars\"/>"), std::string::npos);
}

struct SpokenTextCase {
  const char* name;
  std::u16string text;
  std::string carried;  // the text as the sound's name carries it, between "q%3D" and "%26tl%3D"
};

void PrintTo(const SpokenTextCase& c, std::ostream* os) {
  *os << c.name;
}

class SpokenTextTest : public MakeSpeechPageTest,
                       public ::testing::WithParamInterface<SpokenTextCase> {};

// Whatever the text holds, the player's variables end where they should: the sound's name runs on
// to its language, then the callback follows; no "&" of the text splits them.
TEST_P(SpokenTextTest, KeepsTheLanguageAfterTheText) {
  ASSERT_TRUE(writer.MakeSpeechPage(GetParam().text, u"en", 0));
  const std::string page = files.Content(PagePath(0));
  EXPECT_NE(page.find("\"sound_name=translate_tts%3Fq%3D" + GetParam().carried +
                      "%26tl%3Den&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/>"),
            std::string::npos)
      << page;
  // The HTML parser would turn "&amp;" back into "&", which would then split the variables.
  EXPECT_EQ(page.find("&amp;"), std::string::npos) << page;
}

// "Tom & Jerry" and "a%26b" both end up with a single "%26": a bare "&" is encoded, and one that
// is encoded already does not become "%2526".
INSTANTIATE_TEST_SUITE_P(
    Texts, SpokenTextTest,
    ::testing::Values(
        SpokenTextCase{"Ampersand", u"Tom & Jerry", "Tom %26 Jerry"},
        SpokenTextCase{"AmpersandsAlreadyEscaped", u"a%26b", "a%26b"},
        SpokenTextCase{"AmpersandBeyondAscii", u"\u4E2D&\u6587", "%E4%B8%AD%26%E6%96%87"},
        SpokenTextCase{"MarkupCharacters", u"<\"it's\">", "&lt;&quot;it&#39;s&quot;&gt;"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty text is no failure: the language alone decides whether there is a page.
TEST_F(MakeSpeechPageTest, EmptyTextStillGetsAPage) {
  EXPECT_TRUE(writer.MakeSpeechPage(u"", u"en", 0));
  EXPECT_TRUE(files.Exists(PagePath(0)));
  EXPECT_EQ(host.speaker_visible[0], true);
}

TEST_F(MakeSpeechPageTest, LanguageWithoutSpeechRemovesOldPageAndHidesSpeaker) {
  for (std::u16string_view code : {u"th", u""}) {
    // Written anew in each round, so that there is an old page to remove for the empty code as
    // well.
    ASSERT_TRUE(writer.MakeSpeechPage(u"x", u"en", 1));
    EXPECT_FALSE(writer.MakeSpeechPage(u"x", code, 1));
    EXPECT_FALSE(files.Exists(PagePath(1)));
    EXPECT_EQ(host.speaker_visible[1], false);
    // The path stays recorded although the file is gone, so a filled entry does not prove that a
    // page exists.
    EXPECT_EQ(state.SpeechPage[1], PagePath(1));
  }
  // No value means the host was never told anything about speaker 0: work on one speaker must
  // leave the other alone.
  EXPECT_FALSE(host.speaker_visible[0].has_value());
}

TEST_F(MakeSpeechPageTest, UnwritablePageHidesSpeaker) {
  files.read_only = true;
  EXPECT_FALSE(writer.MakeSpeechPage(u"x", u"en", 0));
  EXPECT_EQ(host.speaker_visible[0], false);
  // The host must not be sent to a page that was never saved.
  EXPECT_TRUE(host.navigations.empty());
}

TEST_F(MakeSpeechPageTest, PageGoesToTheFolderTheSystemReports) {
  // This folder has no final slash, so the expected path also shows that the writer adds one.
  system.temp_path = "/var/tmp/x";
  ASSERT_TRUE(writer.MakeSpeechPage(u"x", u"en", 0));
  EXPECT_EQ(state.SpeechPage[0], u"/var/tmp/x/soun(0).tmp");
}

}  // namespace
}  // namespace core
