/*
 * Draws and runs a modal message box with the layer's own windows. RunMessageBox fills a Box,
 * CreateBox lays it out and attaches it to a new window, and a modal loop runs until BoxProc
 * stores an answer or the window is gone. Keys, access keys, clicks and closing all end in the
 * same field, Box::answer, which the loop's condition watches. Painting and hit testing share the
 * rectangles that Layout computed, so Layout must run before the window is shown.
 */
#include "platform/backend/x11/x11_message_box.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogs/message_box.h"
#include "platform/dialogs/modal_loop.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "platform/window/owner_placement.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"
#include "platform/window/window_state.h"

namespace win::detail {

namespace {

constexpr char16_t kClassName[] = u"LingvaroMessageBox";
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 420;
constexpr COLORREF kFace = RGB(0xF0, 0xF0, 0xF0);

const std::vector<int>& ButtonsOf(UINT type) {
  static const std::vector<int> sets[] = {{IDOK},
                                          {IDOK, IDCANCEL},
                                          {IDABORT, IDRETRY, IDIGNORE},
                                          {IDYES, IDNO, IDCANCEL},
                                          {IDYES, IDNO},
                                          {IDRETRY, IDCANCEL},
                                          {IDCANCEL, IDTRYAGAIN, IDCONTINUE}};
  // The type values run from 0 to 6 in the order of the sets, so MB_YESNO (4) picks Yes and No. A
  // larger value is held to 6 to keep the index inside the table.
  return sets[std::min<UINT>(type & MB_TYPEMASK, MB_CANCELTRYCONTINUE)];
}

// Labels with their access key after '&'; OK and Cancel answer to Enter and Esc instead.
const char16_t* LabelOf(int button) {
  switch (button) {
    case IDOK:
      return u"OK";
    case IDCANCEL:
      return u"Cancel";
    case IDABORT:
      return u"&Abort";
    case IDRETRY:
      return u"&Retry";
    case IDIGNORE:
      return u"&Ignore";
    case IDYES:
      return u"&Yes";
    case IDNO:
      return u"&No";
    case IDTRYAGAIN:
      return u"&Try Again";
    case IDCONTINUE:
      return u"&Continue";
    default:
      return u"";
  }
}

// The lower-case letter after '&', so "&Try Again" gives 't'; empty for a label without one.
// HandleAccessKey compares typed characters with it.
std::optional<char16_t> AccessKeyOf(int button) {
  std::u16string_view label = LabelOf(button);
  const std::size_t amp = label.find(u'&');
  if (amp == std::u16string_view::npos || amp + 1 >= label.size())
    return std::nullopt;
  return static_cast<char16_t>(std::towlower(label[amp + 1]));
}

// State shared by RunMessageBox and the window procedure. `content` is borrowed from the caller,
// who waits inside RunMessageBox while the box runs. `button_rects` runs parallel to `buttons`,
// and `focused` must stay a valid index into both.
struct Box {
  const MessageBoxContent* content = nullptr;
  std::vector<int> buttons;
  std::vector<RECT> button_rects;
  std::size_t focused = 0;  // starts on the default button; Enter presses it
  RECT text_rect{};
  RECT icon_rect{};
  // The button the mouse went down on; empty when no press is under way.
  std::optional<int> pressed_index;
  // Setting this ends the modal loop.
  std::optional<int> answer;
};

// Cancel where the box has one; a box with one button takes Esc as that button.
std::optional<int> EscapeAnswer(const Box& box) {
  if (std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) != box.buttons.end())
    return IDCANCEL;
  if (box.buttons.size() == 1)
    return box.buttons[0];
  // Yes/No and Abort/Retry/Ignore have no neutral choice, so Esc and the close button leave the
  // box open.
  return std::nullopt;
}

HFONT BoxFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Font and wrapping flags must match the DrawTextW call in Paint, or the text would break at other
// places than the measured size allows for.
SIZE MeasureText(const std::u16string& text) {
  const WindowDC screen(nullptr);
  const SelectedObject font(screen.get(), BoxFont());
  RECT rect{0, 0, kMaxTextWidth, 0};
  DrawTextW(screen.get(), text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Places the icon, the text and the buttons; returns the client size.
SIZE Layout(Box& box) {
  const bool has_icon = (box.content->type & MB_ICONMASK) != 0;
  const SIZE text = MeasureText(box.content->text);
  const int text_left = kMargin + (has_icon ? kIconSize + kMargin : 0);
  const int body_height = std::max<int>(text.cy, has_icon ? kIconSize : 0);
  box.icon_rect = {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
  // Text shorter than the icon is centred beside it: a 16 pixel line next to the 32 pixel icon
  // starts at 12 + 8 = 20.
  const int text_top = kMargin + (body_height - text.cy) / 2;
  box.text_rect = {text_left, text_top, text_left + text.cx, text_top + text.cy};

  const int count = static_cast<int>(box.buttons.size());
  const int buttons_width = count * kButtonWidth + (count - 1) * kButtonGap;
  // The wider of text and button row decides. Three buttons take 3 * 84 + 2 * 8 = 268, so such a
  // box is at least 292 wide.
  const int width = std::max(text_left + text.cx + kMargin, buttons_width + 2 * kMargin);
  const int buttons_top = kMargin + body_height + kMargin;
  // The row is aligned to the right margin; in the 292 pixel box it starts at 12.
  int left = width - kMargin - buttons_width;
  box.button_rects.clear();
  for (int i = 0; i < count; ++i) {
    box.button_rects.push_back(
        {left, buttons_top, left + kButtonWidth, buttons_top + kButtonHeight});
    left += kButtonWidth + kButtonGap;
  }
  return {width, buttons_top + kButtonHeight + kMargin};
}

void DrawIcon(HDC dc, UINT type, const RECT& r) {
  COLORREF fill = RGB(0x1E, 0x64, 0xC8);
  const char16_t* mark = u"i";
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      fill = RGB(0xD0, 0x20, 0x20);
      mark = u"X";
      break;
    case MB_ICONQUESTION:
      mark = u"?";
      break;
    case MB_ICONEXCLAMATION:
      fill = RGB(0xF0, 0xC0, 0x10);
      mark = u"!";
      break;
    default:
      break;
  }
  {
    // Declared before the selections so that they are destroyed after them; a brush or pen must
    // not be deleted while a DC still has it selected.
    const OwnedBrush brush(CreateSolidBrush(fill));
    const OwnedPen pen(CreatePen(PS_SOLID, 1, fill));
    const SelectedObject brush_chosen(dc, brush.get());
    const SelectedObject pen_chosen(dc, pen.get());
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) {
      const POINT triangle[] = {
          {(r.left + r.right) / 2, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
      Polygon(dc, triangle, 3);
    } else {
      Ellipse(dc, r.left, r.top, r.right, r.bottom);
    }
  }
  RECT text = r;
  // Lowering the top by 4 moves the vertically centred mark down by 2 pixels.
  text.top += 4;
  SetTextColor(dc,
               (type & MB_ICONMASK) == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(0xFF, 0xFF, 0xFF));
  DrawTextW(dc, mark, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawButton(HDC dc, const RECT& r, int button, bool focused) {
  {
    const OwnedBrush face(CreateSolidBrush(RGB(0xE1, 0xE1, 0xE1)));
    const OwnedPen border(
        CreatePen(PS_SOLID, focused ? 2 : 1, focused ? RGB(0, 0x78, 0xD7) : RGB(0xAD, 0xAD, 0xAD)));
    const SelectedObject face_chosen(dc, face.get());
    const SelectedObject border_chosen(dc, border.get());
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  RECT text = r;
  SetTextColor(dc, RGB(0, 0, 0));
  // Without DT_NOPREFIX the '&' in the label marks the access key instead of being drawn.
  DrawTextW(dc, LabelOf(button), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND hwnd, Box& box) {
  const PaintDC painting(hwnd);
  const HDC dc = painting.get();
  {
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area is filled here because WM_ERASEBKGND leaves the background to
    // painting.
    FillRect(dc, &client, OwnedBrush(CreateSolidBrush(kFace)).get());
    const SelectedObject font(dc, BoxFont());
    SetBkMode(dc, TRANSPARENT);
    if (box.content->type & MB_ICONMASK)
      DrawIcon(dc, box.content->type, box.icon_rect);
    // DrawIcon leaves its mark's colour in the DC, white for most icons, which must not carry over
    // to the text.
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text = box.text_rect;
    DrawTextW(dc, box.content->text.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX);
    for (std::size_t i = 0; i < box.buttons.size(); ++i)
      DrawButton(dc, box.button_rects[i], box.buttons[i], i == box.focused);
  }
}

// Right and bottom edges are exclusive, and a point in the gap between two buttons hits neither.
std::optional<std::size_t> ButtonAt(const Box& box, POINT point) {
  for (std::size_t i = 0; i < box.button_rects.size(); ++i) {
    const RECT& r = box.button_rects[i];
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      return i;
  }
  return std::nullopt;
}

void MoveFocus(HWND hwnd, Box& box, int step) {
  const auto count = static_cast<int>(box.buttons.size());
  // Adding count keeps the sum from going negative: from button 0 of 3, step -1 gives (0 - 1 + 3)
  // % 3 = 2, the last button.
  box.focused = static_cast<std::size_t>((static_cast<int>(box.focused) + step + count) % count);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Returns true when the key is used up; BoxProc passes other keys to the default procedure.
bool HandleKey(HWND hwnd, Box& box, WPARAM key) {
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      box.answer = box.buttons[box.focused];
      return true;
    case VK_ESCAPE:
      if (auto answer = EscapeAnswer(box))
        box.answer = answer;
      // Esc is used up even when the box has no answer for it.
      return true;
    case VK_TAB:
      MoveFocus(hwnd, box, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      MoveFocus(hwnd, box, 1);
      return true;
    case VK_LEFT:
    case VK_UP:
      MoveFocus(hwnd, box, -1);
      return true;
    default:
      return false;
  }
}

bool HandleAccessKey(Box& box, WPARAM character) {
  const auto typed = static_cast<char16_t>(std::towlower(static_cast<wint_t>(character)));
  for (int button : box.buttons) {
    // An empty access key equals no character, so OK and Cancel cannot match here.
    if (AccessKeyOf(button) == typed) {
      box.answer = button;
      return true;
    }
  }
  return false;
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // CreateBox attaches the state after CreateWindowExW returns, so messages sent during creation
  // take the default path. The shared pointer held here keeps the Box alive until the message is
  // handled.
  const std::shared_ptr<Box> box = WindowState<Box>(hwnd);
  if (!box)
    return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *box);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
      if (HandleKey(hwnd, *box, wparam))
        return 0;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // A plain character stops here whether it matched or not; an unmatched Alt combination goes
      // on to the default procedure.
      if (HandleAccessKey(*box, wparam) || message == WM_CHAR)
        return 0;
      break;
    case WM_LBUTTONDOWN: {
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (auto index = ButtonAt(*box, point)) {
        box->pressed_index = static_cast<int>(*index);
        box->focused = *index;
        // With the capture, the button release arrives here even when the pointer has left the
        // window.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (GetCapture() == hwnd)
        ReleaseCapture();
      auto index = ButtonAt(*box, point);
      // A click counts when press and release hit the same button; sliding off before letting go
      // cancels it. With no press recorded the comparison fails.
      if (index && box->pressed_index == static_cast<int>(*index))
        box->answer = box->buttons[*index];
      box->pressed_index.reset();
      return 0;
    }
    case WM_CLOSE:
      // Closing records an answer and does not destroy the window; RunMessageBox does that after
      // its loop ends.
      if (auto answer = EscapeAnswer(*box))
        box->answer = answer;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void RegisterBoxClass() {
  RegisterClassOnce(kClassName, BoxProc, CS_GLOBALCLASS, 0);
}

HWND CreateBox(const std::shared_ptr<Box>& shown) {
  Box& box = *shown;
  RegisterBoxClass();
  const SIZE client = Layout(box);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style =
      WS_EX_DLGMODALFRAME | ((box.content->type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
  RECT outer{0, 0, client.cx, client.cy};
  // Layout gives the client size; this adds the caption and frame so that the content still fits.
  AdjustWindowRectEx(&outer, style, FALSE, ex_style);
  const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  const POINT at = CentreOnOwner(box.content->owner, size);
  HWND hwnd = CreateWindowExW(ex_style, kClassName, box.content->caption.c_str(), style, at.x, at.y,
                              size.cx, size.cy, box.content->owner, nullptr, nullptr, nullptr);
  if (hwnd)
    AttachWindowState(hwnd, shown);
  return hwnd;
}

class LayerMessageBox : public MessageBoxBackend {
 public:
  void SetDisplayThread(std::thread::id thread) { display_thread_ = thread; }

  std::optional<int> RunMessageBox(const MessageBoxContent& content) override {
    // Another thread gets no value, and no window is created for it. The id is atomic because this
    // check can run on a different thread from the one that sets it.
    if (std::this_thread::get_id() != display_thread_.load())
      return std::nullopt;
    const auto shown = std::make_shared<Box>();
    Box& box = *shown;
    box.content = &content;
    box.buttons = ButtonsOf(content.type);
    // The default button number sits in bits 8 and up: MB_DEFBUTTON2 is 0x100 and gives index 1.
    // An index past the last button falls back to the first.
    const std::size_t default_index = (content.type & MB_DEFMASK) >> 8;
    box.focused = default_index < box.buttons.size() ? default_index : 0;
    // The result when the window cannot be created or the loop ends without a choice: what Esc
    // would answer, else the first button.
    const int dismissed = EscapeAnswer(box).value_or(box.buttons[0]);
    HWND hwnd = CreateBox(shown);
    if (!hwnd)
      return dismissed;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    // The box's own loop: until a button is chosen, the box goes away, or the program quits.
    RunModalLoop([&] { return box.answer || !IsWindow(hwnd); });
    const std::optional<int> answer = box.answer;
    // The loop also ends when the window has been destroyed from elsewhere, so it may already be
    // gone.
    if (IsWindow(hwnd))
      DestroyWindow(hwnd);
    return answer.value_or(dismissed);
  }

 private:
  std::atomic<std::thread::id> display_thread_;
};

}  // namespace

// Every caller shares one instance, and each call replaces the thread that may show boxes.
MessageBoxBackend& DrawnMessageBox(std::thread::id display_thread) {
  static LayerMessageBox box;
  box.SetDisplayThread(display_thread);
  return box;
}

}  // namespace win::detail
