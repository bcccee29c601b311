// The styles of the translator's text panes, for tests of the Edit control.
#pragma once

#include "platform/controls/edit/edit.h"
#include "platform/window/window.h"

namespace win::testing {

inline constexpr DWORD kPaneStyle = WS_VSCROLL | WS_TABSTOP | ES_AUTOVSCROLL | ES_MULTILINE;
// A right-to-left pane: scroll bar on the left, right-to-left reading, right-aligned (0x7200).
inline constexpr DWORD kRtlExStyle =
    WS_EX_LEFTSCROLLBAR | WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_CLIENTEDGE;

}  // namespace win::testing
