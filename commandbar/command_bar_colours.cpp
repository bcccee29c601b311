/*
 * Works out the colour of each numbered command bar element from the chosen style, the theme's
 * scheme, the display depth and the caller's overrides. The public colour functions go through
 * ElementColor, which prefers an override in the element's slot and otherwise asks StyleValue.
 * Many style values are themselves built from other elements through those public functions, so
 * one override can spread to several elements. All of this reads one shared state:
 * InitialiseColors must run before the override slots can be used, and RefreshColorScheme updates
 * scheme and depth and then has the bars redrawn.
 */
#include "commandbar/command_bar_colours.h"

#include <array>
#include <optional>
#include <string_view>

#include "commandbar/desktop_dc.h"
#include "commandbar/os_flags.h"
#include "framework/runtime_error.h"
#include "platform/base/reset.h"
#include "platform/theme/theme.h"

namespace commandbar {
namespace {

// The settings behind every colour lookup. The scheme matters only while the Office 2003 style is
// in effect, since ByScheme is reached from no other style.
struct ColourState {
  int style = 0;
  int scheme = eSchemeNone;
  bool high_colour = false;
  std::optional<std::array<Colour, kColourSlotCount>> overrides;  // absent before set-up
  std::function<void()> redraw_all_bars;
};

ColourState& State() {
  static ColourState* state = [] {
    auto* created = new ColourState();
    // The reset assigns over the object instead of replacing it, so the static pointer stays
    // valid. Afterwards the overrides are absent again and Slot raises until InitialiseColors is
    // called.
    win::detail::RegisterResetHook([created] { *created = ColourState(); });
    return created;
  }();
  return *state;
}

Colour& Slot(int slot) {
  ColourState& state = State();
  // A bad index and a missing set-up raise the same error.
  if (slot < 0 || slot >= kColourSlotCount || !state.overrides) {
    framework::Raise(framework::kErrSubscriptOutOfRange);
  }
  return (*state.overrides)[static_cast<std::size_t>(slot)];
}

Colour OverrideOf(int slot) {
  const auto& overrides = State().overrides;
  // Before set-up each element simply counts as not overridden, so colours can be read without
  // InitialiseColors. The index is not checked here; ElementColor has already limited it to 1..30.
  return overrides ? (*overrides)[static_cast<std::size_t>(slot)] : kNoColour;
}

// A system colour as an OLE colour, for blends that translate their arguments.
constexpr Colour Sys(int index) {
  // Index 15 becomes 0x8000000F, which TranslateColor resolves to the current system colour.
  return static_cast<Colour>(0x80000000u | unsigned(index));
}
// The system colour resolved at the time of the call, for results that are returned without
// blending.
Colour SysColor(int index) {
  return static_cast<Colour>(win::GetSysColor(index));
}
// Differs from kNoColour only in the top byte, so white can be stored as a real override.
constexpr Colour kWhite = 0x00FFFFFF;

bool HighColour() {
  return State().high_colour;
}
// Style numbers outside the four styles draw like the Office 2003 style, the default.
int Style() {
  // The range test needs eStyleOfficeXP to be the lowest and eStyleSystem the highest of the style
  // numbers. The stored number itself is not corrected, and ColorStyle() returns it as it was set.
  const int style = State().style;
  return style >= eStyleOfficeXP && style <= eStyleSystem ? style : eStyleOffice2003;
}

// An Office 2003 value that depends on the theme's scheme; "Homestead" gives black.
template <typename NoScheme>
Colour ByScheme(Colour normal, Colour metallic, NoScheme none) {
  // The last argument is a callable so that its blends and lookups of other elements run only when
  // no known scheme applies.
  switch (State().scheme) {
    case eSchemeNormalColor:
      return normal;
    case eSchemeMetallic:
      return metallic;
    case eSchemeHomestead:
      return 0;
    default:
      return none();
  }
}

Colour ByDepth(Colour high, Colour low) {
  // Both values are computed before the choice is made, so this suits operands that look up no
  // other element; the conditional expressions elsewhere evaluate just one side.
  return HighColour() ? high : low;
}

Colour Rgb(int r, int g, int b) {
  return MakeColour(r, g, b);
}

Colour HotStart() {
  switch (Style()) {
    case eStyleOfficeXP:
      // The highlight is first mixed half and half with white, then makes up 178 / 255, about 70%,
      // of the result. With a white 3D highlight, a selection channel of 0 comes out as 178.
      // Low-colour displays get an unmixed system colour.
      return HighColour() ? BlendColor(BlendColor(Sys(win::COLOR_3DHIGHLIGHT), kWhite, 128),
                                       Sys(win::COLOR_HIGHLIGHT), 178)
                          : SysColor(win::COLOR_BTNFACE);
    case eStyleMoney:
      return Rgb(0, 155, 237);
    case eStyleSystem:
      return SysColor(win::COLOR_BTNFACE);
    default:
      return ByScheme(Rgb(253, 254, 211), Rgb(255, 239, 192), [] {
        return HighColour() ? BlendColor(Sys(win::COLOR_HIGHLIGHT), Sys(win::COLOR_3DHIGHLIGHT), 77)
                            : SysColor(win::COLOR_BTNFACE);
      });
  }
}

Colour HotEnd() {
  // Outside Office 2003 the end equals the start, which makes the gradient flat. Asking for the
  // element instead of calling HotStart() lets an override of the start colour carry over to the
  // end.
  if (Style() != eStyleOffice2003)
    return ButtonHotStartColor();
  return ByScheme(Rgb(253, 221, 152), Rgb(255, 220, 115), [] {
    return HighColour() ? BlendColor(Sys(win::COLOR_HIGHLIGHT), Sys(win::COLOR_3DHIGHLIGHT), 84)
                        : ButtonHotStartColor();
  });
}

Colour CheckedStart() {
  switch (Style()) {
    case eStyleOfficeXP:
      // Only 21 / 255, about 8%, of the selection colour tints the toolbar background, and an
      // override of that background shows through here.
      return HighColour() ? BlendColor(Sys(win::COLOR_HIGHLIGHT), ToolbarBackStartColor(), 21)
                          : SysColor(win::COLOR_BTNFACE);
    case eStyleMoney:
      return Rgb(137, 214, 255);
    case eStyleSystem:
      return HighColour() ? BlendColor(Sys(win::COLOR_3DHIGHLIGHT), Sys(win::COLOR_BTNFACE), 220)
                          : SysColor(win::COLOR_BTNFACE);
    default:
      return ByScheme(Rgb(251, 223, 128), Rgb(250, 218, 152), [] {
        // About 6% toolbar background over the hot colour, both read as elements with their
        // overrides.
        return HighColour() ? BlendColor(ToolbarBackStartColor(), ButtonHotStartColor(), 16)
                            : SysColor(win::COLOR_BTNFACE);
      });
  }
}

Colour CheckedEnd() {
  if (Style() != eStyleOffice2003)
    return ButtonCheckedStartColor();
  // Without a scheme the gradient runs into the toolbar's own background start colour.
  return ByScheme(Rgb(245, 185, 74), Rgb(229, 165, 33), [] { return ToolbarBackStartColor(); });
}

Colour PressedStart() {
  switch (Style()) {
    case eStyleOfficeXP:
      // At high colour this is an even mix of 3D highlight and selection colour: channels 255 and
      // 0 give 128.
      return ByDepth(BlendColor(Sys(win::COLOR_3DHIGHLIGHT), Sys(win::COLOR_HIGHLIGHT), 128),
                     SysColor(win::COLOR_3DHIGHLIGHT));
    case eStyleMoney:
      return Rgb(0, 155, 237);
    case eStyleSystem:
      return SysColor(win::COLOR_BTNFACE);
    default:
      return ByScheme(Rgb(251, 139, 89), Rgb(236, 176, 139), [] {
        return ByDepth(BlendColor(Sys(win::COLOR_HIGHLIGHT), Sys(win::COLOR_3DHIGHLIGHT), 128),
                       SysColor(win::COLOR_3DHIGHLIGHT));
      });
  }
}

Colour PressedEnd() {
  if (Style() != eStyleOffice2003)
    return ButtonPressedStartColor();
  return ByScheme(Rgb(206, 47, 3), Rgb(196, 103, 48), [] {
    // 150 / 255 is about 59% selection colour, against half in the start colour, so the gradient
    // moves towards the selection colour.
    return HighColour() ? BlendColor(Sys(win::COLOR_HIGHLIGHT), Sys(win::COLOR_3DHIGHLIGHT), 150)
                        : ButtonPressedStartColor();
  });
}

Colour MenuShadow() {
  switch (Style()) {
    case eStyleOffice2003:
      // Follows a chain: disabled toolbar text is by default the dark separator colour, so an
      // override of either one changes the shadow too.
      return ToolbarTextDisabledColor();
    case eStyleMoney:
      return Rgb(253, 221, 152);
    default:
      return SysColor(win::COLOR_3DDKSHADOW);
  }
}

Colour MenuBorder() {
  switch (Style()) {
    case eStyleOfficeXP:
      // The weight belongs to the first colour: 108 gives about 42% button shadow here, while the
      // 96 further down gives about 38% of the dark shadow.
      return HighColour() ? BlendColor(Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_3DDKSHADOW), 108)
                          : SysColor(win::COLOR_BTNSHADOW);
    case eStyleMoney:
      return Rgb(137, 214, 255);
    case eStyleSystem:
      return SysColor(win::COLOR_BTNSHADOW);
    default:
      return ByScheme(Rgb(0, 45, 150), Rgb(124, 124, 148), [] {
        return HighColour() ? BlendColor(Sys(win::COLOR_3DDKSHADOW), Sys(win::COLOR_BTNSHADOW), 96)
                            : SysColor(win::COLOR_BTNSHADOW);
      });
  }
}

Colour MenuTextHot() {
  switch (Style()) {
    case eStyleMoney:
      return kWhite;
    case eStyleSystem:
      return SysColor(win::COLOR_HIGHLIGHTTEXT);
    default:
      // Office XP and Office 2003 do not change the text colour on hover, so an override of the
      // normal menu text applies to both states.
      return MenuTextColor();
  }
}

Colour MenuTextDisabled() {
  switch (Style()) {
    case eStyleOfficeXP:
      // When no blend is made, disabled text borrows the dark separator element, including its
      // override.
      return HighColour() ? BlendColor(Sys(win::COLOR_BTNFACE), Sys(win::COLOR_GRAYTEXT), 128)
                          : SeparatorDarkColor();
    case eStyleMoney:
      return Rgb(145, 145, 145);
    case eStyleSystem:
      return SeparatorDarkColor();
    default:
      return ByScheme(Rgb(160, 160, 160), Rgb(148, 148, 148), [] { return SeparatorDarkColor(); });
  }
}

Colour MenuBackStart() {
  // Tested before the style, so at low colour even the Money and themed Office 2003 menus use the
  // system menu colour. Most other elements keep their fixed colours at any depth.
  if (!HighColour() || Style() == eStyleSystem)
    return SysColor(win::COLOR_MENU);
  switch (Style()) {
    case eStyleOfficeXP:
      return BlendColor(Sys(win::COLOR_WINDOW), Sys(win::COLOR_BTNFACE), 220);
    case eStyleMoney:
      return Rgb(237, 246, 254);
    default:
      return ByScheme(Rgb(246, 246, 246), Rgb(253, 250, 255), [] { return Rgb(249, 248, 247); });
  }
}

Colour HotBorder() {
  switch (Style()) {
    case eStyleMoney:
      return Rgb(0, 185, 237);
    case eStyleOffice2003:
      // The theme's fixed border colours apply at any depth; without a scheme the border is the
      // selection colour, as in the Office XP and system styles.
      return ByScheme(Rgb(0, 0, 128), Rgb(75, 75, 111),
                      [] { return SysColor(win::COLOR_HIGHLIGHT); });
    default:
      return SysColor(win::COLOR_HIGHLIGHT);
  }
}

Colour MenuIconDisabled() {
  switch (Style()) {
    case eStyleMoney:
      return Rgb(70, 70, 70);
    case eStyleOffice2003:
      return ByScheme(Rgb(109, 150, 208), Rgb(168, 167, 190), [] {
        return HighColour()
                   ? BlendColor(Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_3DHIGHLIGHT), 224)
                   : SysColor(win::COLOR_BTNSHADOW);
      });
    default:
      return SysColor(win::COLOR_BTNSHADOW);
  }
}

