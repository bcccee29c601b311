/*
 * Checks the caller's record, turns it into a request, has the dialog answered, and writes an
 * accepted choice back into the record. The ANSI entry point converts its record to the wide form,
 * runs the wide one, and converts the result back, so the rules live in one place. Face names are
 * cut to the fixed LOGFONT field on the way, always leaving room for the final NUL. The caller's
 * record is written only on success.
 */
#include "platform/dialogs/font_dialog.h"

#include <cmath>
#include <string>

#include "platform/dialogs/common_dialog_internal.h"
#include "platform/dialogs/font_choice.h"
#include "platform/system/code_pages.h"
#include "platform/window/window.h"

namespace win {

namespace {

constexpr int kDotsPerInch = 96;
constexpr int kTenthsPerInch = 720;  // tenths of a point

// The sign is dropped, so cell heights and character heights are read alike: -16 gives 16 * 720 /
// 96 = 120 tenths. Rounding keeps pixel heights stable: 13 gives 98 tenths, which HeightFromTenths
// turns back into -13.
INT TenthsFromHeight(LONG height) {
  return static_cast<INT>(std::lround(std::abs(double(height)) * kTenthsPerInch / kDotsPerInch));
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// The longest start of the face that fits the field with its NUL, without splitting a pair.
std::u16string FittingFace(std::u16string face) {
  if (face.size() >= LF_FACESIZE) {
    face.resize(LF_FACESIZE - 1);
    // The cut may have removed the second half of a surrogate pair; the first half left alone
    // would be invalid UTF-16, so it goes too.
    if (IsHighSurrogate(face.back()))
      face.pop_back();
  }
  return face;
}

// Returns the first failure found, or 0. The pointers are tested before any field is read through
// them.
DWORD CheckRecord(const CHOOSEFONTW* cf) {
  if (!cf || !cf->lpLogFont)
    return CDERR_INITIALIZATION;
  if (cf->lStructSize != sizeof(CHOOSEFONTW))
    return CDERR_STRUCTSIZE;
  if ((cf->Flags & CF_ENABLETEMPLATE) && !cf->hInstance)
    return CDERR_NOHINSTANCE;
  if ((cf->Flags & CF_ENABLEHOOK) && !cf->lpfnHook)
    return CDERR_NOHOOK;
  if (cf->hwndOwner && !IsWindow(cf->hwndOwner))
    return CDERR_DIALOGFAILURE;
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin)
    return CFERR_MAXLESSTHANMIN;
  return 0;
}

FontChoice ChoiceFromLogFont(const LOGFONTW& font) {
  FontChoice choice;
  std::size_t length = 0;
  // The search is bounded because a face name filling the whole array has no NUL.
  while (length < LF_FACESIZE && font.lfFaceName[length])
    ++length;
  choice.face.assign(font.lfFaceName, length);
  choice.point_size = TenthsFromHeight(font.lfHeight);
  choice.weight = font.lfWeight;
  choice.italic = font.lfItalic != 0;
  choice.underline = font.lfUnderline != 0;
  choice.strike_out = font.lfStrikeOut != 0;
  choice.charset = font.lfCharSet;
  return choice;
}

FontDialogRequest MakeRequest(const CHOOSEFONTW& cf) {
  FontDialogRequest request;
  request.owner = cf.hwndOwner;
  request.flags = cf.Flags;
  // Without this flag the LOGFONT is output only, and its contents are not read; the request then
  // starts from its own defaults.
  if (cf.Flags & CF_INITTOLOGFONTSTRUCT)
    request.initial = ChoiceFromLogFont(*cf.lpLogFont);
  if (cf.Flags & CF_EFFECTS)
    request.initial.color = cf.rgbColors;
  if (cf.Flags & CF_LIMITSIZE) {
    request.size_min = cf.nSizeMin;
    request.size_max = cf.nSizeMax;
  }
  return request;
}

// The LOGFONT is built from zero and replaces the caller's whole, so width, escapement,
// orientation, precision, quality and pitch come back as 0 whatever they held before.
void StoreChoice(CHOOSEFONTW* cf, const FontDialogRequest& request, const FontChoice& choice) {
  // Without effects the dialog offers no underline, strike-out or colour: those stay.
  const bool effects = cf->Flags & CF_EFFECTS;
  LOGFONTW font{};
  font.lfHeight = detail::HeightFromTenths(choice.point_size);
  font.lfWeight = choice.weight;
  font.lfItalic = choice.italic ? 1 : 0;
  // The initial values are the caller's only with CF_INITTOLOGFONTSTRUCT; otherwise the request's
  // defaults are stored.
  font.lfUnderline = (effects ? choice.underline : request.initial.underline) ? 1 : 0;
  font.lfStrikeOut = (effects ? choice.strike_out : request.initial.strike_out) ? 1 : 0;
  font.lfCharSet = choice.charset;
  const std::u16string face = FittingFace(choice.face);
  // At most LF_FACESIZE - 1 units are copied into a zeroed array, so the name stays NUL-ended.
  std::copy(face.begin(), face.end(), font.lfFaceName);
  *cf->lpLogFont = font;
  cf->iPointSize = choice.point_size;
  if (effects)
    cf->rgbColors = choice.color;
  // Weights from 700 up count as bold. A bold italic choice gives 0x2000 | 0x0100 | 0x0200 =
  // 0x2300.
  cf->nFontType = SCREEN_FONTTYPE | (choice.weight >= 700 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                  (choice.italic ? ITALIC_FONTTYPE : 0);
}

// The fields before the face name, which both forms share.
template <class To, class From>
To CopyMetrics(const From& from) {
  // The face name is left empty here; its character type differs between the forms, so ChooseFontA
  // converts it separately.
  To to{};
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
  return to;
}

LOGFONTW WideLogFont(const LOGFONTA& font) {
  return CopyMetrics<LOGFONTW>(font);
}
LOGFONTA AnsiLogFont(const LOGFONTW& font) {
  return CopyMetrics<LOGFONTA>(font);
}

}  // namespace

// A record that fails the check returns before the dialog is asked or recorded. Past that point
// the error is set on success too, so a failure from an earlier call does not linger.
BOOL ChooseFontW(CHOOSEFONTW* lpcf) {
  if (const DWORD error = CheckRecord(lpcf)) {
    detail::SetCommDlgExtendedError(error);
    return FALSE;
  }
  FontDialogRequest request = MakeRequest(*lpcf);
  // The check holds the local request by reference, so it must not be kept beyond this call.
  const FontDialogAnswer answer = detail::AskFontDialog(
      request,
      [&request](const FontDialogAnswer& a) { return detail::FontChoiceProblem(request, a); });
  const BOOL result = !answer.cancelled && !answer.error;
  if (result)
    StoreChoice(lpcf, request, answer.choice);
  detail::SetCommDlgExtendedError(answer.error);
  detail::RecordFontDialog(request, result, answer.error);
  return result;
}

BOOL ChooseFontA(CHOOSEFONTA* lpcf) {
  // Only what this function itself relies on is tested here; the remaining checks, such as owner,
  // hook and size limits, are made by ChooseFontW on the copied fields.
  if (!lpcf || !lpcf->lpLogFont || lpcf->lStructSize != sizeof(CHOOSEFONTA)) {
    detail::SetCommDlgExtendedError(lpcf && lpcf->lpLogFont ? CDERR_STRUCTSIZE
                                                            : CDERR_INITIALIZATION);
    return FALSE;
  }
  const LOGFONTA& in = *lpcf->lpLogFont;
  LOGFONTW wide = WideLogFont(in);
  std::size_t length = 0;
  while (length < LF_FACESIZE && in.lfFaceName[length])
    ++length;
  const std::u16string face =
      FittingFace(MultiByteToWide(std::string_view(in.lfFaceName, length), CP_ACP));
  std::copy(face.begin(), face.end(), wide.lfFaceName);

  CHOOSEFONTW call{};
  call.lStructSize = sizeof(CHOOSEFONTW);
  call.hwndOwner = lpcf->hwndOwner;
  call.hDC = lpcf->hDC;
  // The local wide font is both input and output of the call, so the caller's LOGFONTA is
  // untouched until the choice is converted back.
  call.lpLogFont = &wide;
  call.iPointSize = lpcf->iPointSize;
  call.Flags = lpcf->Flags;
  call.rgbColors = lpcf->rgbColors;
  call.lCustData = lpcf->lCustData;
  call.lpfnHook = lpcf->lpfnHook;
  call.hInstance = lpcf->hInstance;
  call.nSizeMin = lpcf->nSizeMin;
  call.nSizeMax = lpcf->nSizeMax;
  // A template name only matters for being present.
  call.lpTemplateName = lpcf->lpTemplateName ? u"" : nullptr;
  if (!ChooseFontW(&call))
    return FALSE;

  LOGFONTA out = AnsiLogFont(wide);
  // The limit counts bytes in the ANSI code page, where a character may take more than one. It
  // leaves the last byte of the zeroed field as the NUL.
  const std::string ansi_face = WideToMultiByteFitting(
      std::u16string_view(wide.lfFaceName, std::char_traits<char16_t>::length(wide.lfFaceName)),
      LF_FACESIZE - 1);
  std::copy(ansi_face.begin(), ansi_face.end(), out.lfFaceName);
  *lpcf->lpLogFont = out;
  lpcf->iPointSize = call.iPointSize;
  lpcf->rgbColors = call.rgbColors;
  lpcf->nFontType = call.nFontType;
  return TRUE;
}

}  // namespace win
