#include "app/periphery/promotions.h"

#include "core/http_fetch.h"

namespace app {

bool Promotions::LoadSiteList(std::u16string_view address) {
  const std::u16string text = core::HttpGetText(http_, address);
  if (text.empty())
    return false;
  site_table_ = core::ParseLinkList(text);
  return true;
}

void Promotions::LoadTickerList(std::u16string_view address) {
  const std::u16string text = core::HttpGetText(http_, address);
  std::vector<core::LinkRecord> records = core::ParseLinkList(text);
  if (records.empty()) {
    SetDefaultTicker();
    return;
  }
  ticker_default_ = false;
  ticker_table_ = std::move(records);
}

void Promotions::SetDefaultTicker() {
  ticker_default_ = true;
  ticker_table_ = {core::LinkRecord{web_translator_, std::u16string(kDefaultTickerText)}};
}

void Promotions::ShowOfflineAd(FormMian&) {}

void Promotions::Timer3_Timer(FormMian&) {}

void Promotions::zelbutton2_Click(FormMian&) {}

}  // namespace app