Colour SeparatorLight() {
  switch (Style()) {
    case eStyleMoney:
      // The Money style uses this same value for the dark line, so its two separator lines look
      // like one.
      return Rgb(178, 222, 246);
    case eStyleOffice2003:
      return ByScheme(kWhite, kWhite, [] { return SysColor(win::COLOR_3DHIGHLIGHT); });
    default:
      return SysColor(win::COLOR_3DHIGHLIGHT);
  }
}

Colour SeparatorDark() {
  switch (Style()) {
    case eStyleMoney:
      return Rgb(178, 222, 246);
    case eStyleOffice2003:
      // Disabled toolbar text and, in several cases, disabled menu text fall back on this element,
      // so changing these values reaches beyond separators.
      return ByScheme(Rgb(106, 140, 203), Rgb(110, 109, 143), [] {
        return HighColour()
                   ? BlendColor(Sys(win::COLOR_BTNSHADOW), Sys(win::COLOR_3DHIGHLIGHT), 180)
                   : SysColor(win::COLOR_BTNSHADOW);
      });
    default:
      return SysColor(win::COLOR_BTNSHADOW);
  }
}

Colour ToolbarBackStart() {
  switch (Style()) {
    case eStyleOfficeXP:
      return HighColour() ? BlendColor(Sys(win::COLOR_3DLIGHT), Sys(win::COLOR_BTNFACE), 128)
                          : SysColor(win::COLOR_BTNFACE);
    case eStyleMoney:
      return Rgb(183, 222, 249);
    case eStyleSystem:
      // The system style has no toolbar background colour of its own; callers receive kNoColour
      // and must expect it.
      return kNoColour;
    default:
      return ByScheme(Rgb(209, 227, 251), Rgb(249, 249, 255), [] {
        return HighColour() ? BlendColor(Sys(win::COLOR_BTNFACE), Sys(win::COLOR_3DHIGHLIGHT), 24)
                            : SysColor(win::COLOR_BTNFACE);
      });
  }
}

