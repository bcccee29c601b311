/*
 * Converts floating-point values to whole numbers and divides whole numbers. Conversions share one
 * path that rounds halves to even and then checks the range; errors go out through Raise.
 */
#include "framework/basic_numbers.h"

#include <cmath>
#include <limits>

#include "framework/runtime_error.h"

namespace framework {

namespace {

template <class Whole>
Whole ToWhole(double value) {
  // Rounding comes before the range check: as a 16-bit value 32767.4 fits, but 32767.5 becomes
  // 32768 and overflows.
  const double rounded = RoundHalfEven(value);
  // Written as a negated test so that NaN, which fails every comparison, also counts as overflow.
  if (!(rounded >= static_cast<double>(std::numeric_limits<Whole>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Whole>::max()))) {
    Raise(kErrOverflow);
  }
  return static_cast<Whole>(rounded);
}

}  // namespace

double RoundHalfEven(double value) {
  const double whole = std::trunc(value);
  const double fraction = std::fabs(value - whole);
  if (fraction < 0.5)
    return whole;
  const double away = whole + std::copysign(1.0, value);
  if (fraction > 0.5)
    return away;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  return std::fmod(whole, 2.0) == 0.0 ? whole : away;
}

std::int16_t CInt(double value) {
  return ToWhole<std::int16_t>(value);
}
std::int32_t CLng(double value) {
  return ToWhole<std::int32_t>(value);
}
std::uint8_t CByte(double value) {
  return ToWhole<std::uint8_t>(value);
}

std::int32_t IntDiv(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0)
    Raise(kErrDivisionByZero);
  // The quotient would be 2147483648, one more than the type holds, and the division itself would
  // be undefined.
  if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1)
    Raise(kErrOverflow);
  return dividend / divisor;
}

std::int32_t IntDiv(double dividend, double divisor) {
  // Operands are rounded before dividing: 7.5 by 2.5 is 8 by 2, which gives 4.
  return IntDiv(CLng(dividend), CLng(divisor));
}

}  // namespace framework
