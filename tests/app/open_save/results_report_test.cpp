// The results report's exact text for each combination of result sections.
#include "app/open_save/results_report.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Checks the text of BuildResultsReport against literal pieces joined in the report's own order.
// The head, with date line, source and translation, is expected in every case; the romanisation
// and dictionary pieces follow only where the case's two flags ask for them, while its two strings
// go in as the pane texts. A separate test counts the characters of three banners, so a slip made
// both in these literals and in the report would still show there.
constexpr std::u16string_view kHead =
    u"******************DATE:1/2/2026 ;TIME: 9:05:07 AM******************\r\n"
    u"--------------------------- Original --------------------------\r\n"
    u"Hello\r\nworld\r\n"
    u"******************************************************************\r\n"
    u"--------------------- Translation  Results -----------------------\r\n"
    u"HELLO\r\n";
constexpr std::u16string_view kRomanSection =
    u"******************************************************************\r\n"
    u"-------------------------- Romanization --------------------------\r\n"
    u"ni hao\r\n";
// The END banner belongs to this piece: a report without dictionary text stops after the
// translation or the romanisation and has no END line.
constexpr std::u16string_view kDictSection =
    u"******************************************************************\r\n"
    u"--------------------------- Dictionary --------------------------\r\n"
    u"noun: hello\r\n"
    u"*****************************END*****************************\r\n";

struct ReportCase {
  const char* name;
  std::u16string_view romanisation;
  std::u16string_view dictionary;
  // Stated by hand rather than worked out from the strings, because a pane of spaces, such as u"
  // ", is not empty and still must give no section.
  bool roman_section;
  bool dict_section;
  friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

class ResultsReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ResultsReportTest, WritesTheSectionsWhosePanesHoldText) {
  const ReportCase& c = GetParam();
  std::u16string expected(kHead);
  if (c.roman_section)
    expected += kRomanSection;
  if (c.dict_section)
    expected += kDictSection;
  EXPECT_EQ(BuildResultsReport({u"Hello\r\nworld", u"HELLO", std::u16string(c.romanisation),
                                std::u16string(c.dictionary)},
                               u"1/2/2026", u"9:05:07 AM"),
            expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, ResultsReportTest,
    ::testing::Values(ReportCase{"NoRomanisationNoDictionary", u"", u"", false, false},
                      ReportCase{"RomanisationOfSpacesOnly", u"   ", u"", false, false},
                      ReportCase{"DictionaryWithoutRomanisation", u"", u"noun: hello", false, true},
                      ReportCase{"RomanisationWithoutDictionary", u"ni hao", u" ", true, false},
                      ReportCase{"Both", u"ni hao", u"noun: hello", true, true}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The banners' widths are part of the file format that other tools may read.
TEST(ResultsReportBannerTest, BannerLinesHaveTheirWidths) {
  // All four texts are non-blank, so every section is written, and with the dictionary comes the
  // END banner searched for below.
  const std::u16string report = BuildResultsReport({u"a", u"b", u"c", u"d"}, u"D", u"T");
  EXPECT_NE(report.find(std::u16string(27, u'-') + u" Original " + std::u16string(26, u'-')),
            std::u16string::npos);
  EXPECT_NE(report.find(std::u16string(29, u'*') + u"END" + std::u16string(29, u'*') + u"\r\n"),
            std::u16string::npos);
  // The line ends on both sides pin the whole line: 65 or 67 asterisks would not match.
  EXPECT_NE(report.find(u"\r\n" + std::u16string(66, u'*') + u"\r\n"), std::u16string::npos);
}

}  // namespace
}  // namespace app