Colour ToolbarBackEnd() {
  switch (Style()) {
    case eStyleOffice2003:
      return ByScheme(Rgb(129, 169, 226), Rgb(159, 157, 185),
                      [] { return SysColor(win::COLOR_BTNFACE); });
    case eStyleSystem:
      return kNoColour;
    default:
      // Office XP and Money toolbars are flat, and an override of the start colour moves the end
      // with it.
      return ToolbarBackStartColor();
  }
}

// The style's value of an element, before any override of its own slot.
Colour StyleValue(int element) {
  const bool system = Style() == eStyleSystem;
  // The numbers are both element numbers and override slots. Cases that call a public colour
  // function pick up that element's override, and these references must never form a circle, or
  // ElementColor would recurse without end. Under the system style element 20 asks for 19, which
  // gives the selection colour and asks no further.
  switch (element) {
    case 1:
    case 14:
      return SysColor(win::COLOR_WINDOWTEXT);
    case 2:
      return Style() == eStyleMoney ? MenuTextHotColor() : ToolbarTextColor();
    case 3:
      return Style() == eStyleMoney ? Rgb(190, 190, 190) : SeparatorDarkColor();
    case 4:
    case 5:
      // The normal button background has no colour in any style until one is set as an override.
      return kNoColour;
    case 6:
      return HotStart();
    case 7:
      return HotEnd();
    case 8:
      return CheckedStart();
    case 9:
      return CheckedEnd();
    case 10:
      return PressedStart();
    case 11:
      return PressedEnd();
    case 12:
      return MenuShadow();
    case 13:
      return MenuBorder();
    case 15:
      return MenuTextHot();
    case 16:
      return MenuTextDisabled();
    case 17:
      return MenuBackStart();
    case 18:
      // The menu background has equal start and end colours unless element 18 is overridden.
      return MenuBackStartColor();
    case 19:
      return system ? SysColor(win::COLOR_HIGHLIGHT) : ButtonHotStartColor();
    case 20:
      return system ? MenuItemHotStartColor() : ButtonHotEndColor();
    case 21:
      return HotBorder();
    case 22:
      // In the system style the four check elements, 22 to 25, take the menu background; in the
      // other styles they copy the matching toolbar button colours.
      return system ? MenuBackStartColor() : ButtonCheckedStartColor();
    case 23:
      return system ? MenuBackStartColor() : ButtonCheckedEndColor();
    case 24:
      return system ? MenuBackStartColor() : ButtonPressedStartColor();
    case 25:
      return system ? MenuBackStartColor() : ButtonPressedEndColor();
    case 26:
      return MenuIconDisabled();
    case 27:
      return SeparatorLight();
    case 28:
      return SeparatorDark();
    case 29:
      return ToolbarBackStart();
    case 30:
      return ToolbarBackEnd();
    default:
      return 0;
  }
}

