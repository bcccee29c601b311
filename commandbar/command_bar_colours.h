// The process-wide colour style of every command bar: the style number, the desktop theme's
// colour scheme, the display depth and 32 custom override slots, from which the 30 colour
// elements are computed afresh on every call (so changed system colours show at the next paint).
#pragma once
#include <functional>
#include "commandbar/colour_functions.h"
#include "platform/window/window.h"

namespace commandbar {

enum ECommandBarStyle {
  eStyleOfficeXP = 0,
  eStyleOffice2003 = 1,
  eStyleMoney = 2,
  eStyleSystem = 3,
};

// Theme colour schemes that change the Office 2003 colours.
enum EColourScheme {
  eSchemeNone = 0,
  eSchemeNormalColor = 1,
  eSchemeMetallic = 2,
  eSchemeHomestead = 3
};

inline constexpr int kColourSlotCount = 32;

// Style 1, high colour, no overrides. Run when the first control registers.
void InitialiseColors();
int ColorStyle();
// A different style is stored and the scheme re-read on the desktop window; an equal one does
// nothing.
void SetColorStyle(int style);
bool IsHighColorDisplay();
int ColorScheme();
// Re-reads the theme's colour scheme (Office 2003 style with visual styles only) and the display
// depth, then asks every registered bar to repaint.
void RefreshColorScheme(win::HWND hwnd);

// Slots 0-31; other numbers raise run-time error 9 and change nothing.
Colour GetCustomColor(int slot);
void SetCustomColor(int slot, Colour colour);
bool IsStyleColor(int slot);
// The element's value with its own override ignored; 0 for slots 0 and 31.
Colour GetStyleColor(int element);

// The registry of bars installs the repaint of every registered control here.
void SetRedrawAllBarsHandler(std::function<void()> handler);

// The element by number (1-30), as its getter below returns it; 0 for any other number.
Colour ElementColor(int element);

Colour ToolbarTextColor();
Colour ToolbarTextHotColor();
Colour ToolbarTextDisabledColor();
Colour ButtonBackStartColor();
Colour ButtonBackEndColor();
Colour ButtonHotStartColor();
Colour ButtonHotEndColor();
Colour ButtonCheckedStartColor();
Colour ButtonCheckedEndColor();
Colour ButtonPressedStartColor();
Colour ButtonPressedEndColor();
Colour MenuShadowColor();
Colour MenuBorderColor();
Colour MenuTextColor();
Colour MenuTextHotColor();
Colour MenuTextDisabledColor();
Colour MenuBackStartColor();
Colour MenuBackEndColor();
Colour MenuItemHotStartColor();
Colour MenuItemHotEndColor();
Colour HotBorderColor();
Colour MenuCheckStartColor();
Colour MenuCheckEndColor();
Colour MenuCheckHotStartColor();
Colour MenuCheckHotEndColor();
Colour MenuIconDisabledColor();
Colour SeparatorLightColor();
Colour SeparatorDarkColor();
Colour ToolbarBackStartColor();
Colour ToolbarBackEndColor();

namespace detail {
// Test control of what RefreshColorScheme reads from the system.
void SetColourScheme(int scheme);
void SetHighColorDisplay(bool high_colour);
}  // namespace detail

}  // namespace commandbar
