#include "platform/text/font_cache.h"

#include <algorithm>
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
  // Most recently used first.
  std::vector<std::pair<FontRequest, std::shared_ptr<TextFont>>> fonts;
  std::map<std::tuple<std::string, int, int, int, bool, bool, bool>, std::weak_ptr<FreetypeFace>>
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
  auto& fonts = TheCaches().fonts;
  auto hit = std::find_if(fonts.begin(), fonts.end(),
                          [&](const auto& cached) { return cached.first == request; });
  if (hit != fonts.end()) {
    std::rotate(fonts.begin(), hit, hit + 1);
    return fonts.front().second;
  }
  if (fonts.size() >= kMaxRealisedFonts)
    fonts.pop_back();
  std::shared_ptr<TextFont> font = Create(request);
  fonts.emplace(fonts.begin(), request, font);
  return font;
}

std::shared_ptr<FreetypeFace> OpenSharedFace(const FaceKey& key) {
  std::lock_guard lock(TextEngineMutex());
  auto map_key = std::make_tuple(key.file, key.index, key.em, key.em_x, key.synthetic_bold,
                                 key.synthetic_italic, key.monochrome);
  auto& faces = TheCaches().faces;
  if (auto it = faces.find(map_key); it != faces.end()) {
    if (std::shared_ptr<FreetypeFace> face = it->second.lock())
      return face;
  }
  std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<FreetypeFace> face = FreetypeFace::Open(key);
  if (face)
    faces.emplace(std::move(map_key), face);
  return face;
}

std::size_t OpenFaceCount() {
  std::lock_guard lock(TextEngineMutex());
  const auto& faces = TheCaches().faces;
  return static_cast<std::size_t>(std::count_if(
      faces.begin(), faces.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

void ClearGlyphCaches() {
  std::lock_guard lock(TextEngineMutex());
  for (auto& [key, weak_face] : TheCaches().faces) {
    if (std::shared_ptr<FreetypeFace> face = weak_face.lock())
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
