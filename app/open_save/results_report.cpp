#include "app/open_save/results_report.h"

#include "core/text_ops.h"
#include "platform/system/locale.h"

namespace app {

namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::u16string_view kStars = u"******************";
constexpr std::u16string_view kSeparator =
    u"******************************************************************";
constexpr std::u16string_view kOriginal =
    u"--------------------------- Original --------------------------";
constexpr std::u16string_view kTranslation =
    u"--------------------- Translation  Results -----------------------";
constexpr std::u16string_view kRomanization =
    u"-------------------------- Romanization --------------------------";
constexpr std::u16string_view kDictionary =
    u"--------------------------- Dictionary --------------------------";
constexpr std::u16string_view kEnd =
    u"*****************************END*****************************";

void AddLine(std::u16string& report, std::u16string_view line) {
  report += line;
  report += kLineEnd;
}

bool HoldsText(std::u16string_view pane) {
  return !core::TrimSpaces(pane).empty();
}

// GetDateFormatW and GetTimeFormatW share their shape: measure, then fill.
template <class Format>
std::u16string Formatted(Format format) {
  const int size = format(nullptr, 0);
  if (size <= 0)
    return {};
  std::u16string text(static_cast<std::size_t>(size), u'\0');
  format(text.data(), size);
  text.resize(static_cast<std::size_t>(size - 1));
  return text;
}

}  // namespace

std::u16string BuildResultsReport(const ResultTexts& texts, std::u16string_view date,
                                  std::u16string_view time) {
  std::u16string report;
  std::u16string banner(kStars);
  banner.append(u"DATE:").append(date).append(u" ;TIME: ").append(time).append(kStars);
  AddLine(report, banner);
  AddLine(report, kOriginal);
  AddLine(report, texts.source);
  AddLine(report, kSeparator);
  AddLine(report, kTranslation);
  AddLine(report, texts.translation);
  if (HoldsText(texts.romanisation)) {
    AddLine(report, kSeparator);
    AddLine(report, kRomanization);
    AddLine(report, texts.romanisation);
  }
  if (HoldsText(texts.dictionary)) {
    AddLine(report, kSeparator);
    AddLine(report, kDictionary);
    AddLine(report, texts.dictionary);
    AddLine(report, kEnd);
  }
  return report;
}

std::u16string ShortDateNow() {
  return Formatted([](win::LPWSTR out, int size) {
    return win::GetDateFormatW(win::LOCALE_USER_DEFAULT, win::DATE_SHORTDATE, nullptr, nullptr, out,
                               size);
  });
}

std::u16string TimeNow() {
  return Formatted([](win::LPWSTR out, int size) {
    return win::GetTimeFormatW(win::LOCALE_USER_DEFAULT, 0, nullptr, nullptr, out, size);
  });
}

}  // namespace app
