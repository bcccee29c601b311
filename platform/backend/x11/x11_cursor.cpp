// The pointer shape: the layer's standard cursors as the X cursor font's shapes, on every
// window of the program (the layer has one cursor at a time, as the system does).
#include <X11/cursorfont.h>

#include <iterator>

#include "platform/backend/x11/x11_backend.h"
#include "platform/gdi/icon.h"

namespace win::detail {

namespace {

struct StandardCursor {
  int id;
  unsigned shape;
};

constexpr StandardCursor kShapes[] = {
    {IDC_ARROW, XC_left_ptr},
    {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},
    {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_sb_up_arrow},
    {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner},
    {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow},
    {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_circle},
    {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},
    {IDC_HELP, XC_question_arrow},
};

}  // namespace

// A cursor made from pictures (not a standard one) shows as the arrow.
unsigned X11Backend::CursorShapeOf(HCURSOR cursor) {
  for (const StandardCursor& entry : kShapes) {
    if (LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(entry.id))) ==
        cursor)
      return entry.shape;
  }
  return XC_left_ptr;
}

void X11Backend::CursorChanged(HCURSOR cursor) {
  if (!OnOwnerThread())
    return;
  const unsigned shape = cursor ? CursorShapeOf(cursor) : kNoCursorShape;
  if (shape == cursor_shape_)
    return;
  cursor_shape_ = shape;
  ApplyCursor();
}

void X11Backend::ApplyCursor() {
  ::Window xid_cursor = None;
  if (cursor_shape_ == kNoCursorShape) {
    xid_cursor = BlankCursor();
  } else {
    auto it = font_cursors_.find(cursor_shape_);
    if (it == font_cursors_.end())
      it = font_cursors_.emplace(cursor_shape_, XCreateFontCursor(display_, cursor_shape_)).first;
    xid_cursor = it->second;
  }
  for (const auto& [hwnd, mirror] : mirrors_) {
    if (mirror.xid)
      XDefineCursor(display_, mirror.xid, xid_cursor);
  }
  XFlush(display_);
}

// SetCursor(nullptr) hides the pointer over the program's windows.
Cursor X11Backend::BlankCursor() {
  if (!blank_cursor_) {
    char bits = 0;
    Pixmap empty = XCreateBitmapFromData(display_, root_, &bits, 1, 1);
    XColor black{};
    blank_cursor_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display_, empty);
  }
  return blank_cursor_;
}

}  // namespace win::detail
