// The translation core against the loopback translation service over real HTTP, with a host
// that owns four real panes: the request as the service receives it, the panes filled from its
// page, the speech pages in the private temporary folder, and the maker's files fetched and read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

class TranslationEndToEndTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::SetTempFolderBase(temp_base.path().string());
    translation_service::InstallServiceRoutes(server, "2.1.0");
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
  fs::path TempFile(std::u16string_view name) {
    return fs::path(Utf8(JoinFolderAndName(GetTempFolder(system), name)));
  }

  test_support::ScopedTempDir temp_base;
  test_support::LoopbackHttpServer server;
  ServiceAddresses addresses;
  SharedState state;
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

  const auto request = server.LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/translate_t");
  EXPECT_EQ(request->Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(
      request->body,
      "prev=hp&hl=en&ie=UTF-8&js=y&text=Salt+%26+pepper.+Gr%C3%BC%C3%9Fe%21&file=&sl=en&tl=de");

  EXPECT_EQ(Pane(state.hEditResult), u"SALT & PEPPER. GRüßE!");
  EXPECT_EQ(Pane(state.hEditRoman), u"salt & pepper. grüße!");
  EXPECT_EQ(Pane(state.hEditDict), u"");
  EXPECT_TRUE(fs::exists(TempFile(u"soun(0).tmp")));
  EXPECT_TRUE(fs::exists(TempFile(u"soun(1).tmp")));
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
  EXPECT_EQ(Pane(state.hEditDict), u"noun:\r\n1. HOUSE\r\n2. esuoh\r\nverb:\r\n1. to house\r\n");
}

TEST_F(TranslationEndToEndTest, UnreachableServiceLeavesEmptyResults) {
  ServiceAddresses closed = addresses;
  closed.web_host = Utf16(server.BaseUrl());
  server.Stop();
  TranslationClient client(state, host, {panes, http, files, system}, closed);
  SetTextBoxText(state.hEditSource, u"hello");
  SetTextBoxText(state.hEditResult, u"old");
  client.fanYi(false);
  EXPECT_EQ(Pane(state.hEditResult), u"");
  EXPECT_EQ(state.HistText[0][kSourceText], u"hello");
}

TEST_F(TranslationEndToEndTest, MakersFilesAreFetchedAndRead) {
  const std::u16string record =
      HttpGetBody(http, system, MakerFileAddress(addresses.maker_server, kUpdateInfoPath), true);
  EXPECT_TRUE(IsUpdateOffered(UpdateVersionField(record), VersionText(2, 0, 9)));
  EXPECT_FALSE(IsUpdateOffered(UpdateVersionField(record), VersionText(2, 1, 0)));

  const auto ads = ParseAdList(
      HttpGetBody(http, system, MakerFileAddress(addresses.maker_server, kAdListPath), false));
  EXPECT_EQ(ads.size(), 2u);

  const auto sites =
      ParseLinkList(HttpGetText(http, MakerFileAddress(addresses.maker_server, SiteListPath(2))));
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[1].caption, u"Loopback site 2 (2)");

  // A missing file is answered 404: no file.
  EXPECT_EQ(HttpGetText(http, MakerFileAddress(addresses.maker_server, u"/LVADC2/none.txt")), u"");
}

TEST_F(TranslationEndToEndTest, OnlineFollowsTheSystemsAnswer) {
  PlatformConnectionState connection;
  win::testing::SetOnlineState(true);
  EXPECT_TRUE(IsOnline(connection));
  win::testing::SetOnlineState(false);
  EXPECT_FALSE(IsOnline(connection));
}

}  // namespace
}  // namespace core
