// TrackPopupMenuEx: the modal menu loop over the shown menu levels.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

#include "platform/controls/menu/menu.h"
#include "platform/controls/menu/menu_object.h"
#include "platform/controls/menu/menu_popup.h"
#include "platform/window/window.h"

namespace win {

namespace detail::menu {

namespace {

constexpr int kSubmenuOverlap = 3;

// Everything about one running menu; it lives on the stack of TrackPopupMenuEx. The first level is
// the menu itself and each later one is a sub-menu of the level before it. The levels point to the
// fonts here, so they must not outlive the session. A chosen value of 0 means nothing was picked.
struct Session {
  HWND owner = nullptr;
  UINT flags = 0;
  MenuFonts fonts;
  std::vector<std::shared_ptr<PopupLevel>> levels;
  bool done = false;
  UINT chosen = 0;
};

// Set only while a menu runs. It lets EndMenu reach the loop and makes a second, nested menu fail.
Session* g_session = nullptr;

// While a menu is shown, the owner's top-level window is watched: when the program loses the
// activation (another program's window comes to the front) the menu goes, as after a click
// outside it.
struct ActivationWatch {
  HWND window = nullptr;
  WNDPROC previous = nullptr;
};
ActivationWatch g_watch;

LRESULT WatchActivation(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const WNDPROC previous = g_watch.previous;
  // A zero wParam in WM_ACTIVATEAPP means the program is being deactivated. The message is still
  // passed on below, so the window's own handling goes on as usual.
  if ((msg == WM_ACTIVATEAPP && !wparam) || (msg == WM_ACTIVATE && LOWORD(wparam) == WA_INACTIVE))
    EndMenu();
  return previous ? CallWindowProcW(previous, hwnd, msg, wparam, lparam)
                  : DefWindowProcW(hwnd, msg, wparam, lparam);
}

void StartWatchingActivation(HWND owner) {
  // The owner may be a child control, but activation messages go to top-level windows, so the root
  // is the one to watch.
  g_watch.window = GetAncestor(owner, GA_ROOT);
  g_watch.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(g_watch.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchActivation)));
}

void StopWatchingActivation() {
  // The window may have been destroyed while the menu was up, in which case there is no procedure
  // to put back.
  if (IsWindow(g_watch.window) && g_watch.previous)
    SetWindowLongPtrW(g_watch.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_watch.previous));
  g_watch = {};
}

