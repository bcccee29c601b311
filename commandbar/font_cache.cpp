/*
 * Keeps one font handle per key: hFont builds the key, finds or appends its entry by a linear
 * search, and creates the font only while that entry has no handle.
 */
#include "commandbar/font_cache.h"

#include <cmath>

#include "commandbar/text_primitives.h"

namespace commandbar {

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
  // The reference lasts only until another entry is appended, because the vector may then move its
  // entries.
  return entries_.emplace_back(Entry{key, {}});
}

win::HFONT cFontCache::hFont(const framework::StdFont& font, int escapement, win::HDC dc) {
  Entry& entry = FindOrAdd(KeyOf(font, escapement));
  if (!entry.handle) {
    win::LOGFONTA description{};
    FontToLogFont(font, dc, description);
    // Set after FontToLogFont, so the turn asked for here replaces whatever that call wrote.
    description.lfEscapement = escapement;
    description.lfOrientation = escapement;
    entry.handle.reset(win::CreateFontIndirectA(&description));
  }
  return entry.handle.get();
}

}  // namespace commandbar
