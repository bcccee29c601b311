#include "platform/text/font_families.h"
#include "platform/text/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/reset.h"
#include "platform/text/utf16.h"

namespace win {

namespace detail::text {
void KeepSanitizerSuppressions();
}  // namespace detail::text

namespace {

using testing::FontFamily;

struct FamiliesState {
  std::mutex mutex;
  std::optional<std::vector<FontFamily>> replaced;

  FamiliesState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      replaced.reset();
    });
  }
};

FamiliesState& State() {
  static FamiliesState state;
  return state;
}

std::u16string Folded(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out) {
    if (unit >= u'A' && unit <= u'Z')
      unit = static_cast<char16_t>(unit + (u'a' - u'A'));
  }
  return out;
}

// The families of fontconfig's scalable fonts, by folded name; a family with any proportional
// face counts as proportional. Names beginning with '.' are the system's hidden fonts.
std::vector<FontFamily> InstalledFamilies() {
  detail::text::KeepSanitizerSuppressions();
  detail::text::WaitForFontPreparation();
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::map<std::u16string, FontFamily> by_name;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family ||
        family[0] == '.')
      continue;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
    const std::u16string name = detail::text::Utf8ToUtf16(reinterpret_cast<const char*>(family));
    auto [entry, added] = by_name.try_emplace(Folded(name), FontFamily{name, true});
    entry->second.fixed_pitch = entry->second.fixed_pitch && spacing >= FC_MONO;
  }
  if (set)
    FcFontSetDestroy(set);
  std::vector<FontFamily> families;
  for (auto& [key, family] : by_name)
    families.push_back(std::move(family));
  return families;
}

std::vector<FontFamily> Families() {
  {
    std::lock_guard lock(State().mutex);
    if (State().replaced)
      return *State().replaced;
  }
  return InstalledFamilies();
}

ENUMLOGFONTEXW Describe(const FontFamily& family) {
  ENUMLOGFONTEXW out;
  LOGFONTW& font = out.elfLogFont;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = family.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH;
  const std::size_t length = std::min<std::size_t>(family.name.size(), LF_FACESIZE - 1);
  std::copy_n(family.name.begin(), length, font.lfFaceName);
  return out;
}

}  // namespace

int EnumFontFamiliesExW(HDC, const LOGFONTW* logfont, FONTENUMPROCW proc, LPARAM lparam, DWORD) {
  if (!proc)
    return 0;
  const std::u16string wanted =
      logfont ? Folded(std::u16string(
                    logfont->lfFaceName,
                    std::find(logfont->lfFaceName, logfont->lfFaceName + LF_FACESIZE, u'\0')))
              : std::u16string();
  int last = 1;
  for (const FontFamily& family : Families()) {
    if (!wanted.empty() && Folded(family.name) != wanted)
      continue;
    const ENUMLOGFONTEXW described = Describe(family);
    TEXTMETRICW metrics;
    metrics.tmWeight = FW_NORMAL;
    // The bit is set for proportional fonts, as the name of the constant does not say.
    metrics.tmPitchAndFamily = (family.fixed_pitch ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE;
    last = proc(&described.elfLogFont, &metrics, TRUETYPE_FONTTYPE, lparam);
    if (last == 0)
      break;
  }
  return last;
}

namespace testing {

void SetEnumeratedFontFamilies(std::vector<FontFamily> families) {
  std::lock_guard lock(State().mutex);
  State().replaced = std::move(families);
}

}  // namespace testing

}  // namespace win
