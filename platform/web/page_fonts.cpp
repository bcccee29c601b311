/*
 * Turns a style's font request into a GDI font and answers layout's questions about it by id.
 * Create makes the font, measures it once on the shared memory DC and stores it in a new slot; the
 * lookups and TextWidth then reach it through Find. An id that is zero, out of range or deleted
 * yields null, false or a width of 0.
 */
#include "platform/web/page_fonts.h"

#include <algorithm>

#include "platform/system/code_pages.h"
#include "platform/text/text.h"
#include "platform/web/web_address.h"

namespace win::detail::web {

namespace {

constexpr std::size_t kWidthCacheLimit = 20000;  // words remembered per font

}  // namespace

std::u16string FirstFontFamily(std::string_view families) {
  std::string_view first = TrimSpaces(families.substr(0, families.find(',')));
  // The length check keeps a lone quote from counting as its own closing one. For example, 'My
  // Font', serif gives My Font.
  if (first.size() >= 2 && (first.front() == '"' || first.front() == '\'') &&
      first.back() == first.front())
    first = TrimSpaces(first.substr(1, first.size() - 2));
  return MultiByteToWide(first, CP_UTF8);
}

PageFonts::PageFonts() = default;

PageFonts::FontId PageFonts::Create(const FontRequest& request, PageFontMetrics& metrics) {
  LOGFONTW logfont;
  // A negative height asks GDI for the em size, as CSS does, rather than the cell height.
  logfont.lfHeight = -std::clamp(request.size, 1, 2000);
  logfont.lfWeight = std::clamp(request.weight, 100, 900);
  logfont.lfItalic = request.italic ? 1 : 0;
  logfont.lfUnderline = request.underline ? 1 : 0;
  logfont.lfStrikeOut = request.strike_out ? 1 : 0;
  logfont.lfCharSet = DEFAULT_CHARSET;
  logfont.lfQuality = DEFAULT_QUALITY;
  const std::u16string face = FirstFontFamily(request.families);
  std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
              logfont.lfFaceName);

  auto entry = std::make_unique<Entry>();
  entry->handle = OwnedGdiObject<HFONT>(CreateFontIndirectW(&logfont));
  entry->overline = request.overline;
  TEXTMETRICW tm{};
  const HGDIOBJ old = SelectObject(dc_.Get(), entry->handle.Get());
  GetTextMetricsW(dc_.Get(), &tm);
  // The font must not stay selected in the DC, since GDI cannot delete a selected font.
  SelectObject(dc_.Get(), old);
  entry->metrics.height = tm.tmHeight;
  entry->metrics.ascent = tm.tmAscent;
  entry->metrics.descent = tm.tmDescent;
  // Estimated as 55% of the ascent: 16 gives 176 / 20 = 8.
  entry->metrics.x_height = std::max<int>(1, tm.tmAscent * 11 / 20);
  metrics = entry->metrics;
  entries_.push_back(std::move(entry));
  // The size after the push is the slot's index plus one, so the first font is 1.
  return entries_.size();
}

// The emptied slot stays, so later ids keep their meaning and none is reused.
void PageFonts::Delete(FontId font) {
  if (font >= 1 && font <= entries_.size())
    entries_[font - 1].reset();
}

PageFonts::Entry* PageFonts::Find(FontId font) const {
  return font >= 1 && font <= entries_.size() ? entries_[font - 1].get() : nullptr;
}

HFONT PageFonts::Handle(FontId font) const {
  const Entry* entry = Find(font);
  return entry ? entry->handle.Get() : nullptr;
}

const PageFontMetrics* PageFonts::Metrics(FontId font) const {
  const Entry* entry = Find(font);
  return entry ? &entry->metrics : nullptr;
}

bool PageFonts::Overline(FontId font) const {
  const Entry* entry = Find(font);
  return entry && entry->overline;
}

int PageFonts::TextWidth(std::string_view text, FontId font) {
  Entry* entry = Find(font);
  if (!entry || text.empty())
    return 0;
  std::string key(text);
  if (const auto it = entry->widths.find(key); it != entry->widths.end())
    return it->second;
  const std::u16string wide = MultiByteToWide(text, CP_UTF8);
  SIZE size{};
  const HGDIOBJ old = SelectObject(dc_.Get(), entry->handle.Get());
  GetTextExtentPoint32W(dc_.Get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc_.Get(), old);
  // A full cache is dropped whole, then refills from this text on.
  if (entry->widths.size() >= kWidthCacheLimit)
    entry->widths.clear();
  entry->widths.emplace(std::move(key), size.cx);
  return size.cx;
}

}  // namespace win::detail::web