// Elements whose override is returned as stored, without translation.
bool ReturnsOverrideAsStored(int element) {
  // A system colour stored in one of these slots comes back with its high bit set. It can also
  // pass on through other elements: with 28 set to 0x8000000F, element 3 returns 0x8000000F in the
  // styles that derive it from 28.
  return element == 2 || element == 26 || element == 28;
}

}  // namespace

// Chooses the defaults and removes all overrides, so calling it again discards custom colours. The
// scheme and the redraw handler are kept, and high colour is assumed until RefreshColorScheme
// measures the display.
void InitialiseColors() {
  ColourState& state = State();
  state.style = eStyleOffice2003;
  state.high_colour = true;
  state.overrides.emplace();
  state.overrides->fill(kNoColour);
}

int ColorStyle() {
  return State().style;
}

void SetColorStyle(int style) {
  if (style == State().style)
    return;
  // Stored before the refresh, which reads the style to decide whether the theme is consulted.
  // Setting the style already in force returns above without a redraw.
  State().style = style;
  RefreshColorScheme(win::GetDesktopWindow());
}

bool IsHighColorDisplay() {
  return State().high_colour;
}
int ColorScheme() {
  return State().scheme;
}

namespace {

// Tells two cases apart: nothing when no theme data can be opened, so that the caller keeps its
// scheme, and eSchemeNone when a theme is open but its colour name is unknown or cannot be read.
std::optional<int> ReadThemeScheme(win::HWND hwnd) {
  const win::OwnedTheme theme(win::OpenThemeData(hwnd, u"ExplorerBar"));
  if (!theme)
    return std::nullopt;
  win::WCHAR file[260] = {};
  win::WCHAR colour[260] = {};
  int scheme = eSchemeNone;
  if (win::GetCurrentThemeName(file, 260, colour, 260, nullptr, 0) == 0) {
    const std::u16string_view name(colour);  // up to the first NUL
    if (name == u"NormalColor")
      scheme = eSchemeNormalColor;
    if (name == u"Metallic")
      scheme = eSchemeMetallic;
    if (name == u"Homestead")
      scheme = eSchemeHomestead;
  }
  return scheme;
}

}  // namespace

