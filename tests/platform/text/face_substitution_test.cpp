// Face-name substitution and the reserved face names.
#include <gtest/gtest.h>

#include "platform/text/face_substitution.h"
#include "platform/text/font_names.h"

namespace win::detail::text {
namespace {

struct SubstitutionCase {
  const char* name;
  std::u16string face;
  std::uint8_t charset;
  FaceKind kind;
  std::vector<std::string> families;
  std::string language;
};

void PrintTo(const SubstitutionCase& c, std::ostream* os) {
  *os << c.name;
}

class FaceSubstitution : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(FaceSubstitution, ChoosesAnInstalledStandIn) {
  const SubstitutionCase& c = GetParam();
  FaceChoice choice = ChooseFace(c.face, c.charset);
  EXPECT_EQ(choice.kind, c.kind);
  EXPECT_EQ(choice.families, c.families);
  EXPECT_EQ(choice.language, c.language);
}

using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceSubstitution,
    ::testing::Values(
        SubstitutionCase{"Tahoma", u"Tahoma", 0, FaceKind::kInstalled, V{"sans-serif"}, ""},
        SubstitutionCase{"CaseIgnored", u"tAHOMA", 0, FaceKind::kInstalled, V{"sans-serif"}, ""},
        SubstitutionCase{"MsSansSerif", u"MS Sans Serif", 0, FaceKind::kInstalled, V{"sans-serif"},
                         ""},
        SubstitutionCase{"Courier", u"Courier New", 0, FaceKind::kInstalled, V{"monospace"}, ""},
        SubstitutionCase{"SimSunIsSimplifiedChinese", u"SimSun", 0, FaceKind::kInstalled,
                         V{"sans-serif"}, "zh-cn"},
        SubstitutionCase{"SongInChinese", u"\u5B8B\u4F53", 0, FaceKind::kInstalled, V{"sans-serif"},
                         "zh-cn"},
        SubstitutionCase{"MingLiUIsTraditionalChinese", u"MingLiU", 0, FaceKind::kInstalled,
                         V{"sans-serif"}, "zh-tw"},
        SubstitutionCase{"ThaiFace", u"Angsana New", 0, FaceKind::kInstalled, V{"sans-serif"},
                         "th"},
        SubstitutionCase{"CharsetGivesTheLanguage", u"Tahoma", 222, FaceKind::kInstalled,
                         V{"sans-serif"}, "th"},
        SubstitutionCase{"FaceLanguageWinsOverCharset", u"SimSun", 222, FaceKind::kInstalled,
                         V{"sans-serif"}, "zh-cn"},
        SubstitutionCase{"UnknownFaceAskedByName", u"DejaVu Serif", 0, FaceKind::kInstalled,
                         V{"DejaVu Serif", "sans-serif"}, ""},
        SubstitutionCase{"EmptyFace", u"", 134, FaceKind::kInstalled, V{"sans-serif"}, "zh-cn"},
        SubstitutionCase{"SymbolFont", u"Marlett", 2, FaceKind::kSymbol, V{}, ""},
        SubstitutionCase{"TestFont", kTestFontFaceName, 0, FaceKind::kTest, V{}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::text
