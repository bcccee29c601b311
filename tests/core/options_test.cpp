/*
 * Converts the seven option numbers to bar-separated text and back, alone and through a settings
 * store. Parsing does not refuse damaged text: it repairs field by field, taking the default where
 * a number is unreadable or names no list entry. GetOptions hands out the stored text unchecked,
 * while ReadOptions gives the repaired values, so the two can disagree. The service addresses are
 * read from the same store, with a default for each one not set.
 */
#include "core/options.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "tests/core/core_fakes.h"

namespace core {
namespace {

// The order of the arguments is the order of the fields in the text. They share one type, so the
// compiler will not notice two that are swapped.
Options Make(int source, int target, int roman, int dict, int hl, int clip, int cache) {
  return Options{source, target, roman, dict, hl, clip, cache};
}

struct ParseCase {
  const char* name;
  std::u16string text;
  Options expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseOptionsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptionsTest, Reads) {
  EXPECT_EQ(ParseOptions(GetParam().text), GetParam().expected);
}

// The defaults are 11, 15, 1, 1, 9, 1, 1. In "2||0|0|4|0|0" the empty second field becomes 15 and
// its neighbours stay as read. Valid indexes run from 0 to 60 for the source, and from 0 to 58 for
// the target and the service language, so 61 turns into 11 and 59 into 15 or 9. With commas the
// text is one unreadable field, which leaves defaults throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseOptionsTest,
    ::testing::Values(
        ParseCase{"Default", u"11|15|1|1|9|1|1", Options{}},
        ParseCase{"DialogSwitches", u"0|53|-1|-1|15|0|-1", Make(0, 53, -1, -1, 15, 0, -1)},
        ParseCase{"SpacesAroundNumbers", u" 2 | 3|0|0 |4|0|0", Make(2, 3, 0, 0, 4, 0, 0)},
        ParseCase{"ExtraFieldsIgnored", u"1|2|0|0|3|0|0|77|x", Make(1, 2, 0, 0, 3, 0, 0)},
        // Damaged texts keep every readable field and take the default for the rest.
        ParseCase{"Empty", u"", Options{}},
        ParseCase{"TooFewFields", u"2|3", Make(2, 3, 1, 1, 9, 1, 1)},
        ParseCase{"OneFieldNotANumber", u"2|abc|0|0|4|0|0", Make(2, 15, 0, 0, 4, 0, 0)},
        ParseCase{"EmptyField", u"2||0|0|4|0|0", Make(2, 15, 0, 0, 4, 0, 0)},
        ParseCase{"RealNumber", u"2|3.5|0|0|4|0|0", Make(2, 15, 0, 0, 4, 0, 0)},
        ParseCase{"OutOfRange", u"99999999999|3|0|0|4|0|0", Make(11, 3, 0, 0, 4, 0, 0)},
        ParseCase{"WrongSeparator", u"2,3,0,0,4,0,0", Options{}},
        // List indexes that name no entry take their defaults; the switches take any number.
        ParseCase{"LastEntriesOfEachList", u"60|58|0|0|58|0|0", Make(60, 58, 0, 0, 58, 0, 0)},
        ParseCase{"SourcePastItsList", u"61|3|0|0|4|0|0", Make(11, 3, 0, 0, 4, 0, 0)},
        ParseCase{"TargetPastItsList", u"2|59|0|0|4|0|0", Make(2, 15, 0, 0, 4, 0, 0)},
        ParseCase{"ServiceLanguagePastTheTable", u"2|3|0|0|59|0|0", Make(2, 3, 0, 0, 9, 0, 0)},
        ParseCase{"NegativeIndexes", u"-1|-2|0|0|-3|0|0", Make(11, 15, 0, 0, 9, 0, 0)},
        ParseCase{"SwitchesTakeAnyNumber", u"2|3|7|-7|4|5|-5", Make(2, 3, 7, -7, 4, 5, -5)}),
    [](const auto& info) { return info.param.name; });

TEST(OptionsTest, FormatWritesDecimalFieldsJoinedByBars) {
  EXPECT_EQ(FormatOptions(Make(0, 53, -1, -1, 15, 0, -1)), u"0|53|-1|-1|15|0|-1");
  // Ties the default text to the default values of Options: changing one without the other fails
  // here.
  EXPECT_EQ(FormatOptions(Options{}), kDefaultOptionsText);
}

TEST(OptionsTest, FormattedTextReadsBack) {
  // The source and target are the last entries of their lists. Reading back gives the same values
  // only for indexes in range; a source of 61 would return as 11.
  const Options options = Make(60, 58, 0, -1, 0, -1, 0);
  EXPECT_EQ(ParseOptions(FormatOptions(options)), options);
}

class OptionsSettingTest : public ::testing::Test {
 protected:
  testing::FakeSettingsStore store;
};

TEST_F(OptionsSettingTest, NothingStoredGivesDefaultText) {
  EXPECT_EQ(GetOptions(store), u"11|15|1|1|9|1|1");
  EXPECT_EQ(ReadOptions(store), Options{});
}

TEST_F(OptionsSettingTest, SaveWritesSetupOptionsAndGetReturnsItUnchecked) {
  SaveOptions(store, Make(0, 53, -1, -1, 15, 0, -1));
  EXPECT_EQ(store.values[testing::FakeSettingsStore::Key(u"Setup", u"Options")],
            u"0|53|-1|-1|15|0|-1");
  // Bypasses SaveOptions to plant a text it would not write.
  store.SaveSetting(u"Setup", u"Options", u"garbage");
  EXPECT_EQ(GetOptions(store), u"garbage");
  EXPECT_EQ(ReadOptions(store), Options{});
}

TEST_F(OptionsSettingTest, ServiceAddressesDefaultAndFollowTheirSettings) {
  const ServiceAddresses defaults = ReadServiceAddresses(store);
  for (const auto& address :
       {defaults.web_host, defaults.static_host, defaults.player_host, defaults.maker_server})
    EXPECT_TRUE(address.starts_with(u"https://")) << std::string(address.begin(), address.end());
  EXPECT_EQ(defaults.web_host, u"https://translate.google.com");
  EXPECT_EQ(defaults.maker_server, u"https://updates.lingvaro.invalid");
  store.SaveSetting(u"Services", u"TranslateWebHost", u"http://127.0.0.1:4000");
  store.SaveSetting(u"Services", u"MakerServer", u"http://127.0.0.1:4001");
  // Reads anew after the saves; the earlier result is a separate object and still holds the
  // defaults for the last two comparisons.
  const ServiceAddresses local = ReadServiceAddresses(store);
  EXPECT_EQ(local.web_host, u"http://127.0.0.1:4000");
  EXPECT_EQ(local.maker_server, u"http://127.0.0.1:4001");
  EXPECT_EQ(local.static_host, defaults.static_host);
  EXPECT_EQ(local.player_host, defaults.player_host);
}

}  // namespace
}  // namespace core
