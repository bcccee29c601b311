// Text and font helpers of the command bar: bar captions in every orientation, DrawText through
// the wide or ANSI call, and font descriptions from font objects.
#pragma once
#include "commandbar/colour_functions.h"
#include "framework/std_font.h"
#include "platform/gdi/gdi.h"

namespace commandbar {

// Draws a caption in its colour with a transparent background. Horizontal bars centre it
// vertically (and horizontally when `centred`) with "&" underlining the mnemonic; vertical bars
// expect a font turned by 270 degrees selected and draw the text downwards. A null text draws
// nothing.
void DrawBarCaption(win::HDC dc, const char16_t* text, int left, int top, int width, int height,
                    Colour text_colour, int orientation, bool centred);

// The whole text (`length` is not used) with the wide call, or converted to the ANSI code page on
// systems without it; the caller's text is never changed. With DT_CALCRECT the rectangle receives
// the measured size.
int DrawTextAW(win::HDC dc, const char16_t* text, int length, win::RECT* rect, win::UINT format);

// Fills face name, height (from the size and the device's vertical resolution), weight, italic,
// underline, strike-out, character set and quality; other fields keep what the caller put there.
// A face name whose ANSI bytes do not fit the field is cut after its last whole character that
// fits (a surrogate pair stays whole), so painting goes on with the nearest font.
void FontToLogFont(const framework::StdFont& font, win::HDC dc, win::LOGFONTA& log_font);

// The output quality of the command bar's fonts: ClearType where the system has it, else
// anti-aliased.
win::BYTE FontQuality();

// The caption without its mnemonic marks: every "&" removed.
std::u16string RemoveMnemonicMarks(std::u16string_view text);

}  // namespace commandbar