RECT WorkAreaAt(POINT pt) {
  MONITORINFO info;
  GetMonitorInfoW(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// Places a span of `size` at `at` within [low, high): when it does not fit it goes to the other
// side of `flip_at` if there is room there, else it is pushed inside.
int Fit(int at, int size, int low, int high, int flip_at) {
  if (at + size <= high && at >= low)
    return at;
  // With a size of 200 at 700, a range of 0 to 800 and flip_at 706, the span would end at 900, so
  // it goes to 706 - 200 = 506.
  if (flip_at - size >= low && flip_at - size + size <= high)
    return flip_at - size;
  // The lower bound is applied last, so a span larger than the whole range starts at low and
  // overflows at the far end, which keeps the first items visible.
  return std::max(low, std::min(at, high - size));
}

void ShowLevel(Session& s, PopupLevel& level, POINT at) {
  SetWindowPos(level.window, HWND_TOPMOST, at.x, at.y, level.size.cx, level.size.cy,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(level.window, nullptr, TRUE);
  (void)s;
}

PopupLevel* OpenLevel(Session& s, HMENU menu, int index_in_parent) {
  auto object = FindMenu(menu);
  if (!object)
    return nullptr;
  // The owner is told before the layout, so items it adds, removes or changes in its handler are
  // measured and shown.
  if (!(s.flags & TPM_NONOTIFY))
    SendMessageW(s.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(index_in_parent, 0));
  auto level = std::make_shared<PopupLevel>();
  level->menu = menu;
  level->object = object;
  level->fonts = &s.fonts;
  LayOutLevel(*level);
  if (!CreateLevelWindow(level))
    return nullptr;
  s.levels.push_back(std::move(level));
  // The session owns the level; the pointer holds until the level is closed. Its window is still
  // hidden, because the caller needs the size to choose a place.
  return s.levels.back().get();
}

// The argument is a count, not an index: index + 1 keeps level index, and 0 closes everything. The
// innermost level goes first.
void CloseLevelsAbove(Session& s, std::size_t keep) {
  while (s.levels.size() > keep) {
    DestroyWindow(s.levels.back()->window);
    s.levels.pop_back();
  }
}

void SetHot(PopupLevel& level, int row) {
  // Mouse moves within one row come through here again and again; returning early saves a repaint
  // for each.
  if (level.hot == row)
    return;
  level.hot = row;
  InvalidateRect(level.window, nullptr, TRUE);
}

// Disabled items count as selectable: they can be highlighted, and Activate is what refuses them.
bool Selectable(const MenuItem& item) {
  return !item.IsSeparator();
}

int FirstSelectable(const PopupLevel& level) {
  const auto& items = level.object->items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Selectable(items[i]))
      return static_cast<int>(i);
  }
  return -1;
}

// Opens the sub-menu of `row` in level `index` beside that row.
void OpenSubmenu(Session& s, std::size_t index, int row, bool select_first) {
  // Deeper levels must go first so that the new one lands at index + 1. This happens even when the
  // row then opens nothing.
  CloseLevelsAbove(s, index + 1);
  // This reference survives the push_back in OpenLevel, because the vector holds pointers and the
  // level itself does not move.
  PopupLevel& parent = *s.levels[index];
  const MenuItem& item = parent.object->items[row];
  if (!item.submenu || item.IsDisabled())
    return;
  PopupLevel* child = OpenLevel(s, item.submenu, row);
  if (!child)
    return;
  RECT parent_rect;
  GetWindowRect(parent.window, &parent_rect);
  POINT row_top{0, parent.rows[row].top};
  ClientToScreen(parent.window, &row_top);
  RECT work = WorkAreaAt(row_top);
  // The child goes right of the parent, or left of it when there is no room: a parent from 500 to
  // 662 and a child 150 wide would reach 809, so with a work area ending at 800 it moves to 503 -
  // 150 = 353. Vertically the overlap equals the popup's frame, so the child's first row lines up
  // with the parent's row, or its last row does when flipped.
  POINT at{Fit(parent_rect.right - kSubmenuOverlap, child->size.cx, work.left, work.right,
               parent_rect.left + kSubmenuOverlap),
           Fit(row_top.y - kSubmenuOverlap, child->size.cy, work.top, work.bottom,
               row_top.y + parent.rows[row].bottom - parent.rows[row].top + kSubmenuOverlap)};
  ShowLevel(s, *child, at);
  if (select_first)
    SetHot(*child, FirstSelectable(*child));
}

// Only sets the result; the levels stay open until the loop sees the flag after the current
// message.
void Finish(Session& s, UINT command) {
  s.done = true;
  s.chosen = command;
}

// Enter on a row, a click on it or its access character.
void Activate(Session& s, std::size_t index, int row) {
  const MenuItem& item = s.levels[index]->object->items[row];
  if (item.IsSeparator() || item.IsDisabled())
    return;
  if (item.submenu)
    OpenSubmenu(s, index, row, true);
  else
    Finish(s, item.id);
}

void MoveHot(PopupLevel& level, int step) {
  const int n = static_cast<int>(level.object->items.size());
  if (n == 0)
    return;
  // With nothing highlighted the search starts just outside the list. For five items, going up
  // starts at 5 and lands on 4, going down starts at -1 and lands on 0.
  int row = level.hot < 0 ? (step > 0 ? -1 : n) : level.hot;
  // At most n steps, so a menu of separators alone ends the search. Adding n keeps the remainder
  // from going negative when moving up from row 0.
  for (int k = 0; k < n; ++k) {
    row = (row + step + n) % n;
    if (Selectable(level.object->items[row])) {
      SetHot(level, row);
      return;
    }
  }
}

void AccessKey(Session& s, char16_t ch) {
  const std::size_t index = s.levels.size() - 1;
  PopupLevel& level = *s.levels[index];
  std::vector<int> matches;
  for (std::size_t i = 0; i < level.object->items.size(); ++i) {
    if (AccessCharacter(level.object->items[i].text) == ch)
      matches.push_back(static_cast<int>(i));
  }
  // A single match acts at once, as Enter would. With several, the key only moves the highlight to
  // the next match and wraps: for rows 1 and 4 it goes 1, 4, 1.
  if (matches.size() == 1) {
    SetHot(level, matches.front());
    Activate(s, index, matches.front());
  } else if (!matches.empty()) {
    auto next = std::upper_bound(matches.begin(), matches.end(), level.hot);
    SetHot(level, next == matches.end() ? matches.front() : *next);
  }
}

// The virtual-key codes of digits and letters equal their upper-case ASCII codes, so the key can
// be matched without translating it. Lower case agrees with what AccessCharacter returns; 0 means
// the key is no access key.
char16_t KeyCharacter(WPARAM vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(vk)));
  return 0;
}

