/*
 * Runs the advertisement panel and the ticker from one timer tick, and loads the two link tables.
 * A tick goes through the online check, the fetch when due, the wrapping of both indexes, and the
 * rotation when due; being offline or a failed fetch ends it early with the built-in page. The
 * click handler relies on the row that the last rotation recorded.
 */
#include "app/periphery/promotions.h"

#include <optional>

#include "app/command_bar/command_dispatch.h"
#include "app/main_window/form_mian.h"
#include "core/connectivity.h"
#include "core/http_fetch.h"
#include "core/speech_page.h"
#include "core/temp_folder.h"
#include "platform/system/code_pages.h"

namespace app {

bool Promotions::LoadSiteList(std::u16string_view address) {
  const std::u16string text = core::HttpGetText(http_, address);
  if (text.empty()) {
    site_table_.clear();
    return false;
  }
  // Any non-empty answer counts as read, whatever number of records comes of it.
  site_table_ = core::ParseLinkList(text);
  return true;
}

void Promotions::LoadTickerList(std::u16string_view address) {
  const std::u16string text = core::HttpGetText(http_, address);
  std::vector<core::LinkRecord> records = core::ParseLinkList(text);
  // Covers a failed fetch as well as a text without usable records.
  if (records.empty()) {
    SetDefaultTicker();
    return;
  }
  ticker_default_ = false;
  ticker_table_ = std::move(records);
}

void Promotions::SetDefaultTicker() {
  ticker_default_ = true;
  ticker_next_ = 0;
  ticker_table_ = {core::LinkRecord{web_translator_, std::u16string(kDefaultTickerText)}};
}

void Promotions::ShowOfflineAd(FormMian& owner) {
  const std::u16string folder = core::GetTempFolder(owner.System());
  for (std::u16string_view name : {kOfflineAdPicture, kOfflineAdPage}) {
    const std::u16string path = core::JoinFolderAndName(folder, name);
    if (!owner.Files().Exists(path))
      WriteOfflineFile(owner, name, path);
  }
  owner.WebBrowser3().Navigate(core::JoinFolderAndName(folder, kOfflineAdPage));
}

// The page gets the product page's address in place of its placeholder; the picture is written
// as it is.
void Promotions::WriteOfflineFile(FormMian& owner, std::u16string_view name,
                                  std::u16string_view path) {
  std::optional<std::string> bytes = owner.Resources().LoadResourceBytes(name, kAdResourceType);
  if (!bytes)
    return;
  if (name == kOfflineAdPage) {
    const std::u16string product_page =
        core::MakerFileAddress(owner.Addresses().maker_server, core::kProductPagePath);
    const std::string link = win::WideToMultiByte(core::EscapeHtml(product_page), win::CP_UTF8);
    // The search goes on behind the inserted link: a match at 100 with a link of 40 bytes resumes
    // at 140, so the link's own text is not searched again and the loop ends.
    for (std::size_t at = bytes->find(kProductPagePlaceholder); at != std::string::npos;
         at = bytes->find(kProductPagePlaceholder, at + link.size())) {
      bytes->replace(at, kProductPagePlaceholder.size(), link);
    }
  }
  owner.Files().WriteAll(path, *bytes);
}

void Promotions::Timer3_Timer(FormMian& owner) {
  if (!core::IsOnline(owner.Connection())) {
    ShowOfflineAd(owner);
    return;
  }
  bool fetched = false;
  if (!FetchAdList(owner, &fetched))
    return;
  // Wrapped after the fetch, since a new list may be shorter: index 7 with 4 entries becomes 0.
  if (ad_next_ >= ad_list_.size())
    ad_next_ = 0;
  if (ticker_next_ >= ticker_table_.size())
    ticker_next_ = 0;
  if (!ad_list_.empty())
    ad_url_ = ad_list_[ad_next_];
  // Both counters start at 0 and are raised after this test, so the first rotation falls on online
  // tick 16 and the first fetch on tick 181. As 180 is a multiple of 15, a fetch tick is also a
  // rotation tick, which Rotate needs to change the panel; the early returns skip both increments
  // and so keep the two in step.
  if (rotate_ticks_ == kRotateTicks)
    Rotate(owner, fetched);
  ++ad_ticks_;
  ++rotate_ticks_;
}

// A failed fetch shows the built-in page and starts the count to the next fetch anew; the
// other counters stand still on that tick.
bool Promotions::FetchAdList(FormMian& owner, bool* fetched) {
  if (ad_ticks_ != kAdFetchTicks)
    return true;
  const std::u16string text = core::HttpGetBody(
      http_, owner.System(),
      core::MakerFileAddress(owner.Addresses().maker_server, core::kAdListPath), false);
  ad_ticks_ = 0;
  if (text.empty()) {
    ShowOfflineAd(owner);
    return false;
  }
  ad_list_ = core::ParseAdList(text);
  *fetched = true;
  return true;
}

// The panel changes only on the tick that fetched the list; the next advertisement and the
// ticker's next text move on at every rotation.
void Promotions::Rotate(FormMian& owner, bool fetched) {
  if (fetched && core::IsWebAddress(ad_url_))
    owner.WebBrowser3().Navigate(ad_url_);
  ++ad_next_;
  if (ticker_next_ < ticker_table_.size()) {
    owner.zelbutton2().SetCaption(ticker_table_[ticker_next_].caption);
    ticker_shown_ = static_cast<int>(ticker_next_);
    ticker_next_ = ticker_default_ ? 0 : ticker_next_ + 1;
  }
  rotate_ticks_ = 0;
}

void Promotions::zelbutton2_Click(FormMian&) {
  // A list loaded since the last rotation may be too short for the row shown; the click then opens
  // nothing.
  const auto shown = static_cast<std::size_t>(ticker_shown_);
  if (shown < ticker_table_.size())
    OpenAddress(ticker_table_[shown].address);
}

}  // namespace app
