#include "platform/text/font_candidates.h"
#include "platform/text/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>

namespace win::detail::text {

void KeepSanitizerSuppressions();

namespace {

class FontconfigCandidates : public FontCandidates {
 public:
  ~FontconfigCandidates() override {
    for (FcCharSet* set : charsets_)
      FcCharSetDestroy(set);
  }
  std::size_t Count() const override { return fonts_.size(); }
  const FontCandidate& At(std::size_t i) const override { return fonts_[i]; }
  bool Covers(std::size_t i, char32_t cp) const override {
    return charsets_[i] && FcCharSetHasChar(charsets_[i], cp);
  }
  void Add(FontCandidate font, FcCharSet* charset) {
    fonts_.push_back(std::move(font));
    charsets_.push_back(charset ? FcCharSetCopy(charset) : nullptr);
  }

 private:
  std::vector<FontCandidate> fonts_;
  std::vector<FcCharSet*> charsets_;
};

using Key = std::tuple<std::vector<std::string>, std::string, int, bool>;

std::map<Key, std::shared_ptr<const FontCandidates>>& Cache() {
  static std::map<Key, std::shared_ptr<const FontCandidates>> cache;
  return cache;
}

FcPattern* BuildPattern(const FaceChoice& choice, int weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  for (const std::string& family : choice.families) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (!choice.language.empty()) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(choice.language.c_str()));
  }
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::shared_ptr<const FontCandidates> Sort(const FaceChoice& choice, int weight, bool italic) {
  KeepSanitizerSuppressions();
  WaitForFontPreparation();
  FcInit();
  FcPattern* pattern = BuildPattern(choice, weight, italic);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  if (!set)
    return nullptr;
  auto candidates = std::make_shared<FontconfigCandidates>();
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    FontCandidate c;
    c.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
      c.family = reinterpret_cast<const char*>(family);
    }
    int face_weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &face_weight);
    c.bold = face_weight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    c.italic = slant != FC_SLANT_ROMAN;
    FcCharSet* charset = nullptr;
    FcPatternGetCharSet(font, FC_CHARSET, 0, &charset);
    candidates->Add(std::move(c), charset);
  }
  FcFontSetDestroy(set);
  if (candidates->Count() == 0)
    return nullptr;
  return candidates;
}

}  // namespace

std::shared_ptr<const FontCandidates> FindFontCandidates(const FaceChoice& choice, int weight,
                                                         bool italic) {
  Key key{choice.families, choice.language, weight, italic};
  auto it = Cache().find(key);
  if (it != Cache().end())
    return it->second;
  auto candidates = Sort(choice, weight, italic);
  Cache().emplace(std::move(key), candidates);
  return candidates;
}

void ClearFontCandidates() {
  Cache().clear();
}

}  // namespace win::detail::text
