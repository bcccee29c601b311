// Window styles, class styles, window-long indexes, ShowWindow and SetWindowPos constants.
#pragma once

#include "platform/base/win_types.h"

namespace win {

// Window styles (GWL_STYLE).
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Bits 31 and 30 tell the kind of window: popup, child, or overlapped when both are clear.
// WS_OVERLAPPED is 0, so no mask can find it; test that neither of these two bits is set.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
// MonitorFromWindow tests this bit by its number, 0x20000000, so the two must stay equal.
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000 together. A test for a caption has to compare (style & WS_CAPTION) ==
// WS_CAPTION, because a window with only WS_BORDER also gives a nonzero result.
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. The bits
// mean grouping and tab order on a control in a dialog, and caption buttons on a window with a
// caption, so look at the kind of window before reading them.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000; WS_OVERLAPPED adds no bit and only names the kind.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Comes to 0x80880000. It has WS_BORDER without WS_DLGFRAME, so it does not pass a full WS_CAPTION
// test.
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Extended window styles (GWL_EXSTYLE).
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_RIGHT = 0x00001000;
// Zero, like WS_EX_LTRREADING below: the default is the absence of WS_EX_RIGHT or
// WS_EX_RTLREADING, and masking with a zero constant never matches.
inline constexpr DWORD WS_EX_LEFT = 0x00000000;
inline constexpr DWORD WS_EX_RTLREADING = 0x00002000;
inline constexpr DWORD WS_EX_LTRREADING = 0x00000000;
inline constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
inline constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
inline constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
// The layer's own extended style, without a Windows counterpart: a top-level window that shows a
// menu of the program. While one is visible, the display keeps the pointer and the keyboard for
// the program (as menus do under X11), and a press outside the program's windows is offered to
// the thread's mouse hooks as a press on no window (MOUSEHOOKSTRUCT hwnd 0, hit HTNOWHERE)
// before it is dropped, so that the menu can close.
inline constexpr DWORD WS_EX_MENUGRAB = 0x40000000;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// Without this bit in its class, a window gets the second press of a double click as another
// ordinary button-down message.
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;
// The one class style here above the low 16 bits, so class styles need a full UINT. The number
// equals WS_MINIMIZEBOX, but the two belong to different words and must not be mixed.
inline constexpr UINT CS_DROPSHADOW = 0x00020000;

// GetWindowLongPtr / SetWindowLongPtr indexes.
inline constexpr int GWLP_WNDPROC = -4;
// The predefined values have negative indexes; zero and up are byte offsets into the window's own
// extra bytes.
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWLP_USERDATA = -21;
// The older names are aliases with the same numbers, so a call through either name reaches the
// same value.
inline constexpr int GWL_WNDPROC = GWLP_WNDPROC;
inline constexpr int GWL_HINSTANCE = GWLP_HINSTANCE;
inline constexpr int GWL_HWNDPARENT = GWLP_HWNDPARENT;
// The style words have only a GWL_ name, as they stay 32 bits wide where the GWLP_ values are as
// wide as a pointer.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = GWLP_USERDATA;
inline constexpr int GWL_ID = GWLP_ID;

// GetClassLongPtr / SetClassLongPtr indexes.
inline constexpr int GCLP_MENUNAME = -8;
// These numbers overlap the window indexes: -16 is GCLP_HMODULE here but GWL_STYLE there, and -20
// is GCL_CBCLSEXTRA or GWL_EXSTYLE. All are plain int, so the compiler does not notice an index
// passed to the wrong family of calls.
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HICON = -14;
inline constexpr int GCLP_HMODULE = -16;
inline constexpr int GCL_CBWNDEXTRA = -18;
inline constexpr int GCL_CBCLSEXTRA = -20;
inline constexpr int GCLP_WNDPROC = -24;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCW_ATOM = -32;
inline constexpr int GCLP_HICONSM = -34;

// CreateWindowEx defaults and the special insert-after values of SetWindowPos.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);
// These are marker values, not handles of windows, and HWND_TOP is the same as a null handle. They
// are const instead of constexpr because reinterpret_cast is not allowed in a constant expression.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(-3);
// Not an insert-after value but a message target: SetSysColors sends WM_SYSCOLORCHANGE to it.
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
// The commands are numbers to choose from, not bits to combine. SW_SHOWNORMAL and SW_NORMAL are
// both 1, and 3 has two names as well, so a switch can list only one name of each pair.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;
inline constexpr int SW_FORCEMINIMIZE = 11;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags name what to leave alone, so a call with no flags moves, resizes, restacks and
// activates the window.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
// To have the frame worked out again and nothing else changed, combine it with NOSIZE, NOMOVE,
// NOZORDER and NOACTIVATE: 0x37.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;  // set in WM_WINDOWPOSCHANGED when it applies
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;  // set in WM_WINDOWPOSCHANGED when it applies
inline constexpr UINT SWP_DEFERERASE = 0x2000;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// Next means further down the Z order and previous means further up.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

// GetAncestor.
inline constexpr UINT GA_PARENT = 1;
// GA_ROOT follows parents only; GA_ROOTOWNER follows owners too, so a dialog owned by a main
// window leads to that main window.
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

// ChildWindowFromPointEx.
inline constexpr UINT CWP_ALL = 0x0000;
// The skip flags combine, for example 0x0003 to pass over both hidden and disabled children;
// CWP_ALL is simply no flag.
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;

// Layered windows.
inline constexpr DWORD LWA_COLORKEY = 0x00000001;
// The LWA_ and ULW_ flags agree on 1 and 2 but belong to different calls, and 4 exists only as
// ULW_OPAQUE.
inline constexpr DWORD LWA_ALPHA = 0x00000002;
inline constexpr DWORD ULW_COLORKEY = 0x00000001;
inline constexpr DWORD ULW_ALPHA = 0x00000002;
inline constexpr DWORD ULW_OPAQUE = 0x00000004;

}  // namespace win