void RefreshColorScheme(win::HWND hwnd) {
  ColourState& state = State();
  if (state.style == eStyleOffice2003 && IsXPOrLater()) {
    if (auto scheme = ReadThemeScheme(hwnd))
      state.scheme = *scheme;
  }
  const win::WindowDC desktop = DesktopDC();
  if (desktop.get() != nullptr) {
    // 16, 24 and 32 bits per pixel count as high colour, 8 and fewer do not. Without a desktop DC
    // the last known depth stays.
    state.high_colour = win::GetDeviceCaps(desktop.get(), win::BITSPIXEL) > 8;
  }
  // Comes last so that the bars are redrawn with the new scheme and depth; it runs even when
  // neither has changed.
  if (state.redraw_all_bars)
    state.redraw_all_bars();
}

// Gives the stored value untranslated, and kNoColour when the slot has no override.
Colour GetCustomColor(int slot) {
  return Slot(slot);
}
void SetCustomColor(int slot, Colour colour) {
  // Storing kNoColour removes the override. Nothing is redrawn from here.
  Slot(slot) = colour;
}
bool IsStyleColor(int slot) {
  return Slot(slot) == kNoColour;
}

Colour GetStyleColor(int element) {
  Colour& slot = Slot(element);
  // The first and last slots hold custom values but have no style colour behind them. Slot has
  // already raised for an index outside the array.
  if (element == 0 || element == kColourSlotCount - 1)
    return 0;
  const Colour saved = slot;
  // Clearing the slot makes ElementColor fall through to the style, and the saved override is put
  // back afterwards. Overrides of other elements still count: in Office XP, asking for element 7
  // while 6 is overridden gives the override of 6.
  slot = kNoColour;
  const Colour value = ElementColor(element);
  (*State().overrides)[static_cast<std::size_t>(element)] = saved;
  return value;
}

