/*
 * Puts the main window into the current UI language: menu and button captions, tool tips, language
 * lists and address bar widths, with texts looked up by number. ApplyUiLanguage does the local
 * work first and then either loads the site and ticker lists at once or starts a timer for it.
 * LoadLanguageLists fills the site menu items that ApplyUiLanguage has hidden, so hiding has to
 * come before loading.
 */
#include "app/ui_language/apply_ui_language.h"

#include <array>
#include <string>

#include "app/main_window/form_mian.h"
#include "app/ui_language/ui_text.h"
#include "app/ui_language/uni_caption.h"
#include "core/lang_codes.h"
#include "core/makers_files.h"

namespace app {

namespace {

// The language with code index i has text 38 + i, so the 59 names take texts 38 to 96 and must
// stay in code index order.
constexpr int kFirstLanguageName = 38;
constexpr int kDetectLanguage = 99;
constexpr std::u16string_view kDashLine = u"-------------";
constexpr int kSiteMenuItems = 11;  // "menuSite0" to "menuSite10"
constexpr int kListItemsOfSiteMenu = 10;
constexpr double kToolTipPoints = 14;

// Read column by column as the captions are set.
constexpr std::array<CaptionOfKey, 39> kCaptions = {{
    {u"menuF", 1},     {u"menuF0", 2},     {u"menuF1", 3},       {u"menuF2", 4},
    {u"menuF3", 5},    {u"menuS", 6},      {u"menuS0", 7},       {u"menuS1", 8},
    {u"menuS2", 9},    {u"menuS201", 53},  {u"menuS202", 47},    {u"menuS203", 48},
    {u"menuS204", 90}, {u"menuS205", 67},  {u"menuS206", 76},    {u"menuS207", 64},
    {u"menuS208", 91}, {u"menuS209", 80},  {u"menuS210", 40},    {u"menuS211", 71},
    {u"menuS212", 87}, {u"menuS213", 85},  {u"menuS3", 10},      {u"STYLE:0", 11},
    {u"STYLE:1", 114}, {u"STYLE:2", 115},  {u"STYLE:3", 116},    {u"menuS4", 117},
    {u"menuH", 12},    {u"menuH1", 13},    {u"menuH2", 14},      {u"menuH3", 15},
    {u"menuH4", 16},   {u"menuH5", 119},   {u"menuSYS1", 18},    {u"menuSYS3", 5},
    {u"menuSYS2", 8},  {u"menuSite", 126}, {u"menuSite10", 127},
}};

// Indexed by UI language number less one: language 1 gets 235 and language 6 gets 166.
constexpr std::array<int, 6> kUrlPanelWidths = {235, 192, 192, 170, 227, 166};
constexpr int kUrlTextWidth = 210;
constexpr int kUrlCmdWidth = 60;

// Button captions and tool tips by button index (Translate, Swap, Back, Copy, Paste, Clear).
constexpr std::array<int, kCommandButtonCount> kButtonCaptions = {25, 109, 26, 27, 28, 29};
constexpr std::array<int, kCommandButtonCount> kButtonToolTips = {2, 113, 110, 111, 112, 29};

std::u16string Decimal(int value) {
  // Decimal digits are ASCII, so widening each char gives valid UTF-16; 7 becomes the end of
  // "menuSite7".
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::shared_ptr<commandbar::cButton> Item(FormMian& form, std::u16string_view key) {
  // The key must name an existing item, because callers use the result at once.
  return form.cmdBar().Buttons()->Item(std::u16string(key));
}

void SetMenuCaptions(FormMian& form) {
  for (const CaptionOfKey& caption : CommandBarCaptions())
    Item(form, caption.key)->SetCaption(UiText(caption.text));
}

void SetLabels(FormMian& form) {
  form.Label2().SetCaption(UiText(21));
  form.Label1().SetCaption(UiText(22));
  form.Check1().SetCaption(UiText(23));
  form.Check2().SetCaption(UiText(24));
}

// Each tool tip gets a copy of the window's font: sizing a shared font object would resize the
// window's own font too.
void SetCommandButtons(FormMian& form) {
  for (int i = 0; i < kCommandButtonCount; ++i)
    form.zelbutton(i).SetCaption(UiText(kButtonCaptions[static_cast<std::size_t>(i)]));
  for (int i = 0; i < kCommandButtonCount; ++i)
    form.zelbutton(i).SetToolTip(UiText(kButtonToolTips[static_cast<std::size_t>(i)]));
  for (int i = 0; i < kCommandButtonCount; ++i) {
    // The clone is made inside the loop, so each button owns a font of its own.
    auto font = form.Font()->Clone();
    font->SetSize(kToolTipPoints);
    form.zelbutton(i).SetToolTipFont(std::move(font));
  }
}

// Entries are added in code index order because the list index is later used as the code index.
// Clearing first keeps a second language change from appending the names again.
void FillLanguageLists(FormMian& form) {
  form.combo1().Clear();
  for (int i = 0; i < core::kLangCodeCount; ++i)
    form.combo1().AddItem(UiText(kFirstLanguageName + i));
  form.combo2().Clear();
  form.combo2().AddItem(UiText(kDetectLanguage));
  // Together with the detection entry this puts the first language at index 2, the offset that
  // core::kSourceListLeadingEntries stands for wherever a source index is converted.
  form.combo2().AddItem(kDashLine);
  for (int i = 0; i < core::kLangCodeCount; ++i)
    form.combo2().AddItem(UiText(kFirstLanguageName + i));
}

}  // namespace

std::span<const CaptionOfKey> CommandBarCaptions() {
  // The span points at a constant with static lifetime, so callers may keep it.
  return kCaptions;
}

PanelWidths AddressPanelWidths(int ui_language) {
  // The number must be from 1 to 6; it is not checked here. ApplyUiLanguage passes only a number
  // that UiLanguageNumber returned.
  return {kUrlPanelWidths[static_cast<std::size_t>(ui_language - 1)], kUrlTextWidth, kUrlCmdWidth};
}

void ApplyUiLanguage(FormMian& form, ListFetch fetch) {
  SetMenuCaptions(form);
  SetLabels(form);
  SetUniCaption(&form, UiText(kTextProgramName));
  form.VorlLabel1().SetCaption(UiText(120));
  form.zelButton1().SetCaption(UiText(121));
  SetCommandButtons(form);
  FillLanguageLists(form);
  // Hides menuSite0 to menuSite9, so that a shorter list for the new language leaves no sites of
  // the old one showing. The eleventh item, menuSite10, keeps its visibility and the caption just
  // set from the table.
  for (int i = 0; i < kListItemsOfSiteMenu; ++i)
    Item(form, u"menuSite" + Decimal(i))->SetVisible(false);
  const std::optional<int> language = UiLanguageNumber(form.State().sUiLang);
  // Without a language number the captions and lists above are already set, but the panel widths
  // stay as they are and nothing is fetched.
  if (!language)
    return;
  const PanelWidths widths = AddressPanelWidths(*language);
  Item(form, u"Url")->SetPanelWidth(widths.url);
  Item(form, u"UrlText")->SetPanelWidth(widths.url_text);
  Item(form, u"UrlCmd")->SetPanelWidth(widths.url_cmd);
  // Setting a timer with the same window and id replaces the running one, so quick changes of
  // language restart the delay instead of queueing several fetches. A window timer repeats until
  // it is killed.
  if (fetch == ListFetch::kNow)
    LoadLanguageLists(form);
  else
    win::SetTimer(form.hWnd(), kFetchListsTimer, kFetchListsDelayMs, nullptr);
}

// Rows past the menu's eleven items have no item to show them and are left out.
void LoadLanguageLists(FormMian& form) {
  // Read afresh, since the language may have changed between starting the timer and this call.
  const std::optional<int> language = UiLanguageNumber(form.State().sUiLang);
  if (!language)
    return;
  Promotions& promotions = form.Promo();
  const std::u16string& server = form.Addresses().maker_server;
  if (promotions.LoadSiteList(core::MakerFileAddress(server, core::SiteListPath(*language)))) {
    const auto& sites = promotions.SiteTable();
    // Three sites show menuSite0 to menuSite2 and leave the rest alone; an eleventh site takes
    // over the caption of menuSite10.
    for (std::size_t j = 0; j < sites.size() && j < kSiteMenuItems; ++j) {
      const auto item = Item(form, u"menuSite" + Decimal(static_cast<int>(j)));
      item->SetCaption(sites[j].caption);
      item->SetVisible(true);
    }
  }
  // Loaded whether or not the site list arrived, so one failure does not cost the other list.
  promotions.LoadTickerList(core::MakerFileAddress(server, core::TickerListPath(*language)));
  promotions.SetRotateTicks(kRotateTicks);
}

}  // namespace app