void Key(Session& s, WPARAM vk) {
  // At least one level is open while the loop runs, so this does not wrap below zero. Keys go to
  // the innermost level alone.
  const std::size_t index = s.levels.size() - 1;
  PopupLevel& level = *s.levels[index];
  switch (vk) {
    case VK_UP:
      MoveHot(level, -1);
      return;
    case VK_DOWN:
      MoveHot(level, 1);
      return;
    case VK_RIGHT:
      if (level.hot >= 0 && level.object->items[level.hot].submenu)
        OpenSubmenu(s, index, level.hot, true);
      return;
    case VK_LEFT:
      // Keeping index levels drops just the innermost one. On the first level the key does
      // nothing, whereas Escape there cancels the whole menu.
      if (index > 0)
        CloseLevelsAbove(s, index);
      return;
    case VK_ESCAPE:
      if (index > 0)
        CloseLevelsAbove(s, index);
      else
        Finish(s, 0);
      return;
    case VK_RETURN:
      if (level.hot >= 0)
        Activate(s, index, level.hot);
      return;
    case VK_MENU:
    case VK_F10:
      Finish(s, 0);
      return;
    default:
      if (char16_t ch = KeyCharacter(vk))
        AccessKey(s, ch);
      return;
  }
}

// The innermost level under a screen point, or -1.
int LevelAt(const Session& s, POINT pt) {
  // Searched from the innermost level outwards, because a sub-menu overlaps its parent and lies on
  // top.
  for (int i = static_cast<int>(s.levels.size()) - 1; i >= 0; --i) {
    RECT r;
    GetWindowRect(s.levels[i]->window, &r);
    if (PtInRect(&r, pt))
      return i;
  }
  return -1;
}

void Hover(Session& s, std::size_t index, int row) {
  PopupLevel& level = *s.levels[index];
  if (row < 0 || !Selectable(level.object->items[row]))
    return;
  // While the pointer stays on a row whose sub-menu is open, nothing more is done; otherwise each
  // small move would close and reopen it.
  const bool same = level.hot == row && s.levels.size() > index + 1;
  SetHot(level, row);
  if (same)
    return;
  if (level.object->items[row].submenu)
    OpenSubmenu(s, index, row, false);
  else
    CloseLevelsAbove(s, index + 1);
}

