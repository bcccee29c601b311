// The interface texts of the six languages as data: every row in every language, the texts that
// must stay as they are, blanks, access keys, and each translation really in its language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "tests/framework/test_printing.h"
#include "tests/resources/program_string_tables.h"
#include "tools/resource_packer/pack.h"
#include "tools/resource_packer/pack_error.h"

namespace resources_test {
namespace {

using framework::testing_support::Printable;

// The value is the thousands part of the identifiers in that language's table: Thai is 4, so its
// row 12 is 4012. The order also fixes the columns of LanguageNameRow, so a value cannot be
// changed on its own.
enum Language {
  kEnglish = 1,
  kChineseSimplified,
  kChineseTraditional,
  kThai,
  kSpanish,
  kSlovak,
};
// The order here only sets the order in which tests run; nothing indexes this array by a Language
// value.
constexpr Language kLanguages[] = {kEnglish, kThai,  kChineseSimplified, kChineseTraditional,
                                   kSpanish, kSlovak};

// The names double as suffixes of parameterized tests, where GoogleTest accepts only letters,
// digits and underscores; hence no blanks or brackets.
const char* LanguageName(Language language) {
  switch (language) {
    case kEnglish:
      return "English";
    case kChineseSimplified:
      return "ChineseSimplified";
    case kChineseTraditional:
      return "ChineseTraditional";
    case kThai:
      return "Thai";
    case kSpanish:
      return "Spanish";
    case kSlovak:
      return "Slovak";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "?";
}

// n of every row of a language: 1 to 129 without 97 and 98.
std::set<int> Rows() {
  std::set<int> rows;
  for (int n = 1; n <= 129; ++n) {
    if (n != 97 && n != 98)
      rows.insert(n);
  }
  return rows;
}

// The tables are read and parsed on first use and then shared by the tests of this run, which look
// up texts hundreds of times.
const std::map<std::uint32_t, std::u16string>& Texts() {
  static const auto texts = ProgramTexts(kTestContactEmail);
  return texts;
}

// Language times 1000 plus row is the identifier: language 3, row 53 gives 3053. A missing row
// yields a marker text instead of an exception, so a comparison with a real text fails readably
// and the loop goes on to the remaining rows.
std::u16string Text(int language, int n) {
  const auto found = Texts().find(static_cast<std::uint32_t>(language * 1000 + n));
  return found == Texts().end() ? u"<missing>" : found->second;
}

std::u16string ContactEmail() {
  // Copying char by char into char16_t is a correct conversion only because the address is plain
  // ASCII.
  const std::string_view address = kTestContactEmail;
  return std::u16string(address.begin(), address.end());
}

TEST(UiStringTablesTest, OneTablePerLanguageHoldingEveryRow) {
  const auto tables = ReadProgramStringTables(kTestContactEmail);
  std::set<int> languages;
  for (const ProgramStringTable& table : tables) {
    // front() below needs an entry, so an empty table ends the test here.
    ASSERT_FALSE(table.entries.empty()) << table.file;
    // The first entry decides which language the table is for: 5001 / 1000 is 5. The other entries
    // then have to agree with it.
    const int language = static_cast<int>(table.entries.front().id / 1000);
    std::set<int> rows;
    for (const auto& entry : table.entries) {
      EXPECT_EQ(static_cast<int>(entry.id / 1000), language) << table.file << " " << entry.id;
      rows.insert(static_cast<int>(entry.id % 1000));
    }
    // Comparing whole sets catches a row left out as well as a row outside the expected range,
    // such as 97.
    EXPECT_EQ(rows, Rows()) << table.file;
    EXPECT_TRUE(languages.insert(language).second) << table.file << " repeats a language";
  }
  EXPECT_EQ(languages, (std::set<int>{1, 2, 3, 4, 5, 6}));
  // Six languages with 127 rows each (129 less the two gaps) make 762. The map holds an identifier
  // once, so one shared by two tables would lower the count.
  EXPECT_EQ(Texts().size(), 762u);
}

TEST(UiStringTablesTest, NoEmptyTextAndBlanksOnlyWhereTheyArePartOfTheText) {
  // The only texts that may end in a blank; in these it belongs to the text and has to stay.
  const std::set<std::uint32_t> endsWithBlank = {1016, 4012, 5118};
  for (const auto& [id, text] : Texts()) {
    SCOPED_TRACE(id);
    // front() and back() below are undefined on an empty string, so the test must stop here.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), u' ');
    EXPECT_FALSE(text.ends_with(u"  "));
    // Comparing the two conditions works both ways: a listed text that lost its blank fails just
    // as an unlisted one that gained one.
    EXPECT_EQ(text.back() == u' ', endsWithBlank.contains(id)) << Printable(text);
    // Characters below 0x20 are control characters, so a tab or a line break inside a text fails
    // too.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20; }));
  }
}

struct ExactText {
  int id;
  const char16_t* text;
};

// GoogleTest finds this overload through the argument's namespace and shows the identifier in
// failure messages instead of the bytes of the struct.
void PrintTo(const ExactText& c, std::ostream* os) {
  *os << c.id;
}

class ExactTextTest : public testing::TestWithParam<ExactText> {};

TEST_P(ExactTextTest, StandsAsWritten) {
  // at() throws for an identifier that no table has, which fails this case alone; the other cases
  // still run.
  EXPECT_EQ(Printable(Texts().at(GetParam().id)), Printable(GetParam().text));
}

// Texts that other windows and peers rely on word for word: the English system texts with their
// own spelling, and the fixed texts of the other languages.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExactTextTest,
    testing::Values(ExactText{1001, u"&File"}, ExactText{1016, u"Google Translate Home "},
                    ExactText{1017, u"Lingvaro"}, ExactText{1025, u"&Translate"},
                    ExactText{1035, u"Automatic Cahing 3 Translation"},
                    ExactText{1099, u"Detect language"}, ExactText{1100, u"Notice"},
                    ExactText{1118, u"A new version was found, update now?"},
                    ExactText{1126, u"&Cool Website"}, ExactText{2001, u"文件(&F)"},
                    ExactText{2053, u"英语"}, ExactText{2126, u"酷站推荐(&B)"},
                    ExactText{3053, u"英文"}, ExactText{4012, u"ช่วยเหลือ(&H) "},
                    ExactText{4025, u"แปล(&T)"}, ExactText{5001, u"Archivo"},
                    ExactText{5118, u"Una nueva versión fue encontrado actualizar ahora "},
                    ExactText{5126, u"&Buen sitio"}, ExactText{6025, u"P&reložiť"},
                    ExactText{6126, u"S&kvelé webstránky"}),
    [](const testing::TestParamInfo<ExactText>& info) {
      // Suffixes have to be unique within the suite, so an identifier may be listed only once
      // above; 1016 becomes "Id1016".
      return "Id" + std::to_string(info.param.id);
    });

// Language names at both ends and at the interface languages' own places: a name left out or
// given twice shifts every later one and shows up here.
struct LanguageNameRow {
  int n;
  // In the order of the Language values, starting at 0: names[3] is the Thai name, since kThai is
  // 4.
  const char16_t* names[6];
};

void PrintTo(const LanguageNameRow& c, std::ostream* os) {
  *os << c.n;
}

class LanguageNameTest : public testing::TestWithParam<LanguageNameRow> {};

TEST_P(LanguageNameTest, InListOrderInEveryLanguage) {
  // EXPECT rather than ASSERT lets the loop finish, so a shifted list shows in each language it
  // affects.
  for (int language = 1; language <= 6; ++language) {
    EXPECT_EQ(Printable(Text(language, GetParam().n)), Printable(GetParam().names[language - 1]))
        << LanguageName(static_cast<Language>(language));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LanguageNameTest,
    testing::Values(
        LanguageNameRow{38,
                        {u"Afrikaans", u"南非荷兰语", u"南非荷蘭文", u"แอฟริกานส์", u"Afrikáans",
                         u"Afrikánčina"}},
        LanguageNameRow{47,
                        {u"Chinese (Simplified)", u"中文（简体）", u"中文（簡體）", u"จีน (ตัวย่อ)",
                         u"Chino (simplificado)", u"Čínština (zjednodušená)"}},
        LanguageNameRow{48,
                        {u"Chinese (Traditional)", u"中文（繁体）", u"中文（繁體）", u"จีน (ตัวเต็ม)",
                         u"Chino (tradicional)", u"Čínština (tradičná)"}},
        LanguageNameRow{53, {u"English", u"英语", u"英文", u"อังกฤษ", u"Inglés", u"Angličtina"}},
        LanguageNameRow{
            85, {u"Slovak", u"斯洛伐克语", u"斯洛伐克文", u"สโลวัก", u"Eslovaco", u"Slovenčina"}},
        LanguageNameRow{
            87, {u"Spanish", u"西班牙语", u"西班牙文", u"สเปน", u"Español", u"Španielčina"}},
        LanguageNameRow{90, {u"Thai", u"泰语", u"泰文", u"ไทย", u"Tailandés", u"Thajčina"}},
        LanguageNameRow{96, {u"Yiddish", u"意第绪语", u"意第緒文", u"ยิดดิช", u"Yidis", u"Jidiš"}}),
    [](const testing::TestParamInfo<LanguageNameRow>& info) {
      return "Row" + std::to_string(info.param.n);
    });

// These rows hold proper names, which are not translated; the same three rows are exempt in
// ScriptTest and listed as equal to English in LatinTranslationTest.
TEST(UiStringTablesTest, StyleAndProgramNamesAreTheSameInEveryLanguage) {
  for (Language language : kLanguages) {
    SCOPED_TRACE(LanguageName(language));
    EXPECT_EQ(Text(language, 11), u"Office XP");
    EXPECT_EQ(Text(language, 114), u"Office 2003");
    EXPECT_EQ(Text(language, 17), u"Lingvaro");
  }
}

TEST(UiStringTablesTest, NoticeAndContactLinesInEveryLanguage) {
  for (Language language : kLanguages) {
    SCOPED_TRACE(LanguageName(language));
    const std::u16string notice = Text(language, 106);
    EXPECT_NE(notice.find(u"© 2026"), std::u16string::npos) << Printable(notice);
    EXPECT_NE(notice.find(u"Lingvaro"), std::u16string::npos) << Printable(notice);
    const std::u16string contact = Text(language, 107);
    const std::size_t at = contact.find(ContactEmail());
    // The position is used in arithmetic below, so npos must end the test first.
    ASSERT_NE(at, std::u16string::npos) << Printable(contact);
    // Start plus length equals the length of the line only if nothing follows the address, not
    // even a full stop or a blank.
    EXPECT_EQ(at + ContactEmail().size(), contact.size()) << "the address ends the line";
    EXPECT_GT(at, 0u) << "a label comes first";
  }
}

// Leaving the build value out must stop the packing with an error that names it, rather than pack
// a text with a gap. FAIL is reached only if Pack returns; an exception of another type escapes
// the catch and fails the test as well.
TEST(UiStringTablesTest, PackingNeedsTheContactAddress) {
  try {
    resource_packer::Pack(ProgramManifest());
    FAIL() << "packed without the contact address";
  } catch (const resource_packer::PackError& error) {
    EXPECT_NE(std::string(error.what()).find("unknown build value \"CONTACT_EMAIL\""),
              std::string::npos)
        << error.what();
  }
  // The same manifest packs once the value is supplied, so the missing value was the only obstacle
  // above.
  EXPECT_NO_THROW(resource_packer::Pack(ProgramManifest(), {{"CONTACT_EMAIL", kTestContactEmail}}));
}

// ---------------------------------------------------------------------------------------------
// Access keys.

bool IsLetter(char16_t c) {
  // Everything from U+00C0 upwards counts as a letter. That takes in the accented Latin letters of
  // Spanish and Slovak without a table of them, but it is a coarse test and does not tell scripts
  // apart.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0;
}

std::size_t CountOf(const std::u16string& text, char16_t c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// The letter after the "&", in upper case; 0 without one.
char16_t AccessKey(const std::u16string& text) {
  const std::size_t at = text.find(u'&');
  // A "&" at the very end has no letter to mark and counts as no key.
  if (at == std::u16string::npos || at + 1 >= text.size())
    return 0;
  const char16_t c = text[at + 1];
  // Only a to z are folded, so "P&reložiť" gives R and would clash with a "&R" elsewhere; an
  // accented letter is returned unchanged.
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// English is the reference for which rows carry a key; the other languages except Spanish are held
// to the same rows.
bool EnglishHasKey(int n) {
  return Text(kEnglish, n).find(u'&') != std::u16string::npos;
}

class AccessKeyTest : public testing::TestWithParam<Language> {};

TEST_P(AccessKeyTest, KeysWhereTheLanguageMarksThem) {
  const Language language = GetParam();
  for (int n : Rows()) {
    const std::u16string text = Text(language, n);
    SCOPED_TRACE(testing::Message() << n << " " << Printable(text));
    bool wanted = EnglishHasKey(n);
    // Spanish marks a key in row 126 alone, whatever English does.
    if (language == kSpanish)
      wanted = n == 126;
    if (!wanted) {
      // A stray "&" in a row that should have no key is an error too, not only a missing one.
      EXPECT_EQ(CountOf(text, u'&'), 0u);
      continue;
    }
    // Exactly one "&" is asked for, so the position found next is the only candidate; the two
    // ASSERTs also keep text[at + 1] inside the string.
    ASSERT_EQ(CountOf(text, u'&'), 1u);
    const std::size_t at = text.find(u'&');
    ASSERT_LT(at + 1, text.size());
    EXPECT_TRUE(IsLetter(text[at + 1]));
    switch (language) {
      case kChineseSimplified:
      case kChineseTraditional:
      case kThai: {
        // The key letter in brackets after the text: "文件(&F)".
        std::u16string_view trimmed = text;
        // Thai row 12 ends in a blank after the bracket, "ช่วยเหลือ(&H) ", so blanks go before the
        // tail is cut off. The view only shortens; text itself is unchanged and must outlive it.
        while (trimmed.ends_with(u' '))
          trimmed.remove_suffix(1);
        // Four characters for the bracketed key and at least one of text before it, which the last
        // check of this case reads.
        ASSERT_GE(trimmed.size(), 5u);
        // For "文件(&F)", six characters long, the tail starts at index 2 and is "(&F)", so tail[2]
        // is the F. The key must be a capital from A to Z.
        const std::u16string_view tail = trimmed.substr(trimmed.size() - 4);
        EXPECT_TRUE(tail.starts_with(u"(&") && tail.ends_with(u")") && tail[2] >= u'A' &&
                    tail[2] <= u'Z');
        // The bracket follows the text directly: in the example this looks at index 1, the 件.
        EXPECT_NE(trimmed[trimmed.size() - 5], u' ');
        break;
      }
      case kSlovak:
        // Inside the word: "P&reložiť".
        ASSERT_GT(at, 0u);
        // A letter must stand on the left as well, so "P&reložiť" passes while a key on the first
        // letter of a word does not.
        EXPECT_TRUE(IsLetter(text[at - 1]));
        break;
      // The place of the key is free in these two: "&Buen sitio" marks its first letter, and a
      // mark inside a word would pass as well.
      case kEnglish:
      case kSpanish:
        break;
    }
  }
}

TEST_P(AccessKeyTest, MenuBarTitlesHaveDifferentKeys) {
  std::set<char16_t> keys;
  // Only titles shown side by side compete for a key, so just these four rows are compared, within
  // one language at a time.
  for (int n : {1, 6, 12, 126}) {
    const char16_t key = AccessKey(Text(GetParam(), n));
    // Several titles may lack a key, so 0 must not enter the set, where the second one would look
    // like a repeat.
    if (key != 0) {
      EXPECT_TRUE(keys.insert(key).second) << n << " repeats the key " << static_cast<char>(key);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessKeyTest, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Language>& info) {
                           return std::string(LanguageName(info.param));
                         });

// ---------------------------------------------------------------------------------------------
// Translations in their own script and words.

struct ScriptCase {
  Language language;
  char16_t first;  // the script's range of characters
  char16_t last;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << LanguageName(c.language);
}

// The text with the names that stay in Latin letters taken out, and the access key.
std::u16string WithoutNames(std::u16string text) {
  // The contact address is on the list because its Latin letters would otherwise fail row 107 in
  // each of the non-Latin scripts.
  const std::u16string names[] = {u"Google Translate", u"Lingvaro", u"Office XP", u"Office 2003",
                                  u"Windows",          u"F11",      u"URL",       ContactEmail()};
  for (const std::u16string& name : names) {
    // The search starts again from the front after each removal and ends at npos, so a name that
    // occurs twice in a text is removed twice.
    for (std::size_t at; (at = text.find(name)) != std::u16string::npos;)
      text.erase(at, name.size());
  }
  // Four characters, "(&F)", go as a whole, so the Latin key letter does not count against the
  // text.
  const std::size_t key = text.find(u"(&");
  if (key != std::u16string::npos)
    text.erase(key, 4);
  return text;
}

class ScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, EveryTextInTheLanguagesScript) {
  // Nothing is left of these rows once the names are removed, so they cannot be asked for a
  // character of the script.
  const std::set<int> onlyNames = {11, 17, 114};
  const char16_t first = GetParam().first;
  const char16_t last = GetParam().last;
  for (int n : Rows()) {
    const std::u16string text = Text(GetParam().language, n);
    const std::u16string rest = WithoutNames(text);
    SCOPED_TRACE(testing::Message() << n << " " << Printable(text));
    // Only unaccented Latin letters are refused; digits, blanks and punctuation may stay beside
    // the script's own characters.
    EXPECT_TRUE(std::none_of(rest.begin(), rest.end(), [](char16_t c) {
      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    })) << "Latin letters left";
    if (!onlyNames.contains(n)) {
      // One character in the range is enough. Together with the check above this catches a row
      // left in English, and a row reduced to punctuation.
      EXPECT_TRUE(std::any_of(rest.begin(), rest.end(), [&](char16_t c) {
        return c >= first && c <= last;
      })) << "no character of the script";
    }
  }
}

// Both Chinese cases use the same block of ideographs, so this suite cannot tell simplified from
// traditional; the pairs of forms below do that.
INSTANTIATE_TEST_SUITE_P(Languages, ScriptTest,
                         testing::Values(ScriptCase{kChineseSimplified, 0x4E00, 0x9FFF},
                                         ScriptCase{kChineseTraditional, 0x4E00, 0x9FFF},
                                         ScriptCase{kThai, 0x0E00, 0x0E7F}),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                           return std::string(LanguageName(info.param.language));
                         });

// Characters written differently in the two Chinese scripts, each pair (simplified,
// traditional) common in interface texts: neither block may borrow the other's form.
constexpr std::u16string_view kSimplifiedForms =
    u"语译设选项关开动显时运欢网页连线载说统简体复贴罗亚兰尔马乌荐认发现为软务权归联邮确闭检测败结";
// Pairs stand at the same index, 语 with 語 and 译 with 譯, so a character is added to or removed from
// both strings together.
constexpr std::u16string_view kTraditionalForms =
    u"語譯設選項關開動顯時運歡網頁連線載說統簡體複貼羅亞蘭爾馬烏薦認發現為軟務權歸聯郵確閉檢測敗結";

TEST(ChineseScriptsTest, EachBlockUsesItsOwnCharacterForms) {
  // Unequal lengths mean that one half of a pair is missing.
  ASSERT_EQ(kSimplifiedForms.size(), kTraditionalForms.size());
  for (int n : Rows()) {
    const std::u16string simplified = Text(kChineseSimplified, n);
    const std::u16string traditional = Text(kChineseTraditional, n);
    // find_first_of looks for any single character of the set, so one traditional form anywhere in
    // the text fails the row.
    EXPECT_EQ(simplified.find_first_of(kTraditionalForms), std::u16string::npos)
        << n << " " << Printable(simplified);
    EXPECT_EQ(traditional.find_first_of(kSimplifiedForms), std::u16string::npos)
        << n << " " << Printable(traditional);
  }
}

struct LatinCase {
  Language language;
  std::set<int> sameAsEnglish;  // rows whose word is the same in English
};

void PrintTo(const LatinCase& c, std::ostream* os) {
  *os << LanguageName(c.language);
}

class LatinTranslationTest : public testing::TestWithParam<LatinCase> {};

TEST_P(LatinTranslationTest, OnlyNamesAndSharedWordsReadAsInEnglish) {
  for (int n : Rows()) {
    // Whole texts are compared, "&" included, so a word that differs from English only in its
    // access key counts as different.
    const bool same = Text(GetParam().language, n) == Text(kEnglish, n);
    // Holds in both directions: an unlisted row equal to English looks untranslated, and a listed
    // row that no longer matches means the list is out of date.
    EXPECT_EQ(same, GetParam().sameAsEnglish.contains(n))
        << n << " " << Printable(Text(kEnglish, n));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LatinTranslationTest,
    testing::Values(LatinCase{kSpanish, {11, 17, 114, 55, 64, 93}},  // Filipino, Hindi, Urdu
                    LatinCase{kSlovak, {11, 17, 114, 36}}),          // OK
    [](const testing::TestParamInfo<LatinCase>& info) {
      return std::string(LanguageName(info.param.language));
    });

}  // namespace
}  // namespace resources_test
