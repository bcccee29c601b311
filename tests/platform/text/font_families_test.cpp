// EnumFontFamiliesExW over the installed fonts (fonts-dejavu-core from tools/setup.sh is relied
// on) and over the families a test puts in their place.
#include "platform/text/font_families.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/reset.h"

namespace win {
namespace {

using ::testing::ElementsAre;

struct Reported {
  std::u16string face;
  BYTE pitch = 0;
  DWORD type = 0;
};

struct Collector {
  std::vector<Reported> seen;
  std::size_t stop_after = 0;  // 0: never stop
};

int Collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto& collector = *reinterpret_cast<Collector*>(data);
  collector.seen.push_back({font->lfFaceName, static_cast<BYTE>(font->lfPitchAndFamily & 3), type});
  return collector.stop_after && collector.seen.size() >= collector.stop_after ? 0 : 1;
}

class FontFamiliesTest : public ::testing::Test {
 protected:
  void SetUp() override { detail::RunResetHooks(); }
  void TearDown() override { detail::RunResetHooks(); }

  static Collector Enumerate(const char16_t* face = u"", std::size_t stop_after = 0) {
    LOGFONTW filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<char16_t>::copy(filter.lfFaceName, face,
                                     std::char_traits<char16_t>::length(face));
    Collector collector;
    collector.stop_after = stop_after;
    EnumFontFamiliesExW(nullptr, &filter, &Collect, reinterpret_cast<LPARAM>(&collector), 0);
    return collector;
  }
  static std::vector<std::u16string> Faces(const Collector& collector) {
    std::vector<std::u16string> faces;
    for (const auto& r : collector.seen)
      faces.push_back(r.face);
    return faces;
  }
};

TEST_F(FontFamiliesTest, InstalledFamiliesComeOnceEachInNameOrderWithTheirPitch) {
  const Collector all = Enumerate();
  const auto faces = Faces(all);
  ASSERT_FALSE(faces.empty());
  auto folded = [](std::u16string s) {
    for (auto& c : s)
      c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return s;
  };
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end(),
                             [&](const auto& a, const auto& b) { return folded(a) < folded(b); }));
  EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end()) << "no family twice";
  auto pitch_of = [&](const char16_t* face) {
    for (const auto& r : all.seen) {
      if (r.face == face)
        return r.pitch;
    }
    return BYTE{0xFF};
  };
  EXPECT_EQ(pitch_of(u"DejaVu Sans"), VARIABLE_PITCH);
  EXPECT_EQ(pitch_of(u"DejaVu Sans Mono"), FIXED_PITCH);
  EXPECT_EQ(all.seen.front().type, TRUETYPE_FONTTYPE);
  EXPECT_EQ(
      std::count_if(faces.begin(), faces.end(), [](const auto& f) { return f.starts_with(u"."); }),
      0)
      << "the system's hidden fonts are left out";
}

TEST_F(FontFamiliesTest, AFaceNameLimitsTheEnumerationAndTheCallbackCanStop) {
  EXPECT_THAT(Faces(Enumerate(u"dejavu sans mono")), ElementsAre(u"DejaVu Sans Mono"));
  EXPECT_TRUE(Enumerate(u"No Such Family").seen.empty());
  EXPECT_EQ(Enumerate(u"", 2).seen.size(), 2u);
  LOGFONTW any{};
  EXPECT_EQ(EnumFontFamiliesExW(nullptr, &any, nullptr, 0, 0), 0) << "no callback";
}

TEST_F(FontFamiliesTest, TestsCanPutTheirOwnFamiliesInPlaceUntilTheReset) {
  testing::SetEnumeratedFontFamilies({{u"Zeta", false}, {u"Alpha Mono", true}});
  const Collector replaced = Enumerate();
  EXPECT_THAT(Faces(replaced), ElementsAre(u"Zeta", u"Alpha Mono"));
  EXPECT_EQ(replaced.seen[1].pitch, FIXED_PITCH);
  detail::RunResetHooks();
  EXPECT_GT(Enumerate().seen.size(), 2u);
}

}  // namespace
}  // namespace win
