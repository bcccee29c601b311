// The maker's promotions on the main window: the advertisement panel, the site menu's list and
// the ticker bar, fed from lists on the maker's server, with a built-in advertisement page for
// when the computer is offline or the list cannot be had.
//
// Every fetch is synchronous on the user-interface thread. Addresses from the maker's lists are
// shown or opened only when they are http or https addresses; others are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/makers_files.h"
#include "core/services.h"

namespace app {

class FormMian;

// The ticker's designed caption, shown until the first rotation.
inline constexpr std::u16string_view kTickerDesignCaption = u" 欢迎永久免费使用Lingvaro！";
// The default ticker entry's text; its address is the maker's web translator site.
inline constexpr std::u16string_view kDefaultTickerText = u" 网页版翻译朗读网站也很精彩哦^_^";
// A fetch of the advertisement list is due at this count, a rotation at the other.
inline constexpr int kAdFetchTicks = 180;
inline constexpr int kRotateTicks = 15;

// The built-in advertisement: the picture, then the page that shows it (resources of type
// "AD", written into the temporary folder under their own names). The page's product-page link
// is filled in as the page is written.
inline constexpr std::u16string_view kOfflineAdPicture = u"offADen21.png";
inline constexpr std::u16string_view kOfflineAdPage = u"offADen21.htm";
inline constexpr std::u16string_view kAdResourceType = u"AD";
inline constexpr std::string_view kProductPagePlaceholder = "@PRODUCT_PAGE@";

class Promotions {
 public:
  Promotions(core::HttpClient& http, std::u16string web_translator)
      : http_(http), web_translator_(std::move(web_translator)) {}

  // The site list at `address` into the site table: true when a list was read; false when the
  // fetch gave nothing, and the table is then empty (the rows of the list read before belong to
  // another language, whose addresses the menu must not open). Records without "|" are left out.
  bool LoadSiteList(std::u16string_view address);
  // The ticker list at `address`, or the default entry when it gives nothing. The row shown
  // next is kept; the next tick brings it back into the table.
  void LoadTickerList(std::u16string_view address);
  // The ticker table holds the default entry alone, shown next.
  void SetDefaultTicker();

  const std::vector<core::LinkRecord>& SiteTable() const { return site_table_; }
  const std::vector<core::LinkRecord>& TickerTable() const { return ticker_table_; }
  bool TickerDefault() const { return ticker_default_; }
  // The row of the ticker table whose text the ticker shows (0 before the first rotation).
  int TickerShown() const { return ticker_shown_; }

  int AdTicks() const { return ad_ticks_; }
  void SetAdTicks(int ticks) { ad_ticks_ = ticks; }
  int RotateTicks() const { return rotate_ticks_; }
  void SetRotateTicks(int ticks) { rotate_ticks_ = ticks; }
  // The advertisement addresses of the last successful fetch, and the one picked last.
  const std::vector<std::u16string>& AdList() const { return ad_list_; }
  const std::u16string& AdUrl() const { return ad_url_; }

  // Writes the built-in files that the temporary folder lacks (an existing file is kept as it
  // is) and shows the built-in page in the panel.
  void ShowOfflineAd(FormMian& owner);
  // The promotion timer's tick (`Timer3`, every 6 s): offline, the built-in page; every 180
  // ticks the advertisement list is fetched and its next entry shown; every 15 ticks the ticker
  // shows its next text.
  void Timer3_Timer(FormMian& owner);
  // A click on the ticker bar opens the address of the text shown.
  void zelbutton2_Click(FormMian& owner);

 private:
  // Step 2 of a tick: false when the tick ends there.
  bool FetchAdList(FormMian& owner, bool* fetched);
  void Rotate(FormMian& owner, bool fetched);
  static void WriteOfflineFile(FormMian& owner, std::u16string_view name, std::u16string_view path);

  core::HttpClient& http_;
  std::u16string web_translator_;
  std::vector<core::LinkRecord> site_table_;
  std::vector<core::LinkRecord> ticker_table_;
  bool ticker_default_ = false;
  std::size_t ticker_next_ = 0;
  int ticker_shown_ = 0;
  std::vector<std::u16string> ad_list_;
  std::size_t ad_next_ = 0;
  std::u16string ad_url_;
  int ad_ticks_ = 0;
  int rotate_ticks_ = 0;
};

}  // namespace app
