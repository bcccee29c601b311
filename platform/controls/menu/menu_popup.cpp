/*
 * Measures, lays out and paints one shown menu and gives it a window of its own. LoadMenuFonts
 * must run first; LayOutLevel then turns the items into row rectangles, column positions and a
 * total size, and CreateLevelWindow makes a window of that size. The window holds the same
 * PopupLevel that its creator holds, so a change to the highlighted row shows at the next paint.
 * RowAt tests points against the rectangles used for painting, which keeps hits and drawing in
 * step. The window procedure gives keys and clicks no meaning of its own.
 */
#include "platform/controls/menu/menu_popup.h"

#include <algorithm>
#include <memory>

#include "platform/controls/menu/menu.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_state.h"

namespace win::detail::menu {

namespace {

constexpr const char16_t* kPopupClass = u"MenuPopup";
constexpr int kFrame = 3;         // raised edge and a pixel of room
constexpr int kCheckColumn = 20;  // room for the check mark
constexpr int kArrowColumn = 16;  // room for the sub-menu arrow
constexpr int kShortcutGap = 20;  // between the label and the shortcut column
constexpr int kSeparatorHeight = 9;

HFONT ItemFont(const MenuFonts& fonts, const MenuItem& item) {
  return (item.state & MFS_DEFAULT) ? fonts.bold.get() : fonts.normal.get();
}

struct Parts {
  std::u16string label;
  std::u16string shortcut;
};

// Cuts at the first tab: "Copy\tCtrl+C" gives the label "Copy" and the shortcut "Ctrl+C". Later
// tabs stay in the shortcut, and without a tab the shortcut is empty.
Parts Split(const std::u16string& text) {
  std::size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos)
    return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// DT_CALCRECT makes DrawTextW measure without drawing. The flags must agree with those DrawLabels
// uses: labels treat an ampersand as a prefix, shortcuts show it as it is, and a mismatch would
// make the column too wide or too narrow.
int TextWidth(HDC dc, HFONT font, const std::u16string& text, UINT flags) {
  if (text.empty())
    return 0;
  SelectedObject chosen(dc, font);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            flags | DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

int RowHeight(HDC dc, HFONT font) {
  SelectedObject chosen(dc, font);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  // Takes the larger of text plus padding and the system menu height: a text height of 16 and
  // SM_CYMENU of 20 give max(22, 19) = 22.
  return std::max<int>(tm.tmHeight + 6, GetSystemMetrics(SM_CYMENU) - 1);
}

// The symbol font shows marks in place of ordinary characters, so the letters the callers pass
// mean something only with that font selected.
void DrawSymbol(HDC dc, const MenuFonts& fonts, char16_t symbol, RECT r) {
  SelectedObject chosen(dc, fonts.symbol.get());
  DrawTextW(dc, &symbol, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Disabled items are drawn embossed: a light copy one pixel down and right under the grey text.
void DrawLabels(HDC dc, const PopupLevel& level, const MenuItem& item, const RECT& row, bool hot) {
  const Parts parts = Split(item.text);
  SelectedObject font(dc, ItemFont(*level.fonts, item));
  RECT label{level.text_x, row.top, level.shortcut_x, row.bottom};
  RECT shortcut{level.shortcut_x, row.top, row.right - kArrowColumn, row.bottom};
  // Works on copies of the rectangles because OffsetRect moves them and the embossed case draws
  // twice. The light copy must come first so that the grey text lies over it.
  auto draw = [&](int dx, COLORREF color) {
    SetTextColor(dc, color);
    RECT l = label;
    RECT s = shortcut;
    OffsetRect(&l, dx, dx);
    OffsetRect(&s, dx, dx);
    DrawTextW(dc, parts.label.c_str(), -1, &l, DT_SINGLELINE | DT_VCENTER);
    DrawTextW(dc, parts.shortcut.c_str(), -1, &s, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  };
  if (item.IsDisabled()) {
    if (!hot)
      draw(1, GetSysColor(COLOR_3DHILIGHT));
    draw(0, GetSysColor(COLOR_GRAYTEXT));
  } else {
    draw(0, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  }
}

void DrawItemText(HDC dc, const PopupLevel& level, const MenuItem& item, const RECT& row,
                  bool hot) {
  // The labels go first because they leave their text colour set in the device context; the check
  // mark and the arrow then take it, so they turn grey on a disabled item.
  DrawLabels(dc, level, item, row, hot);
  if (item.state & MFS_CHECKED)
    DrawSymbol(dc, *level.fonts, (item.type & MFT_RADIOCHECK) ? u'h' : u'a',
               {row.left, row.top, row.left + kCheckColumn, row.bottom});
  if (item.submenu)
    DrawSymbol(dc, *level.fonts, u'8', {row.right - kArrowColumn, row.top, row.right, row.bottom});
}

void PaintLevel(const PopupLevel& level, HDC dc) {
  RECT client{0, 0, level.size.cx, level.size.cy};
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  // The rows are a snapshot from the layout, while the item list is shared and can change while
  // the menu is shown. Testing both sizes keeps the loop inside the shorter one.
  for (std::size_t i = 0; i < level.rows.size() && i < level.object->items.size(); ++i) {
    const MenuItem& item = level.object->items[i];
    const RECT& row = level.rows[i];
    if (item.IsSeparator()) {
      // Only the top edge of this rectangle is drawn, which puts the line in mid-row: a row from
      // 50 to 59 gets it at 53.
      RECT line{row.left, (row.top + row.bottom) / 2 - 1, row.right, row.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool hot = static_cast<int>(i) == level.hot;
    if (hot)
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawItemText(dc, level, item, row, hot);
  }
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The creation parameter points to a local variable of CreateLevelWindow, so it can be read only
  // while CreateWindowExW is still running.
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    AttachWindowState(hwnd, *static_cast<const std::shared_ptr<PopupLevel>*>(cs->lpCreateParams));
  }
  std::shared_ptr<PopupLevel> level = WindowState<PopupLevel>(hwnd);
  switch (msg) {
    // With no non-client area the client area fills the window, so level.size serves as both the
    // window size and the area to paint.
    case WM_NCCALCSIZE:
      return 0;  // the menu draws its own frame
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC dc = BeginPaint(hwnd, &ps)) {
        if (level)
          PaintLevel(*level, dc);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    // Reported as done because PaintLevel fills the whole client area; erasing first would only
    // add flicker.
    case WM_ERASEBKGND:
      return 1;
    // A click must not activate the menu: the owner's window would lose the activation, and that
    // ends the menu.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

void LoadMenuFonts(MenuFonts& fonts) {
  NONCLIENTMETRICSW metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  fonts.normal.reset(CreateFontIndirectW(&metrics.lfMenuFont));
  LOGFONTW bold = metrics.lfMenuFont;
  bold.lfWeight = FW_BOLD;
  fonts.bold.reset(CreateFontIndirectW(&bold));
  LOGFONTW symbol{};
  // A negative height asks for the character height, not the cell height with its leading.
  symbol.lfHeight = -12;
  std::copy_n(kSymbolFontFaceName, std::size(kSymbolFontFaceName), symbol.lfFaceName);
  fonts.symbol.reset(CreateFontIndirectW(&symbol));
}

void LayOutLevel(PopupLevel& level) {
  WindowDC screen(nullptr);
  HDC dc = screen.get();
  const int row_height = RowHeight(dc, level.fonts->normal.get());
  int label_width = 0;
  int shortcut_width = 0;
  for (const MenuItem& item : level.object->items) {
    // Separators add no width, but the second loop still gives them a row, so that row i always
    // belongs to item i.
    if (item.IsSeparator())
      continue;
    const Parts parts = Split(item.text);
    HFONT font = ItemFont(*level.fonts, item);
    label_width = std::max(label_width, TextWidth(dc, font, parts.label, 0));
    shortcut_width = std::max(shortcut_width, TextWidth(dc, font, parts.shortcut, DT_NOPREFIX));
  }
  // With a label 60 wide and a shortcut 40 wide, the text starts at 23, the shortcut at 23 + 60 +
  // 20 = 103, and the width is 103 + 40 + 16 + 3 = 162. Without any shortcut the gap is dropped
  // and the width is 102.
  level.text_x = kFrame + kCheckColumn;
  level.shortcut_x = level.text_x + label_width + (shortcut_width ? kShortcutGap : 0);
  const int width = level.shortcut_x + shortcut_width + kArrowColumn + kFrame;
  level.rows.clear();
  int y = kFrame;
  for (const MenuItem& item : level.object->items) {
    int h = item.IsSeparator() ? kSeparatorHeight : row_height;
    level.rows.push_back({kFrame, y, width - kFrame, y + h});
    y += h;
  }
  level.size = {width, y + kFrame};
}

// The level must be laid out already, since its size becomes the window's. The window starts
// hidden at 0,0 and is placed when it is shown. A null result means creation failed.
HWND CreateLevelWindow(const std::shared_ptr<PopupLevel>& level) {
  RegisterClassOnce(kPopupClass, PopupProc, CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS);
  std::shared_ptr<PopupLevel> param = level;
  level->window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass,
                                  u"", WS_POPUP | WS_CLIPSIBLINGS, 0, 0, level->size.cx,
                                  level->size.cy, nullptr, nullptr, nullptr, &param);
  return level->window;
}

// Reports separators and disabled rows as well, so callers must filter them. The frame around the
// rows gives -1.
int RowAt(const PopupLevel& level, POINT screen) {
  POINT pt = screen;
  ScreenToClient(level.window, &pt);
  for (std::size_t i = 0; i < level.rows.size(); ++i) {
    if (PtInRect(&level.rows[i], pt))
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace win::detail::menu
