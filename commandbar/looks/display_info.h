// The laid-out state of one button of a shown bar, kept by the control from one layout to the
// next: its rectangle (written by the layout) and its mouse and menu state (written by input and
// popups, read by painting). Position i of a bar is entry i - 1 of the control's list.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/window.h"

namespace commandbar {

struct cDisplayButtonInfo {
  // Client pixels; a button that takes no room has a zero-width or zero-height rectangle at the
  // place where it would have stood.
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool MouseDown = false;        // main part pressed
  bool mouseOver = false;        // main part hot
  bool MouseOverSplit = false;   // a split button's drop part hot
  bool MouseDownSplit = false;   // a split button's drop part pressed
  bool menuInitiator = false;    // not used
  bool ShowingMenu = false;      // the button's sub-bar is open
  win::HWND hWndMenu = nullptr;  // the popup that shows the sub-bar
  bool Hidden = false;           // taken off a tool bar by overflow
};

using cDisplayInfo = std::vector<cDisplayButtonInfo>;

// The 1-based position of the first entry whose rectangle holds the client point, all four
// edges included (so the edge two neighbours share belongs to the earlier one, and the empty
// rectangle of a button that takes no room still holds its one point); 0 when none does. Whether
// the button found can be used (visible, hidden, enabled) is the caller's to decide.
std::int32_t HitTestButton(const cDisplayInfo& display_info, std::int32_t x, std::int32_t y);

}  // namespace commandbar
