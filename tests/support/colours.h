// The plain colours that pixel tests draw with and look for. A test file takes the ones it needs
// with a using-declaration, so the test files of one program can share them.
#pragma once

#include "platform/base/win_types.h"

namespace test_support {

inline constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);
inline constexpr win::COLORREF kBlack = win::RGB(0, 0, 0);
inline constexpr win::COLORREF kRed = win::RGB(255, 0, 0);
inline constexpr win::COLORREF kGreen = win::RGB(0, 255, 0);
inline constexpr win::COLORREF kBlue = win::RGB(0, 0, 255);

}  // namespace test_support
