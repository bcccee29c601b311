/*
 * Builds the paths of the maker's files and parses what they hold: an update record, link lists
 * and an address list. The parsers work on plain text and return values, so no server or fixture
 * is needed. Separators differ by format: a bar between fields, a less-than sign between link
 * records, and the two together between plain addresses. Line ends are not trimmed and stay in the
 * field they touch.
 */
#include "core/makers_files.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(MakersFilesTest, PathsOfTheServerFiles) {
  EXPECT_EQ(kUpdateInfoPath, u"/LVRenovix/Renovix2.txt");
  EXPECT_EQ(kAdListPath, u"/LVADC2/ADlist21.txt");
  // The list number follows the 2 as a last digit: 1 gives CDlist21, 6 gives CDlist26.
  EXPECT_EQ(SiteListPath(1), u"/LVADC2/CDlist21.txt");
  EXPECT_EQ(SiteListPath(6), u"/LVADC2/CDlist26.txt");
  EXPECT_EQ(TickerListPath(3), u"/LVADC2/ZTlist23.txt");
  EXPECT_EQ(MakerFileAddress(u"http://127.0.0.1:9", kAdListPath),
            u"http://127.0.0.1:9/LVADC2/ADlist21.txt");
}

TEST(UpdateInfoTest, ReadsFourFieldsAndIgnoresMore) {
  // The notes contain the word "Updates", without which the record would be refused; the fifth
  // field is dropped.
  const auto info = ParseUpdateInfo(u"2.1.0|7|http://h/Lingvaro|notes Updates|extra");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->version, u"2.1.0");
  EXPECT_EQ(info->number, 7);
  EXPECT_EQ(info->download_address, u"http://h/Lingvaro");
  EXPECT_EQ(info->notes, u"notes Updates");
}

TEST(UpdateInfoTest, RejectsRecordsThatDoNotCount) {
  // In turn: notes without the word "Updates", the word in lower case, three fields instead of
  // four, a second field that is no number, and an empty text.
  for (std::u16string_view text : {u"2.1.0|0|http://h/x|notes", u"2.1.0|0|http://h/x|notes updates",
                                   u"Updates|0|x", u"2.1.0|zero|http://h/x|Updates", u""}) {
    EXPECT_FALSE(ParseUpdateInfo(text).has_value()) << std::string(text.begin(), text.end());
  }
}

struct VersionCase {
  const char* name;
  std::u16string_view offered;
  std::u16string_view running;
  bool offers;
  friend void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }
};

class UpdateVersionTest : public ::testing::TestWithParam<VersionCase> {};

// Versions compare as numbers field by field; a record version that is not three whole numbers
// offers nothing.
TEST_P(UpdateVersionTest, OffersOnlyANewerWellFormedVersion) {
  const VersionCase& c = GetParam();
  EXPECT_EQ(IsUpdateOffered(c.offered, c.running), c.offers);
}

// Comparing as text would put 2.0.10 before 2.0.9; as numbers 10 is greater than 9, so it is
// offered. Leading zeros do not matter: 02.00.010 reads as 2.0.10. A blank, a sign, an empty field
// or a number too large to hold makes the whole version invalid, even where the readable part is
// newer.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateVersionTest,
    ::testing::Values(VersionCase{"Same", u"2.0.0", u"2.0.0", false},
                      VersionCase{"NewerRevision", u"2.0.1", u"2.0.0", true},
                      VersionCase{"OlderMinor", u"2.0.9", u"2.1.0", false},
                      VersionCase{"TwoDigitRevision", u"2.0.10", u"2.0.9", true},
                      VersionCase{"TwoDigitMajor", u"10.0.0", u"2.0.0", true},
                      VersionCase{"OlderTwoDigitRevision", u"2.0.9", u"2.0.10", false},
                      VersionCase{"LeadingZeros", u"02.00.010", u"2.0.9", true},
                      VersionCase{"WordNotAVersion", u"Updates", u"2.0.0", false},
                      VersionCase{"TwoFields", u"3.0", u"2.0.0", false},
                      VersionCase{"FourFields", u"3.0.0.1", u"2.0.0", false},
                      VersionCase{"Blank", u"3.0.0 ", u"2.0.0", false},
                      VersionCase{"Sign", u"+3.0.0", u"2.0.0", false},
                      VersionCase{"EmptyField", u"3..0", u"2.0.0", false},
                      VersionCase{"HugeField", u"3.0.99999999999999999999", u"2.0.0", false},
                      VersionCase{"Empty", u"", u"2.0.0", false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(UpdateInfoTest, TheVersionFieldIsTheTextBeforeTheFirstBar) {
  EXPECT_EQ(UpdateVersionField(u"2.1.0|0|an address|notes Updates"), u"2.1.0");
  // Without a bar the whole text comes back, unchecked; this function does not judge whether it is
  // a version.
  EXPECT_EQ(UpdateVersionField(u"3.0.0 Updates"), u"3.0.0 Updates");
}

TEST(LinkListTest, ReadsRecordsWithoutTrimming) {
  const auto records = ParseLinkList(u"http://a/|Site A<http://b/|Site B\r\n");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (LinkRecord{u"http://a/", u"Site A"}));
  EXPECT_EQ(records[1], (LinkRecord{u"http://b/", u"Site B\r\n"}));
}

TEST(LinkListTest, IgnoresFurtherFieldsAndRecordsWithoutCaption) {
  // Three records yield two: the first loses its third field, "nocaption" has no bar and is
  // skipped, and the lone bar counts as a record with empty address and caption.
  const auto records = ParseLinkList(u"\r\nhttp://a/|A|x<nocaption<|");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (LinkRecord{u"\r\nhttp://a/", u"A"}));
  EXPECT_EQ(records[1], (LinkRecord{u"", u""}));
  EXPECT_TRUE(ParseLinkList(u"").empty());
}

TEST(AdListTest, SplitsAtLessThanBar) {
  using List = std::vector<std::u16string>;
  EXPECT_EQ(ParseAdList(u"http://a/<|http://b/"), (List{u"http://a/", u"http://b/"}));
  // A separator at the end adds an empty last address, while a less-than sign without its bar is
  // ordinary text. An empty text gives no addresses at all, not one empty address.
  EXPECT_EQ(ParseAdList(u"http://a/\r\n<|http://b/<|"),
            (List{u"http://a/\r\n", u"http://b/", u""}));
  EXPECT_EQ(ParseAdList(u"http://a/<b"), (List{u"http://a/<b"}));
  EXPECT_TRUE(ParseAdList(u"").empty());
}

// Only http and https addresses from the lists are shown or opened.
TEST(WebAddressTest, OnlyHttpAndHttps) {
  for (std::u16string_view yes : {u"http://a/", u"https://a/b", u"HTTPS://A", u"Http://"})
    EXPECT_TRUE(IsWebAddress(yes));
  for (std::u16string_view no : {u"", u"http:/a", u"file:///etc/passwd", u"/etc/passwd",
                                 u" http://a/", u"javascript:alert(1)", u"ftp://a/", u"https"})
    EXPECT_FALSE(IsWebAddress(no)) << std::string(no.begin(), no.end());
}

}  // namespace
}  // namespace core