// Replaces the previous handler; an empty one turns redrawing off, since RefreshColorScheme tests
// it before the call.
void SetRedrawAllBarsHandler(std::function<void()> handler) {
  State().redraw_all_bars = std::move(handler);
}

Colour ElementColor(int element) {
  // Unlike the slot functions, a number out of range gives black instead of raising.
  if (element < 1 || element > 30)
    return 0;
  const Colour custom = OverrideOf(element);
  if (custom != kNoColour) {
    // Translation happens on each read, so an override given as a system colour follows later
    // changes of that colour.
    return ReturnsOverrideAsStored(element) ? custom : TranslateColor(custom);
  }
  return StyleValue(element);
}

// This and the functions down to ToolbarBackEndColor bind names to the numbers 1 to 30. A number
// must agree with its case in StyleValue, because it also selects the override slot.
Colour ToolbarTextColor() {
  return ElementColor(1);
}
Colour ToolbarTextHotColor() {
  return ElementColor(2);
}
Colour ToolbarTextDisabledColor() {
  return ElementColor(3);
}
Colour ButtonBackStartColor() {
  return ElementColor(4);
}
Colour ButtonBackEndColor() {
  return ElementColor(5);
}
Colour ButtonHotStartColor() {
  return ElementColor(6);
}
Colour ButtonHotEndColor() {
  return ElementColor(7);
}
Colour ButtonCheckedStartColor() {
  return ElementColor(8);
}
Colour ButtonCheckedEndColor() {
  return ElementColor(9);
}
Colour ButtonPressedStartColor() {
  return ElementColor(10);
}
Colour ButtonPressedEndColor() {
  return ElementColor(11);
}
Colour MenuShadowColor() {
  return ElementColor(12);
}
Colour MenuBorderColor() {
  return ElementColor(13);
}
Colour MenuTextColor() {
  return ElementColor(14);
}
Colour MenuTextHotColor() {
  return ElementColor(15);
}
Colour MenuTextDisabledColor() {
  return ElementColor(16);
}
Colour MenuBackStartColor() {
  return ElementColor(17);
}
Colour MenuBackEndColor() {
  return ElementColor(18);
}
Colour MenuItemHotStartColor() {
  return ElementColor(19);
}
Colour MenuItemHotEndColor() {
  return ElementColor(20);
}
Colour HotBorderColor() {
  return ElementColor(21);
}
Colour MenuCheckStartColor() {
  return ElementColor(22);
}
Colour MenuCheckEndColor() {
  return ElementColor(23);
}
Colour MenuCheckHotStartColor() {
  return ElementColor(24);
}
Colour MenuCheckHotEndColor() {
  return ElementColor(25);
}
Colour MenuIconDisabledColor() {
  return ElementColor(26);
}
Colour SeparatorLightColor() {
  return ElementColor(27);
}
Colour SeparatorDarkColor() {
  return ElementColor(28);
}
Colour ToolbarBackStartColor() {
  return ElementColor(29);
}
Colour ToolbarBackEndColor() {
  return ElementColor(30);
}

namespace detail {
// Sets the scheme without reading the theme or redrawing. A later RefreshColorScheme in the Office
// 2003 style replaces it if theme data opens.
void SetColourScheme(int scheme) {
  State().scheme = scheme;
}
// Holds until RefreshColorScheme next measures the desktop or InitialiseColors sets it back to
// true.
void SetHighColorDisplay(bool high_colour) {
  State().high_colour = high_colour;
}
}  // namespace detail

}  // namespace commandbar
