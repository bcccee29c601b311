// The state of one tip window and the measuring and drawing of its contents.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/owned.h"

namespace win::detail::tooltip {

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::u16string text;

  // The window whose mouse messages belong to the tool.
  HWND Window() const;
};

struct TipState {
  HWND tip = nullptr;
  std::vector<Tool> tools;
  int current = -1;      // the tool under the pointer
  bool pending = false;  // the hover delay is running
  bool shown = false;
  bool suppressed = false;  // pressed on the tool: no tip until the pointer leaves it
  bool active = true;
  COLORREF background;
  COLORREF text_color;
  int max_width = -1;
  HFONT font = nullptr;
  OwnedFont title_font;  // bold form of the font, made by the tip
  std::u16string title;
  int icon = 0;
  UINT initial_ms;
  UINT autopop_ms;
  UINT reshow_ms;
};

// Contents of a tip, in client coordinates of a window of `size`.
struct TipLayout {
  SIZE size{};
  RECT icon{};
  RECT title{};
  RECT text{};
  RECT body{};  // the bubble without the stem
  bool balloon = false;
};

inline constexpr int kIconSize = 16;
inline constexpr int kStemHeight = 14;
inline constexpr int kStemInset = 16;  // the stem's point from the bubble's left edge

// Text flags for the tip's text: wraps with a maximum width; "&" only with prefixes wanted.
UINT TextFlags(const TipState& s, DWORD style, DWORD ex_style);
TipLayout LayOut(const TipState& s, DWORD style, DWORD ex_style, const std::u16string& text);
void PaintTip(const TipState& s, HDC dc, const TipLayout& layout, DWORD style, DWORD ex_style,
              const std::u16string& text);
// The window region of a balloon (rounded bubble and stem); null for a rectangular tip.
OwnedRegion BalloonRegion(const TipLayout& layout);
// Makes a bold copy of `font` (the default GUI font when null).
OwnedFont MakeTitleFont(HFONT font);

}  // namespace win::detail::tooltip
