/*
 * Drives TranslationClient with fakes for the panes, HTTP, files and system, and checks a
 * translation from the posted body to the speech pages and history slots. The fixture ties one
 * SharedState to the client; Translate puts the source into its pane, calls fanYi, and the test
 * then reads panes, files and state. The default responder builds its page from the request body,
 * so a translation is the source in upper case and still percent-encoded. Tests that need another
 * reply set their own responder, or clear it and use the fake's stored reply.
 */
#include "core/translation_client.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/reply_cutter.h"
#include "tests/core/core_fakes.h"

namespace core {
namespace {

using testing::Narrow;

// The handle is just a key into the fake's pane texts, with no window behind it; different ids
// keep the four panes apart.
win::HWND FakePane(std::uintptr_t id) {
  return reinterpret_cast<win::HWND>(id);
}

// Must equal the folder the client gets through FakeSystemServices, and must keep its closing
// slash, because Copy and Page append file names directly.
const std::u16string kFolder = u"/tmp/lingvaro-1000/";

ServiceAddresses LoopbackService() {
  ServiceAddresses addresses;
  addresses.web_host = u"http://127.0.0.1:7000";
  return addresses;
}

class TranslationClientTest : public ::testing::Test {
 protected:
  TranslationClientTest() {
    state.hEditSource = FakePane(1);
    state.hEditResult = FakePane(2);
    state.hEditRoman = FakePane(3);
    state.hEditDict = FakePane(4);
    state.sLangHl = u"zh-CN";
    // A named source language gives the source side a speech page; tests of a detected language
    // set this to empty.
    state.sLangFrom = u"en";
    state.sLangInto = u"de";
    state.bCacheOn = true;
    http.responder = [](const testing::FakeHttpClient::Request& request) {
      return std::optional<HttpReply>(HttpReply{200, "", ReplyFor(request.body)});
    };
  }

