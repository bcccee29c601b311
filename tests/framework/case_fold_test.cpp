/*
 * Checks comparison without letter case and the mapping back to capitals. EqualsNoCase is tried in
 * both argument orders, and UpperCase is compared with FoldCase over a range of characters so that
 * the two mappings cannot drift apart.
 */
#include "framework/case_fold.h"

#include <gtest/gtest.h>

#include "tests/framework/test_printing.h"

namespace framework {
namespace {

using testing_support::Printable;

struct FoldCase_ {
  const char16_t* a;
  const char16_t* b;
  bool equal;
};

void PrintTo(const FoldCase_& c, std::ostream* os) {
  *os << Printable(c.a) << " " << Printable(c.b);
}

class EqualsNoCaseTest : public testing::TestWithParam<FoldCase_> {};

TEST_P(EqualsNoCaseTest, ComparesWithoutLetterCase) {
  EXPECT_EQ(EqualsNoCase(GetParam().a, GetParam().b), GetParam().equal);
  EXPECT_EQ(EqualsNoCase(GetParam().b, GetParam().a), GetParam().equal);
}

// The pairs [ and {, @ and `, × and ÷ lie 0x20 apart just like capital and small Latin letters, so
// a fold that merely adds 0x20 over a range would wrongly join them. Folding works unit by unit,
// so ß does not equal SS.
INSTANTIATE_TEST_SUITE_P(
    Pairs, EqualsNoCaseTest,
    testing::Values(FoldCase_{u"menuSite0", u"MENUSITE0", true}, FoldCase_{u"", u"", true},
                    FoldCase_{u"a", u"ab", false}, FoldCase_{u"[", u"{", false},
                    FoldCase_{u"@", u"`", false}, FoldCase_{u"ÄÖÜÉ", u"äöüé", true},
                    FoldCase_{u"×", u"÷", false}, FoldCase_{u"ŁĄŹŽ", u"łąźž", true},
                    FoldCase_{u"ΣΩ", u"σω", true}, FoldCase_{u"ПРИВЕТ Ё", u"привет ё", true},
                    FoldCase_{u"İ", u"i", true}, FoldCase_{u"Ÿ", u"ÿ", true},
                    FoldCase_{u"更新", u"更新", true}, FoldCase_{u"ß", u"SS", false}));

TEST(UpperCaseTest, GivesTheCapitalOfEverySmallLetterFoldCaseKnows) {
  for (char16_t c = 1; c < 0x500; ++c) {
    const char16_t small = FoldCase(c);
    // U+0130, the dotted capital I, folds to a plain i, whose capital is I, so the way back cannot
    // lead to it.
    if (small != c && c != 0x130) {
      EXPECT_EQ(UpperCase(small), c) << static_cast<int>(c);
    }
  }
  EXPECT_EQ(UpperCase(u'ß'), u'ß');
  // The final sigma needs its own check: the loop reaches Σ through σ.
  EXPECT_EQ(UpperCase(u'ς'), u'Σ');
  EXPECT_EQ(UpperCase(u'7'), u'7');
  EXPECT_EQ(UpperCase(u'更'), u'更');
}

}  // namespace
}  // namespace framework
