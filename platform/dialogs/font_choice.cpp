/*
 * Converts point sizes to pixel heights and checks a dialog's answer, returning the text of the
 * first rule it breaks.
 */
#include "platform/dialogs/font_choice.h"

#include <cmath>

#include "platform/dialogs/font_dialog.h"
#include "platform/system/code_pages.h"

namespace win::detail {

// 12 points are 120 tenths: 120 * 96 / 720 = 16, returned as -16.
LONG HeightFromTenths(INT tenths) {
  constexpr int kDotsPerInch = 96;
  constexpr int kTenthsPerInch = 720;
  return -static_cast<LONG>(std::lround(double(tenths) * kDotsPerInch / kTenthsPerInch));
}

std::u16string FontChoiceProblem(const FontDialogRequest& request, const FontDialogAnswer& answer) {
  // A cancelled or failed dialog has no font to check.
  if (answer.cancelled || answer.error)
    return {};
  if (answer.choice.face.empty())
    return kNoSuchFontText;
  const INT size = answer.choice.point_size;
  if (size <= 0)
    return u"Size must be a number.";
  // The limits are whole points and the size is in tenths, so a maximum of 72 admits sizes up to
  // 720.
  if ((request.flags & CF_LIMITSIZE) &&
      (size < request.size_min * 10 || size > request.size_max * 10))
    return u"Size must be between " +
           std::u16string(MultiByteToWide(std::to_string(request.size_min), CP_UTF8)) + u" and " +
           MultiByteToWide(std::to_string(request.size_max), CP_UTF8) + u" points.";
  return {};
}

}  // namespace win::detail
