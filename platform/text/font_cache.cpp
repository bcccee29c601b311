#include "platform/text/font_cache.h"

#include <map>
#include <tuple>
#include <vector>

#include "platform/base/reset.h"
#include "platform/text/face_substitution.h"
#include "platform/text/font_candidates.h"
#include "platform/text/installed_font.h"
#include "platform/text/symbol_font.h"
#include "platform/text/test_font.h"
#include "platform/text/text_lock.h"

namespace win::detail::text {

namespace {

struct Caches {
  std::vector<std::pair<FontRequest, std::shared_ptr<TextFont>>> fonts;
  std::map<std::tuple<std::string, int, int, int, bool, bool, bool>, std::shared_ptr<FreetypeFace>>
      faces;
};

Caches& TheCaches() {
  static Caches caches;
  static const bool registered = [] {
    RegisterResetHook([] { ClearFontCaches(); });
    return true;
  }();
  (void)registered;
  return caches;
}

constexpr std::size_t kMaxCachedFonts = 256;

std::shared_ptr<TextFont> Create(const FontRequest& request) {
  FaceChoice choice = ChooseFace(request.face_name, request.charset);
  switch (choice.kind) {
    case FaceKind::kTest:
      return CreateTestFont(request);
    case FaceKind::kSymbol:
      return CreateSymbolFont(request);
    case FaceKind::kInstalled:
      break;
  }
  std::unique_ptr<TextFont> font = CreateInstalledFont(request, choice);
  if (!font)
    font = CreateTestFont(request);  // no usable font file at all: boxes beat nothing
  return font;
}

}  // namespace

std::recursive_mutex& TextEngineMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

std::shared_ptr<TextFont> RealiseFont(const FontRequest& request) {
  std::lock_guard lock(TextEngineMutex());
  Caches& caches = TheCaches();
  for (const auto& [cached_request, font] : caches.fonts) {
    if (cached_request == request)
      return font;
  }
  if (caches.fonts.size() >= kMaxCachedFonts)
    caches.fonts.erase(caches.fonts.begin());
  std::shared_ptr<TextFont> font = Create(request);
  caches.fonts.emplace_back(request, font);
  return font;
}

std::shared_ptr<FreetypeFace> OpenSharedFace(const FaceKey& key) {
  std::lock_guard lock(TextEngineMutex());
  auto map_key = std::make_tuple(key.file, key.index, key.em, key.em_x, key.synthetic_bold,
                                 key.synthetic_italic, key.monochrome);
  auto& faces = TheCaches().faces;
  auto it = faces.find(map_key);
  if (it != faces.end())
    return it->second;
  std::shared_ptr<FreetypeFace> face = FreetypeFace::Open(key);
  faces.emplace(std::move(map_key), face);
  return face;
}

void ClearGlyphCaches() {
  std::lock_guard lock(TextEngineMutex());
  for (auto& [key, face] : TheCaches().faces) {
    if (face)
      face->ClearGlyphs();
  }
}

void ClearFontCaches() {
  std::lock_guard lock(TextEngineMutex());
  Caches& caches = TheCaches();
  caches.fonts.clear();
  caches.faces.clear();
  ClearFontCandidates();
}

}  // namespace win::detail::text
