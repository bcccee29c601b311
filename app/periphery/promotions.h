// The maker's promotions on the main window: the site menu's list and the ticker's list of the
// UI language (fetched from the maker's server), the advertisement panel and the ticker bar.
// Built: the two lists (LoadSiteList, LoadTickerList, SetDefaultTicker) and the counters the
// window primes.
// Left undone: the promotion timer's tick (advertisement list, panel navigation, ticker
// rotation), the built-in advertisement page and the ticker's click do nothing yet.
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

class Promotions {
 public:
  Promotions(core::HttpClient& http, std::u16string web_translator)
      : http_(http), web_translator_(std::move(web_translator)) {}

  // The site list at `address` into the site table: true when a list was read; false when the
  // fetch gave nothing (the table keeps its old rows). Records without "|" are left out.
  bool LoadSiteList(std::u16string_view address);
  // The ticker list at `address`, or the default entry when it gives nothing.
  void LoadTickerList(std::u16string_view address);
  // The ticker table holds the default entry alone.
  void SetDefaultTicker();

  const std::vector<core::LinkRecord>& SiteTable() const { return site_table_; }
  const std::vector<core::LinkRecord>& TickerTable() const { return ticker_table_; }
  bool TickerDefault() const { return ticker_default_; }

  int AdTicks() const { return ad_ticks_; }
  void SetAdTicks(int ticks) { ad_ticks_ = ticks; }
  int RotateTicks() const { return rotate_ticks_; }
  void SetRotateTicks(int ticks) { rotate_ticks_ = ticks; }

  // The built-in advertisement page in the panel.
  void ShowOfflineAd(FormMian& owner);
  // The promotion timer's tick (`Timer3`, every 6 s).
  void Timer3_Timer(FormMian& owner);
  // A click on the ticker bar.
  void zelbutton2_Click(FormMian& owner);

 private:
  core::HttpClient& http_;
  std::u16string web_translator_;
  std::vector<core::LinkRecord> site_table_;
  std::vector<core::LinkRecord> ticker_table_;
  bool ticker_default_ = false;
  int ad_ticks_ = 0;
  int rotate_ticks_ = 0;
};

}  // namespace app
