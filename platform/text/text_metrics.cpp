// GetTextExtentPoint32W, GetTextMetricsW, GetTextFaceW, GetCharWidth32W.
#include <algorithm>
#include <mutex>

#include "platform/text/dc_text.h"
#include "platform/text/face_substitution.h"
#include "platform/text/shaped_line.h"
#include "platform/text/text.h"
#include "platform/text/text_lock.h"

namespace win {

// Measures the text by shaping it as a whole, in the reading order the DC asks for, so the width
// is that of the line ExtTextOutW would draw without dx or ETO_RTLREADING. The height comes from
// the font, so an empty string still gives a full line height with its width.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  // Null text is accepted when count is 0. The view below is then built on an empty literal,
  // because a string view must not be read through a null pointer.
  if (!size || count < 0 || (!text && count != 0))
    return FALSE;
  std::shared_ptr<detail::DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return FALSE;
  std::lock_guard lock(detail::text::TextEngineMutex());
  std::shared_ptr<detail::text::TextFont> font = detail::text::FontOfDC(*dc);
  bool rtl = dc->state.text_align & TA_RTLREADING;
  detail::text::ShapedLine line =
      detail::text::ShapeLine(*font, std::u16string_view(text ? text : u"", count), rtl);
  size->cx = line.width;
  size->cy = font->Metrics().height();
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  // Checked before the DC is looked up. On both failure paths the caller's structure is left as it
  // was.
  if (!metrics)
    return FALSE;
  std::shared_ptr<detail::DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return FALSE;
  std::lock_guard lock(detail::text::TextEngineMutex());
  // Held for the rest of the function: m and r are references obtained from this font.
  std::shared_ptr<detail::text::TextFont> font = detail::text::FontOfDC(*dc);
  const detail::text::FontMetrics& m = font->Metrics();
  const detail::text::FontRequest& r = font->Request();
  // ChooseFace is asked again with the requested name and character set, because the kind of face
  // decides the pitch and family flags below.
  const bool fixed_metrics =
      detail::text::ChooseFace(r.face_name, r.charset).kind != detail::text::FaceKind::kInstalled;
  *metrics = TEXTMETRICW{};
  metrics->tmHeight = m.height();
  metrics->tmAscent = m.ascent;
  metrics->tmDescent = m.descent;
  metrics->tmInternalLeading = m.internal_leading;
  metrics->tmExternalLeading = m.external_leading;
  metrics->tmAveCharWidth = m.average_char_width;
  metrics->tmMaxCharWidth = m.max_char_width;
  // Weight, italic, underline and strike-out are reported as requested, while the sizes above come
  // from the realised font.
  metrics->tmWeight = r.weight;
  metrics->tmDigitizedAspectX = 96;
  metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = 0x20;
  metrics->tmLastChar = 0xFFFC;
  metrics->tmDefaultChar = 0x1F;
  metrics->tmBreakChar = 0x20;
  metrics->tmItalic = r.italic ? 255 : 0;
  metrics->tmUnderlined = r.underline ? 255 : 0;
  metrics->tmStruckOut = r.strike_out ? 255 : 0;
  // TMPF_FIXED_PITCH means the opposite of its name: when set, the font has variable pitch. An
  // installed face therefore reports variable pitch, and the other kinds report fixed pitch.
  metrics->tmPitchAndFamily =
      fixed_metrics ? TMPF_VECTOR
                    : static_cast<BYTE>(TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE);
  // The default character set is realised as the ANSI one.
  metrics->tmCharSet = r.charset == DEFAULT_CHARSET ? ANSI_CHARSET : r.charset;
  return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR name) {
  std::shared_ptr<detail::DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return 0;
  std::lock_guard lock(detail::text::TextEngineMutex());
  std::u16string face = detail::text::FontOfDC(*dc)->FaceName();
  // A null buffer asks for the size needed, terminator included, whatever count says. This test
  // has to precede the one on count.
  if (!name)
    return static_cast<int>(face.size()) + 1;
  if (count <= 0)
    return 0;
  // One place is kept for the terminator. With "Arial" and count 4, n is 3, the buffer gets "Ari"
  // and a zero, and the result is 4.
  std::size_t n = std::min(face.size(), static_cast<std::size_t>(count - 1));
  std::copy_n(face.begin(), n, name);
  name[n] = 0;
  return static_cast<int>(n) + 1;
}

// Both ends of the range are included, so widths needs last - first + 1 entries: 'A' to 'C' fills
// widths[0] to widths[2]. Characters are asked for one by one and are not shaped together.
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, INT* widths) {
  if (!widths || first > last)
    return FALSE;
  std::shared_ptr<detail::DeviceContext> dc = detail::GetDeviceContext(hdc);
  if (!dc)
    return FALSE;
  std::lock_guard lock(detail::text::TextEngineMutex());
  std::shared_ptr<detail::text::TextFont> font = detail::text::FontOfDC(*dc);
  for (UINT c = first; c <= last; ++c)
    widths[c - first] = font->CharAdvance(c);
  return TRUE;
}

}  // namespace win
