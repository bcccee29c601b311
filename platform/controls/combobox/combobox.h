// "ComboBoxEx32" and the "ComboBox" inside it.
//
// A ComboBoxEx window creates one inner ComboBox child with the same control id (its window
// handle is CBEM_GETCOMBOCONTROL). The drop-down (CBS_DROPDOWN) and simple (CBS_SIMPLE) styles
// give the inner combo an "Edit" child as its edit field (CBEM_GETEDITCONTROL); the drop-down
// list style (CBS_DROPDOWNLIST) has none.
//
// The height given to a combo window is the height of its field plus its drop-down list; the
// window itself keeps the field's height (CB_GETITEMHEIGHT(-1) + 6). The list is a top-level
// popup right below the field; every paint of it sends WM_CTLCOLORLISTBOX (the list's DC, the
// list window) to the ComboBoxEx, and whoever receives that may move the list while it is shown.
// It closes on a choice, Enter, Esc, a click outside it or the loss of the focus.
//
// Notifications go to the ComboBoxEx's parent with the ComboBoxEx as sender: WM_COMMAND with
// CBN_* (CBN_SELCHANGE only for changes the user makes), WM_NOTIFY with CBEN_BEGINEDIT and
// CBEN_ENDEDITW (or CBEN_ENDEDITA after CCM_SETUNICODEFORMAT FALSE). On a choice from the list
// the order is CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE when the selection changed; on a
// cancel CBN_SELENDCANCEL, CBN_CLOSEUP. Keys that move the selection while the list is closed
// send CBN_SELCHANGE at once.
//
// The classes are registered by InitCommonControlsEx with ICC_USEREX_CLASSES (commctrl.h), which
// registers "Edit" too.
#pragma once

#include "platform/base/win_types.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/window/message_ids.h"

namespace win {

inline constexpr const char16_t* WC_COMBOBOXEXW = u"ComboBoxEx32";
inline constexpr const char16_t* WC_COMBOBOXW = u"ComboBox";

// Combo box styles.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;

// Results.
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;

// ComboBox messages.
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_SETEXTENDEDUI = 0x0155;
inline constexpr UINT CB_GETEXTENDEDUI = 0x0156;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;

// WM_COMMAND notification codes.
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// ComboBoxEx messages.
inline constexpr UINT CBEM_INSERTITEMA = WM_USER + 1;
inline constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;
inline constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
inline constexpr UINT CBEM_GETITEMA = WM_USER + 4;
inline constexpr UINT CBEM_SETITEMA = WM_USER + 5;
inline constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
inline constexpr UINT CBEM_GETCOMBOCONTROL = WM_USER + 6;
inline constexpr UINT CBEM_GETEDITCONTROL = WM_USER + 7;
inline constexpr UINT CBEM_SETEXSTYLE = WM_USER + 8;  // wParam mask (0 = every bit), lParam bits
inline constexpr UINT CBEM_SETEXTENDEDSTYLE = WM_USER + 14;
inline constexpr UINT CBEM_GETEXSTYLE = WM_USER + 9;
inline constexpr UINT CBEM_GETEXTENDEDSTYLE = WM_USER + 9;
inline constexpr UINT CBEM_HASEDITCHANGED = WM_USER + 10;
inline constexpr UINT CBEM_INSERTITEMW = WM_USER + 11;
inline constexpr UINT CBEM_SETITEMW = WM_USER + 12;
inline constexpr UINT CBEM_GETITEMW = WM_USER + 13;

// ComboBoxEx extended styles.
inline constexpr DWORD CBES_EX_NOEDITIMAGE = 0x00000001;
inline constexpr DWORD CBES_EX_NOEDITIMAGEINDENT = 0x00000002;
inline constexpr DWORD CBES_EX_PATHWORDBREAKPROC = 0x00000004;
inline constexpr DWORD CBES_EX_NOSIZELIMIT = 0x00000008;
inline constexpr DWORD CBES_EX_CASESENSITIVE = 0x00000010;

// COMBOBOXEXITEM fields.
inline constexpr UINT CBEIF_TEXT = 0x01;
inline constexpr UINT CBEIF_IMAGE = 0x02;
inline constexpr UINT CBEIF_SELECTEDIMAGE = 0x04;
inline constexpr UINT CBEIF_OVERLAY = 0x08;
inline constexpr UINT CBEIF_INDENT = 0x10;
inline constexpr UINT CBEIF_LPARAM = 0x20;

inline constexpr int CBEMAXSTRLEN = 260;
// One indent unit of an item, in pixels.
inline constexpr int kComboIndentPixels = 10;

struct COMBOBOXEXITEMW {
  UINT mask = 0;
  INT_PTR iItem = 0;
  LPWSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int iOverlay = 0;
  int iIndent = 0;
  LPARAM lParam = 0;
};

struct COMBOBOXEXITEMA {
  UINT mask = 0;
  INT_PTR iItem = 0;
  LPSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int iOverlay = 0;
  int iIndent = 0;
  LPARAM lParam = 0;
};

// WM_NOTIFY codes.
inline constexpr UINT CBEN_FIRST = 0u - 800u;
inline constexpr UINT CBEN_BEGINEDIT = CBEN_FIRST - 4;
inline constexpr UINT CBEN_ENDEDITA = CBEN_FIRST - 5;
inline constexpr UINT CBEN_ENDEDITW = CBEN_FIRST - 6;

// Why the editing ended (iWhy).
inline constexpr int CBENF_KILLFOCUS = 1;
inline constexpr int CBENF_RETURN = 2;
inline constexpr int CBENF_ESCAPE = 3;
inline constexpr int CBENF_DROPDOWN = 4;

struct NMCBEENDEDITW {
  NMHDR hdr;
  BOOL fChanged = FALSE;
  int iNewSelection = -1;
  WCHAR szText[CBEMAXSTRLEN] = {};
  int iWhy = 0;
};

struct NMCBEENDEDITA {
  NMHDR hdr;
  BOOL fChanged = FALSE;
  int iNewSelection = -1;
  CHAR szText[CBEMAXSTRLEN] = {};
  int iWhy = 0;
};

namespace detail {
// Registers "ComboBoxEx32", "ComboBox" and the drop-down list (global); used by
// InitCommonControlsEx.
void RegisterComboBoxClasses();
}  // namespace detail

}  // namespace win
