// The translation core against the loopback translation service over real HTTP, with a host
// that owns four real panes: the request as the service receives it, the panes filled from its
// page, the speech pages in the private temporary folder, and the maker's files fetched and read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/connectivity.h"
#include "core/framework_services.h"
#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "core/platform_services.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "core/text_panes.h"
#include "core/translation_client.h"
#include "framework/settings_store.h"
#include "platform/controls/edit/system_classes.h"
#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/system_testing.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"
#include "tests/core/core_fakes.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/utf8_text.h"
#include "tools/translation_service/service_routes.h"

namespace core {
namespace {

namespace fs = std::filesystem;

using test_support::Utf16;
using test_support::Utf8;

// Each test gets its own server, temporary folder and windows. Tests build their client
// themselves, after SetUp has filled in the addresses and pane handles it works with.
class TranslationEndToEndTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Speech files then land below this test's own folder, which TempFile resolves through the
    // same GetTempFolder call.
    win::testing::SetTempFolderBase(temp_base.path().string());
    // The version is the one the update record offers; the test of the maker's files compares it
    // with 2.0.9 and 2.1.0.
    translation_service::InstallServiceRoutes(server, "2.1.0");
    // The addresses take the way through the settings store, so the section and key names are
    // tested as well. Both must be saved before ReadServiceAddresses runs.
    FrameworkSettingsStore store;
    store.SaveSetting(kServicesSection, kWebHostKey, Utf16(server.BaseUrl()));
    store.SaveSetting(kServicesSection, kMakerServerKey, Utf16(server.BaseUrl()));
    addresses = ReadServiceAddresses(store);

    MakeFormWithPanes();
    state.sLangHl = u"en";
    state.sLangFrom = u"en";
    state.sLangInto = u"de";
    state.bCacheOn = true;
  }

  void TearDown() override {
    // The unreachable-service test has already stopped the server by now, so Stop has to accept a
    // second call.
    server.Stop();
    LayerTest::TearDown();
  }

  // The main window's part: a form, its pane area and the four panes in their places.
  void MakeFormWithPanes() {
    win::RegisterSystemControlClasses();
    win::WNDCLASSEXW wc;
    wc.lpfnWndProc = win::DefWindowProcW;
    wc.lpszClassName = u"FormStandIn";
    ASSERT_NE(win::RegisterClassExW(&wc), 0);
    form = win::CreateWindowExW(0, u"FormStandIn", u"Lingvaro",
                                win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0, 760, 520, nullptr,
                                nullptr, nullptr, nullptr);
    // The panes are children of this area and not of the form, so their placements count from the
    // area's corner.
    win::HWND area = win::CreateWindowExW(0, u"FormStandIn", u"", win::WS_CHILD | win::WS_VISIBLE,
                                          0, 0, 740, 460, form, nullptr, nullptr, nullptr);
    const auto make = [&](const PanePlacement& at) {
      return CreateTextBox(area, at.left, at.top, at.width, at.height);
    };
    state.hEditSource = make(kSourcePanePlacement);
    state.hEditResult = make(kResultPanePlacement);
    state.hEditRoman = make(kRomanPanePlacement);
    state.hEditDict = make(kDictPanePlacement);
    ASSERT_NE(state.hEditDict, nullptr);
  }