  // The service's page for a request body: the text field in upper case as the translation,
  // "roman" as the romanisation and a one-entry dictionary.
  static std::u16string ReplyFor(const std::u16string& body) {
    // The 6 is the length of "&text=", so "...&text=a%26b&file=" yields "a%26b". An "&" in the
    // source arrives as %26 and cannot end the field early. The text is not decoded, which is why
    // expected translations hold escapes such as %2B.
    const std::size_t from = body.find(u"&text=") + 6;
    std::u16string text = body.substr(from, body.find(u"&file=") - from);
    for (char16_t& c : text) {
      if (c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return u"<div><span>" + std::u16string(kTranslationMarker) + text +
           u"</span></span></div><div>" + std::u16string(kRomanisationMarker) +
           u"roman</div><h3>d</h3><ol><li>noun<div><div>" + text + u"</div></div></li></ol>";
  }

  void Translate(const std::u16string& source) {
    panes.texts[state.hEditSource] = source;
    client.fanYi(false);
  }

  std::u16string Pane(win::HWND pane) { return panes.texts[pane]; }
  // Side 0 is the translation and side 1 the source; Page numbers its speakers the same way.
  std::u16string Copy(int slot, int side) { return kFolder + HistorySpeechCopyName(slot, side); }
  std::u16string Page(int speaker) { return kFolder + SpeechPageFileName(speaker); }

  SharedState state;
  testing::FakeTranslatorHost host;
  testing::FakePaneTexts panes;
  testing::FakeHttpClient http;
  testing::FakeFileSystem files;
  testing::FakeSystemServices system;
  ServiceAddresses addresses = LoopbackService();
  // Declared last because it is built from the members above, which must exist first. That happens
  // before the constructor body fills in the state, so the client has to see later changes to the
  // state, as the tests that switch languages or caching also expect.
  TranslationClient client{state, host, {panes, http, files, system}, addresses};
};

TEST_F(TranslationClientTest, PostsBodyAndFillsResultPanes) {
  Translate(u"a&b +c");
  ASSERT_EQ(http.requests.size(), 1u);
  const auto& request = http.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.address, u"http://127.0.0.1:7000/translate_t");
  EXPECT_EQ(request.content_type, u"application/x-www-form-urlencoded");
  // Spaces become "+", so a typed "+" has to travel as %2B and "&" as %26: "a&b +c" turns into
  // "a%26b+%2Bc".
  EXPECT_EQ(request.body, u"prev=hp&hl=zh-CN&ie=UTF-8&js=y&text=a%26b+%2Bc&file=&sl=en&tl=de");
  EXPECT_EQ(Pane(state.hEditResult), u"A%26B+%2BC");
  EXPECT_EQ(Pane(state.hEditRoman), u"roman");
  EXPECT_EQ(Pane(state.hEditDict), u"noun:\r\n1. A%26B+%2BC\r\n");
  EXPECT_EQ(host.source_file, u"");
}

TEST_F(TranslationClientTest, BlankSourceClearsResultsAndSendsNothing) {
  // The old texts make a cleared pane differ from one the client did not touch.
  panes.texts[state.hEditResult] = u"old";
  panes.texts[state.hEditRoman] = u"old";
  panes.texts[state.hEditDict] = u"old";
  for (const char16_t* source : {u"", u"   "}) {
    Translate(source);
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(Pane(state.hEditResult), u"");
    EXPECT_EQ(Pane(state.hEditRoman), u"");
    EXPECT_EQ(Pane(state.hEditDict), u"");
  }
  // A blank source stops before the later steps: the source file name stays, no page is written,
  // no history slot is used and the speaker's visibility is not set at all.
  EXPECT_EQ(host.source_file, u"/home/user/text.txt");
  EXPECT_TRUE(files.files.empty());
  EXPECT_EQ(state.iHistNext, 0);
  EXPECT_FALSE(host.speaker_visible[0].has_value());
}

// Spaces alone count as blank, but line breaks and tabs do not.
TEST_F(TranslationClientTest, LineBreaksAndTabsAloneAreSent) {
  Translate(u"\r\n\t");
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_NE(http.requests[0].body.find(u"&text=%0D%0A%09&file="), std::u16string::npos);
}

TEST_F(TranslationClientTest, WritesBothSpeechPagesForShortTexts) {
  Translate(u"hi&you");
  EXPECT_TRUE(state.bSpeakFrom);
  EXPECT_TRUE(state.bSpeakTo);
  // The source page speaks the escaped text, the translation page the translation.
  EXPECT_NE(files.Content(Page(1)).find("q%3Dhi%26you%26tl%3Den&"), std::string::npos);
  // The query is itself escaped inside the page: q%3D is "q=" and %26tl%3D is "&tl=", while the
  // plain "&" ends the variable.
  EXPECT_NE(files.Content(Page(0)).find("q%3DHI%26YOU%26tl%3Dde&"), std::string::npos);
  EXPECT_EQ(host.speaker_visible[0], true);
  EXPECT_EQ(host.speaker_visible[1], true);
}

// A translation holding "&" is spoken in its own language: the sound's name does not end at the
// "&", so the target language still follows it.
TEST_F(TranslationClientTest, AnAmpersandInTheTranslationKeepsItsLanguage) {
  http.responder = [](const testing::FakeHttpClient::Request&) {
    return std::optional<HttpReply>(HttpReply{
        200, "",
        u"<div><span>" + std::u16string(kTranslationMarker) + u"Tom &amp; Jerry</span></div>"});
  };
  Translate(u"Tom und Jerry");
  EXPECT_EQ(Pane(state.hEditResult), u"Tom & Jerry");
  EXPECT_TRUE(state.bSpeakTo);
  // The reply's &amp; is shown as "&" in the pane and escaped again as %26 here, while the spaces
  // stay as they are.
  EXPECT_NE(files.Content(Page(0)).find("q%3DTom %26 Jerry%26tl%3Dde&sound_name_cb="),
            std::string::npos)
      << files.Content(Page(0));
  EXPECT_EQ(files.Content(Copy(0, 0)), files.Content(Page(0)));
}

TEST_F(TranslationClientTest, DetectedSourceGetsNoSourcePage) {
  state.sLangFrom = u"";
  Translate(u"hello");
  EXPECT_FALSE(state.bSpeakFrom);
  EXPECT_FALSE(files.Exists(Page(1)));
  // Compared with false, not with an empty optional: the speaker has to be hidden explicitly.
  EXPECT_EQ(host.speaker_visible[1], false);
  EXPECT_TRUE(state.bSpeakTo);
}

struct SourceLimitCase {
  const char* name;
  std::u16string source;
  bool source_page;
};

void PrintTo(const SourceLimitCase& c, std::ostream* os) {
  *os << c.name;
}

class ClientSpeechLimitTest : public TranslationClientTest,
                              public ::testing::WithParamInterface<SourceLimitCase> {};

// The translation (the source in upper case) is as long as the source here, so one limit
// decides for both sides.
TEST_P(ClientSpeechLimitTest, LongTextsLoseTheirPage) {
  // Both pages must exist beforehand, so that their absence after the second translation shows
  // they were deleted.
  Translate(u"short");
  ASSERT_TRUE(files.Exists(Page(0)));
  ASSERT_TRUE(files.Exists(Page(1)));
  Translate(GetParam().source);
  EXPECT_EQ(state.bSpeakFrom, GetParam().source_page);
  EXPECT_EQ(state.bSpeakTo, GetParam().source_page);
  EXPECT_EQ(files.Exists(Page(0)), GetParam().source_page);
  EXPECT_EQ(files.Exists(Page(1)), GetParam().source_page);
  EXPECT_EQ(host.speaker_visible[0], GetParam().source_page);
  EXPECT_EQ(host.speaker_visible[1], GetParam().source_page);
}

// The limit of 100 applies to the escaped text, where "&" counts as three characters: 97 + 3 = 100
// still gets a page, 96 + 6 = 102 does not, though both sources have 98 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, ClientSpeechLimitTest,
    ::testing::Values(
        SourceLimitCase{"Of100", std::u16string(100, u'a'), true},
        SourceLimitCase{"Of101", std::u16string(101, u'a'), false},
        SourceLimitCase{"Of98WithOneAmpersand", std::u16string(97, u'a') + u"&", true},
        SourceLimitCase{"Of98WithTwoAmpersands", std::u16string(96, u'a') + u"&&", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TranslationClientTest, FailedExchangeLeavesEmptyResultsAndStillCaches) {
  panes.texts[state.hEditResult] = u"old";
  // Without a responder the fake answers with its stored reply, and an empty optional there stands
  // for a failed exchange.
  http.responder = nullptr;
  http.reply = std::nullopt;
  Translate(u"hello");
  EXPECT_EQ(Pane(state.hEditResult), u"");
  EXPECT_EQ(Pane(state.hEditRoman), u"");
  EXPECT_EQ(Pane(state.hEditDict), u"");
  // The empty translation still gets a page in a language with speech.
  EXPECT_TRUE(state.bSpeakTo);
  EXPECT_TRUE(state.bSpeakFrom);
  EXPECT_EQ(state.HistText[0][kSourceText], u"hello");
  EXPECT_EQ(state.HistText[0][kTranslationText], u"");
  EXPECT_EQ(state.iHistNext, 1);
  EXPECT_EQ(host.source_file, u"");
}

TEST_F(TranslationClientTest, UnusableReplyIsCutLikeAnyOther) {
  http.responder = nullptr;
  // This page holds neither marker, so the cutter finds no texts and the panes end up empty.
  http.ReplyWith(u"<html>Service Unavailable</html>", 503);
  Translate(u"hello");
  EXPECT_EQ(Pane(state.hEditResult), u"");
  EXPECT_EQ(Pane(state.hEditDict), u"");
}

TEST_F(TranslationClientTest, HistoryRingOverFourTranslations) {
  host.target_index = 22;
  host.source_index = 17;
  Translate(u"one");
  host.target_index = 19;
  Translate(u"two");
  Translate(u"three");
  // iHistCur is the slot just filled and iHistNext the one to fill next. With three slots the
  // third translation gives 2 and 0, and the fourth overwrites slot 0, giving 0 and 1.
  EXPECT_EQ(state.iHistCur, 2);
  EXPECT_EQ(state.iHistNext, 0);
  EXPECT_EQ(state.HistText[0][kSourceText], u"one");
  EXPECT_EQ(state.HistText[1][kTranslationText], u"TWO");
  EXPECT_EQ(state.HistText[2][kRomanisationText], u"roman");
  EXPECT_EQ(state.HistText[2][kDictionaryText], u"noun:\r\n1. THREE\r\n");
  // List positions are read at each translation, so slot 0 keeps 22 after the host has moved on to
  // 19.
  EXPECT_EQ(state.HistTo[0], 22);
  EXPECT_EQ(state.HistTo[1], 19);
  EXPECT_EQ(state.HistFrom[0], 17);
  EXPECT_NE(files.Content(Copy(0, 0)).find("q%3DONE%26"), std::string::npos);
  EXPECT_NE(files.Content(Copy(0, 1)).find("q%3Done%26"), std::string::npos);
  EXPECT_NE(files.Content(Copy(2, 1)).find("q%3Dthree%26"), std::string::npos);

  Translate(u"four");
  EXPECT_EQ(state.iHistCur, 0);
  EXPECT_EQ(state.iHistNext, 1);
  EXPECT_EQ(state.HistText[0][kSourceText], u"four");
  EXPECT_EQ(state.HistText[1][kSourceText], u"two");
  EXPECT_NE(files.Content(Copy(0, 0)).find("q%3DFOUR%26"), std::string::npos);
  EXPECT_NE(files.Content(Copy(0, 1)).find("q%3Dfour%26"), std::string::npos);
  EXPECT_TRUE(state.HistSpeakTo[0]);
  EXPECT_TRUE(state.HistSpeakFrom[0]);
}

TEST_F(TranslationClientTest, CachingOffMovesNothing) {
  Translate(u"one");
  state.bCacheOn = false;
  Translate(u"two");
  EXPECT_EQ(state.iHistCur, 0);
  EXPECT_EQ(state.iHistNext, 1);
  EXPECT_EQ(state.HistText[0][kSourceText], u"one");
  EXPECT_EQ(state.HistText[1][kSourceText], u"");
  EXPECT_FALSE(files.Exists(Copy(1, 0)));
  EXPECT_EQ(host.source_file, u"");
  EXPECT_EQ(Pane(state.hEditResult), u"TWO");
}

// The fourth translation reuses slot 0. Copies left there from "one" would otherwise be played for
// "four", so a side without a page must also delete its old copy.
TEST_F(TranslationClientTest, SlotWithoutPagesDropsItsOldCopies) {
  Translate(u"one");
  Translate(u"two");
  Translate(u"three");
  ASSERT_TRUE(files.Exists(Copy(0, 0)));
  state.sLangFrom = u"";    // detected: no source page
  state.sLangInto = u"th";  // no speech for the target either
  Translate(u"four");
  EXPECT_FALSE(files.Exists(Copy(0, 0)));
  EXPECT_FALSE(files.Exists(Copy(0, 1)));
  EXPECT_FALSE(state.HistSpeakTo[0]);
  EXPECT_FALSE(state.HistSpeakFrom[0]);
  EXPECT_TRUE(files.Exists(Copy(1, 0)));
}

TEST_F(TranslationClientTest, FailingStepIsSkippedAndTheRestRuns) {
  host.target_index = 3;
  Translate(u"one");
  host.throw_on_list_index = true;
  // The first translation has already emptied this name; setting it again shows that the step
  // clearing it still runs after the failed one.
  host.source_file = u"/home/user/b.txt";
  Translate(u"two");
  EXPECT_EQ(state.HistTo[1], 0);  // the failed read leaves the slot's index as it was
  EXPECT_EQ(state.HistFrom[1], 11);
  EXPECT_EQ(state.HistText[1][kSourceText], u"two");
  EXPECT_TRUE(state.HistSpeakTo[1]);
  EXPECT_EQ(state.iHistNext, 2);
  EXPECT_EQ(host.source_file, u"");
}

TEST_F(TranslationClientTest, ResultPanesGetTheCutTexts) {
  http.responder = nullptr;
  http.ReplyWith(u"<span>" + std::u16string(kTranslationMarker) +
                 u"How are you?</span></span></div>");
  Translate(u"wie geht's");
  // The cutter turns the "?" into a space, and that trailing space is carried into the speech page
  // too.
  EXPECT_EQ(Pane(state.hEditResult), u"How are you ");
  EXPECT_NE(files.Content(Page(0)).find("q%3DHow are you %26tl"), std::string::npos);
}

}  // namespace
}  // namespace core
