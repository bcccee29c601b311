#include "commandbar/font_cache.h"

#include <cmath>

#include "commandbar/text_primitives.h"

namespace commandbar {

cFontCache::~cFontCache() {
  for (const Entry& entry : entries_) {
    if (entry.handle != nullptr)
      win::DeleteObject(entry.handle);
  }
}

cFontCache::Key cFontCache::KeyOf(const framework::StdFont& font, int escapement) {
  // Sizes are kept to four decimals, so they compare exactly as whole ten-thousandths.
  return Key{font.Name(),          static_cast<std::int64_t>(std::llround(font.Size() * 10000.0)),
             escapement,           font.Bold(),
             font.Italic(),        font.Underline(),
             font.Strikethrough(), font.Charset(),
             FontQuality()};
}

cFontCache::Entry& cFontCache::FindOrAdd(const Key& key) {
  for (Entry& entry : entries_) {
    if (entry.key == key)
      return entry;
  }
  return entries_.emplace_back(Entry{key, nullptr});
}

win::HFONT cFontCache::hFont(const framework::StdFont& font, int escapement, win::HDC dc) {
  Entry& entry = FindOrAdd(KeyOf(font, escapement));
  if (entry.handle == nullptr) {
    win::LOGFONTA description{};
    FontToLogFont(font, dc, description);
    description.lfEscapement = escapement;
    description.lfOrientation = escapement;
    entry.handle = win::CreateFontIndirectA(&description);
  }
  return entry.handle;
}

}  // namespace commandbar
