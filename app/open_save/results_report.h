// The saved results file's text: a banner with the date and time, the source, the translation,
// and the romanisation and dictionary sections when their panes hold more than spaces.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct ResultTexts {
  std::u16string source;
  std::u16string translation;
  std::u16string romanisation;
  std::u16string dictionary;
};

// The report, every line ending in CR LF. `date` and `time` are shown as given. The closing
// "END" line comes only with the dictionary section. Pane texts go in unchanged.
std::u16string BuildResultsReport(const ResultTexts& texts, std::u16string_view date,
                                  std::u16string_view time);

// Today's date and the time of day as the user's regional settings write them.
std::u16string ShortDateNow();
std::u16string TimeNow();

}  // namespace app