void Mouse(Session& s, const MSG& msg) {
  const int index = LevelAt(s, msg.pt);
  const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                     msg.message == WM_MBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
                     msg.message == WM_NCRBUTTONDOWN || msg.message == WM_NCMBUTTONDOWN;
  if (index < 0) {
    if (press)
      Finish(s, 0);  // a press outside every menu cancels
    return;
  }
  const int row = RowAt(*s.levels[index], msg.pt);
  const bool release =
      msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (s.flags & TPM_RIGHTBUTTON));
  // Hover runs first, so the row is highlighted and deeper levels are settled before a release
  // acts on it. It closes only levels above this one, so the index stays valid. A release on a row
  // with a sub-menu does nothing more, as Hover has dealt with it.
  Hover(s, static_cast<std::size_t>(index), row);
  if (release && row >= 0 && !s.levels[index]->object->items[row].submenu)
    Activate(s, static_cast<std::size_t>(index), row);
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
         (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// Input belongs to the menu while it is shown; true when the message was the menu's.
bool HandleMenuMessage(Session& s, const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Key(s, msg.wParam);
      return true;
    // The rest of a keystroke is swallowed too, so the focused window does not see a key release
    // whose press went to the menu.
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      return true;
    default:
      break;
  }
  if (IsMouseMessage(msg.message)) {
    Mouse(s, msg);
    return true;
  }
  return false;
}

POINT PlaceFirstLevel(const PopupLevel& level, UINT flags, int x, int y) {
  const int w = level.size.cx;
  const int h = level.size.cy;
  if (flags & TPM_CENTERALIGN)
    x -= w / 2;
  else if (flags & TPM_RIGHTALIGN)
    x -= w;
  if (flags & TPM_VCENTERALIGN)
    y -= h / 2;
  else if (flags & TPM_BOTTOMALIGN)
    y -= h;
  RECT work = WorkAreaAt({x, y});
  // Left-aligned menus flip to the other side of the point: x 900 and width 162 with a limit of
  // 1000 give 738. For centred and right-aligned ones the flip leads back to the position that did
  // not fit, so Fit pushes them inside instead.
  const int flip_x = (flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN)) ? x + w : x;
  const int flip_y = (flags & (TPM_VCENTERALIGN | TPM_BOTTOMALIGN)) ? y + h : y;
  return {Fit(x, w, work.left, work.right, flip_x), Fit(y, h, work.top, work.bottom, flip_y)};
}

void RunLoop(Session& s) {
  while (!s.done) {
    MSG msg;
    // No window filter: messages for other windows of this thread are fetched and dispatched as
    // well, so they keep painting while the menu is up.
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
      break;
    }
    if (got < 0 || !IsWindow(s.owner))
      break;
    if (!HandleMenuMessage(s, msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The first level holds the capture for all levels; sub-menus do not take it.
    if (s.levels.empty() || GetCapture() != s.levels.front()->window)
      break;  // someone else took the mouse: the menu goes
  }
}

}  // namespace

}  // namespace detail::menu

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  using namespace detail::menu;
  if (g_session || !IsMenu(menu) || !IsWindow(owner))
    return FALSE;
  Session session;
  session.owner = owner;
  session.flags = flags;
  LoadMenuFonts(session.fonts);
  // Set before the first message to the owner, so a handler can already call EndMenu; the loop
  // then ends before it fetches anything.
  g_session = &session;
  StartWatchingActivation(owner);
  SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
  if (PopupLevel* first = OpenLevel(session, menu, 0)) {
    ShowLevel(session, *first, PlaceFirstLevel(*first, flags, x, y));
    // With the capture, mouse messages from outside the menu arrive here too, which is how a press
    // there can cancel it.
    SetCapture(first->window);
    RunLoop(session);
  }
  // The order matters: the windows go while the fonts still exist, and the session pointer is
  // cleared before WM_EXITMENULOOP, so the owner can open another menu from that handler.
  CloseLevelsAbove(session, 0);
  StopWatchingActivation();
  g_session = nullptr;
  SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
  if (flags & TPM_RETURNCMD)
    return static_cast<BOOL>(session.chosen);
  // Posted, not sent, so the command runs after this call has returned. Without TPM_RETURNCMD a
  // cancelled menu also returns TRUE.
  if (session.chosen && !(flags & TPM_NONOTIFY))
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(session.chosen, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (!detail::menu::g_session)
    return FALSE;
  detail::menu::g_session->done = true;
  detail::menu::g_session->chosen = 0;
  // The loop tests the flag only between messages and would otherwise stay blocked in GetMessageW.
  // A null window posts to the calling thread, so this has to be called on the menu's own thread.
  PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes the menu loop
  return TRUE;
}

}  // namespace win