  std::u16string Pane(win::HWND pane) { return GetTextBoxText(pane); }
  // Reads in binary mode, so the bytes are compared unchanged. A file that cannot be opened gives
  // an empty string, and a search in it then fails.
  static std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path TempFile(std::u16string_view name) {
    return fs::path(Utf8(JoinFolderAndName(GetTempFolder(system), name)));
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the server and
  // the services that write into it.
  test_support::ScopedTempDir temp_base;
  test_support::LoopbackHttpServer server;
  ServiceAddresses addresses;
  SharedState state;
  // The one member taken from the fakes; panes, HTTP, files and system use the platform
  // implementations.
  testing::FakeTranslatorHost host;
  win::HWND form = nullptr;
  EditPaneTexts panes;
  XmlHttpClient http;
  PlatformFileSystem files;
  PlatformSystemServices system;
};

TEST_F(TranslationEndToEndTest, TranslationFillsPanesAndWritesSpeechFiles) {
  TranslationClient client(state, host, {panes, http, files, system}, addresses);
  SetTextBoxText(state.hEditSource, u"Salt & pepper. Grüße!");
  client.fanYi(false);

  // fanYi returns after the exchange is finished and the panes are filled, so the request and the
  // results can be read at once without waiting.
  const auto request = server.LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/translate_t");
  EXPECT_EQ(request->Header("Content-Type"), "application/x-www-form-urlencoded");
  // Letters outside ASCII are sent as escaped UTF-8 bytes: "ü" is %C3%BC and "ß" is %C3%9F. "!" is
  // escaped too, while "." stays.
  EXPECT_EQ(
      request->body,
      "prev=hp&hl=en&ie=UTF-8&js=y&text=Salt+%26+pepper.+Gr%C3%BC%C3%9Fe%21&file=&sl=en&tl=de");

  // The service changes the case of ASCII letters only, so "ü" and "ß" stay small in the
  // upper-case translation.
  EXPECT_EQ(Pane(state.hEditResult), u"SALT & PEPPER. GRüßE!");
  EXPECT_EQ(Pane(state.hEditRoman), u"salt & pepper. grüße!");
  EXPECT_EQ(Pane(state.hEditDict), u"");
  // The translation's "&" does not end the speaker's variables early: the language follows.
  const std::string page = FileBytes(TempFile(u"soun(0).tmp"));
  // The page escapes less than the request body does: "&" and the UTF-8 bytes are escaped, but
  // spaces and "!" stay as they are.
  EXPECT_NE(page.find("q%3DSALT %26 PEPPER. GR%C3%BC%C3%9FE!%26tl%3Dde&sound_name_cb="),
            std::string::npos)
      << page;
  EXPECT_TRUE(fs::exists(TempFile(u"soun(0).tmp")));
  EXPECT_TRUE(fs::exists(TempFile(u"soun(1).tmp")));
  // soun00 and soun01 are the copies kept for history slot 0, of the translation and the source;
  // the two files above belong to the current translation.
  EXPECT_TRUE(fs::exists(TempFile(u"soun00.tmp")));
  EXPECT_TRUE(fs::exists(TempFile(u"soun01.tmp")));
  EXPECT_EQ(state.iHistNext, 1);
  EXPECT_EQ(state.HistText[0][kTranslationText], u"SALT & PEPPER. GRüßE!");
  EXPECT_EQ(host.source_file, u"");
}

TEST_F(TranslationEndToEndTest, OneWordBringsItsDictionary) {
  TranslationClient client(state, host, {panes, http, files, system}, addresses);
  SetTextBoxText(state.hEditSource, u"house");
  client.fanYi(false);
  // Numbering starts again at 1 for each part of speech. The second noun is simply the word
  // spelled backwards.
  EXPECT_EQ(Pane(state.hEditDict), u"noun:\r\n1. HOUSE\r\n2. esuoh\r\nverb:\r\n1. to house\r\n");
}

TEST_F(TranslationEndToEndTest, UnreachableServiceLeavesEmptyResults) {
  ServiceAddresses closed = addresses;
  closed.web_host = Utf16(server.BaseUrl());
  // The address is taken while the server runs; once it has stopped, nothing listens on that port
  // and the exchange fails.
  server.Stop();
  TranslationClient client(state, host, {panes, http, files, system}, closed);
  SetTextBoxText(state.hEditSource, u"hello");
  SetTextBoxText(state.hEditResult, u"old");
  client.fanYi(false);
  EXPECT_EQ(Pane(state.hEditResult), u"");
  EXPECT_EQ(state.HistText[0][kSourceText], u"hello");
}

struct LongestSourceCase {
  const char* name;
  std::u16string sentence;
};

void PrintTo(const LongestSourceCase& c, std::ostream* os) {
  *os << c.name;
}

class LongestSourceTest : public TranslationEndToEndTest,
                          public ::testing::WithParamInterface<LongestSourceCase> {};

// The reply to the longest text a pane takes is within the translation's size limit: in the
// script of the most bytes a character, and in sentences that each get their own piece.
TEST_P(LongestSourceTest, IsTranslatedWhole) {
  std::u16string source;
  // Whole sentences are added until the length is reached, then the excess is cut. Four Chinese
  // characters repeated 8192 times make 32768, one too many; the 28-character English sentence
  // reaches 32788 after 1171 rounds.
  while (source.size() < 32767)
    source += GetParam().sentence;
  source.resize(32767);
  TranslationClient client(state, host, {panes, http, files, system}, addresses);
  SetTextBoxText(state.hEditSource, source);
  // Makes sure the pane did not shorten the text, as the test would otherwise pass with a smaller
  // source.
  ASSERT_EQ(Pane(state.hEditSource), source);
  client.fanYi(false);
  // A lower bound, because the lengths need not match: the known phrase 翻译 becomes the longer
  // "translate". One missing character is tolerated.
  EXPECT_GE(Pane(state.hEditResult).size(), source.size() - 1) << "the whole translation";
  EXPECT_FALSE(Pane(state.hEditRoman).empty());
}

// Each Chinese character here takes three UTF-8 bytes, or nine once escaped, so the request body
// holds almost 295,000 bytes of text. The English text instead makes the page long through its
// number of pieces, over a thousand sentences.
INSTANTIATE_TEST_SUITE_P(
    Scripts, LongestSourceTest,
    ::testing::Values(LongestSourceCase{"Chinese", u"\u4E2D\u6587\u7FFB\u8BD1"},
                      LongestSourceCase{"EnglishSentences", u"Please translate this line. "}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply past the translation's size limit (one piece of translation and the end marker) is
// not taken in: the result panes come out as for an unreachable service.
TEST_F(TranslationEndToEndTest, AReplyPastTheSizeLimitFailsAsAFailedTranslation) {
  server.SetHandler("/translate_t", [](const test_support::RecordedRequest&) {
    const std::string head = "<div><span onmouseout=\"this.style.backgroundColor='#fff'\">";
    const std::string tail = "</span></div>";
    std::string page = head;
    // The filler is whatever remains after head and tail, which makes the page exactly one byte
    // longer than the limit. All of it is ASCII, so characters and bytes agree.
    page.append(kTranslationLimits.max_reply_bytes + 1 - head.size() - tail.size(), 'x');
    page += tail;
    return test_support::CannedReply::Text(200, page, "text/html; charset=UTF-8");
  });
  TranslationClient client(state, host, {panes, http, files, system}, addresses);
  SetTextBoxText(state.hEditSource, u"hello");
  SetTextBoxText(state.hEditResult, u"old");
  client.fanYi(false);
  EXPECT_EQ(Pane(state.hEditResult), u"");
  EXPECT_EQ(Pane(state.hEditRoman), u"");
  EXPECT_EQ(state.HistText[0][kTranslationText], u"");
}

struct MakersFileLimitCase {
  const char* name;
  const char16_t* path;
  // Handed to HttpGetBody as its last argument; it also decides which opening text the served file
  // gets.
  bool update_mode;
  std::size_t limit;
};

void PrintTo(const MakersFileLimitCase& c, std::ostream* os) {
  *os << c.name;
}

class MakersFileLimitTest : public TranslationEndToEndTest,
                            public ::testing::WithParamInterface<MakersFileLimitCase> {};

// A maker's file up to its size limit is read; one byte more and it counts as no file.
TEST_P(MakersFileLimitTest, IsReadUpToItsLimit) {
  const std::string path = Utf8(GetParam().path);
  // The file must begin as its kind requires, or it would be refused for its content and the test
  // would say nothing about size.
  const std::string head = GetParam().update_mode ? "2.1.0|0|x|Updates " : "=LVC_AD=";
  for (const std::size_t size : {GetParam().limit, GetParam().limit + 1}) {
    SCOPED_TRACE(size);
    // Replaces the answer for this path in each round. The opening text counts towards the size,
    // so the filler is shortened by its length.
    server.SetHandler(path, [head, size](const test_support::RecordedRequest&) {
      return test_support::CannedReply::Text(200, head + std::string(size - head.size(), 'a'));
    });
    const std::u16string text =
        HttpGetBody(http, system, MakerFileAddress(addresses.maker_server, GetParam().path),
                    GetParam().update_mode);
    EXPECT_EQ(text.empty(), size > GetParam().limit);
  }
}

// The limits are 16384 and 65536 bytes, written out as numbers so that a changed limit in the core
// makes the test fail.
INSTANTIATE_TEST_SUITE_P(
    Files, MakersFileLimitTest,
    ::testing::Values(MakersFileLimitCase{"UpdateRecord", kUpdateInfoPath.data(), true, 16 * 1024},
                      MakersFileLimitCase{"AdList", kAdListPath.data(), false, 64 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranslationEndToEndTest, MakersFilesAreFetchedAndRead) {
  const std::u16string record =
      HttpGetBody(http, system, MakerFileAddress(addresses.maker_server, kUpdateInfoPath), true);
  // An update is offered only for a higher version: 2.1.0 is offered to 2.0.9, but not to 2.1.0
  // itself.
  EXPECT_TRUE(IsUpdateOffered(UpdateVersionField(record), VersionText(2, 0, 9)));
  EXPECT_FALSE(IsUpdateOffered(UpdateVersionField(record), VersionText(2, 1, 0)));

  const auto ads = ParseAdList(
      HttpGetBody(http, system, MakerFileAddress(addresses.maker_server, kAdListPath), false));
  EXPECT_EQ(ads.size(), 2u);

  const auto sites =
      ParseLinkList(HttpGetText(http, MakerFileAddress(addresses.maker_server, SiteListPath(2))));
  // Stops the test here if the count is wrong, since the next line reads the second record.
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[1].caption, u"Loopback site 2 (2)");

  // A missing file is answered 404: no file.
  EXPECT_EQ(HttpGetText(http, MakerFileAddress(addresses.maker_server, u"/LVADC2/none.txt")), u"");
}

TEST_F(TranslationEndToEndTest, OnlineFollowsTheSystemsAnswer) {
  PlatformConnectionState connection;
  // The answer is set by hand and needs no network. Trying both values rules out an IsOnline that
  // gives a fixed answer.
  win::testing::SetOnlineState(true);
  EXPECT_TRUE(IsOnline(connection));
  win::testing::SetOnlineState(false);
  EXPECT_FALSE(IsOnline(connection));
}

}  // namespace
}  // namespace core
