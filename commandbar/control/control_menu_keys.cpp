// Menu keyboard navigation: in menu mode the keyboard hook hands each key press to the control
// that is the keyboard target. In a popup the arrows, Home and End move the selection (the hot
// item, set "from the keyboard": no hover opening), Enter and access keys choose or open, Esc
// and Left close, Right opens a sub-menu or moves to the next title of the menu bar. On a bar,
// Left and Right move along it and Up, Down and access keys open a title's menu (a vertical bar
// exchanges the two pairs).
//
// Keyboard selection may rest on a disabled or locked item, but such an item is never chosen
// and its sub-menu never opened by Enter, Up, Down or its access key.
#include <algorithm>
#include <exception>

#include "commandbar/control/control_timers.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"

namespace commandbar {

namespace {

// A position one step on, round the ends.
std::int32_t Wrap(std::int32_t position, std::int32_t count) {
  if (position < 1)
    return count;
  if (position > count)
    return 1;
  return position;
}

int ExchangeForVerticalBar(int key) {
  switch (key) {
    case win::VK_LEFT:
      return win::VK_UP;
    case win::VK_UP:
      return win::VK_LEFT;
    case win::VK_RIGHT:
      return win::VK_DOWN;
    case win::VK_DOWN:
      return win::VK_RIGHT;
    default:
      return key;
  }
}

}  // namespace

void PelkCommandBar::HandleMenuKey(std::int32_t virtual_key, std::int32_t) {
  if (!InMenuMode() || HasEnded() || !BoundBar())
    return;
  const auto alive = KeepAlive();
  try {
    const std::int32_t hot = HotPosition();
    if (popup_)
      HandlePopupKey(virtual_key, hot);
    else
      HandleBarKey(virtual_key, hot);
  } catch (const std::exception&) {
    // A key that cannot be handled is dropped; it stays consumed.
  }
}

void PelkCommandBar::HandlePopupKey(std::int32_t key, std::int32_t hot) {
  SetMenuPopupWindow(window_);
  switch (key) {
    case win::VK_RETURN:
      if (hot >= 1)
        ChooseByKeyboard(hot);
      break;
    case win::VK_ESCAPE:
      CloseOnEscape();
      break;
    case win::VK_END:
      SelectMenuItem(-1, false, true);
      break;
    case win::VK_HOME:
      SelectMenuItem(1, true, false);
      break;
    case win::VK_UP:
      SelectMenuItem(-1, false, false);
      break;
    case win::VK_DOWN:
      SelectMenuItem(1, false, false);
      break;
    case win::VK_LEFT:
      MoveToAdjacentMenu(-1);
      break;
    case win::VK_RIGHT:
      MoveToAdjacentMenu(1);
      break;
    default:
      if (const std::int32_t match = MnemonicMatch(key))
        ChooseByKeyboard(match);
      break;
  }
}

void PelkCommandBar::HandleBarKey(std::int32_t key, std::int32_t hot) {
  if (orientation_ == 1 || orientation_ == 2)
    key = ExchangeForVerticalBar(key);
  switch (key) {
    case win::VK_ESCAPE:
      SetMenuMode(false, nullptr);
      TrackMouseMove(0);
      break;
    case win::VK_LEFT:
      SelectMenuItem(-1, false, false);
      break;
    case win::VK_RIGHT:
      SelectMenuItem(1, false, false);
      break;
    case win::VK_UP:
    case win::VK_DOWN:
      if (hot >= 1 && ItemReacts(hot))
        ShowButtonMenu(hot, true);
      break;
    default:
      // Enter included: an access key opens its title's menu; a title without one does nothing.
      if (const std::int32_t match = MnemonicMatch(key))
        ShowButtonMenu(match, true);
      break;
  }
}

// Enter or an access key in a popup: an item with a sub-menu opens it with its first item
// selected; any other item is chosen. An item that does not react is neither.
void PelkCommandBar::ChooseByKeyboard(std::int32_t position) {
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!button || !ItemReacts(position))
    return;
  if (SubBarAt(position))
    ShowButtonMenu(position, true);
  else
    ExecuteButton(position);
}

// The first item, in bar order, that reacts and whose access key is typed with `key`.
std::int32_t PelkCommandBar::MnemonicMatch(std::int32_t key) const {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar)
    return 0;
  const std::int32_t count =
      std::min<std::int32_t>(bar->Count(), static_cast<std::int32_t>(layout_.DisplayInfo.size()));
  for (std::int32_t position = 1; position <= count; ++position) {
    if (bar->Item(position)->MatchesMnemonic(key) && ItemReacts(position))
      return position;
  }
  return 0;
}

// The control that opened this popup closes the popups opened from its items and takes the
// keyboard (a popup shown at a point stays open: no item of its owner opened it).
void PelkCommandBar::CloseMenusOfOwner() {
  if (anchor_owner_ == nullptr || !IsRegisteredControl(anchor_owner_))
    return;
  MenuControlFromHwnd(anchor_owner_)->CloseMenus(false);
}

// Esc in a popup. A menu shown at a point closes with its level: no bar title opened it, so
// there is nothing to hand the keyboard back to (the tray menu of a hidden window would stay on
// screen, holding the keyboard). Any other popup closes as its owner's menu.
void PelkCommandBar::CloseOnEscape() {
  if (ShownAtAPoint()) {
    SetMenuMode(false, nullptr);
    return;
  }
  CloseMenusOfOwner();
}

bool PelkCommandBar::ShownAtAPoint() const {
  const std::vector<cMenuPopupStack> stack = MenuPopupStack();
  return std::any_of(stack.begin(), stack.end(), [this](const cMenuPopupStack& entry) {
    return entry.hWnd == window_ && entry.ShownAsPopup;
  });
}

void PelkCommandBar::SelectMenuItem(std::int32_t direction, bool first, bool last) {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar)
    return;
  const std::int32_t count =
      std::min<std::int32_t>(bar->Count(), static_cast<std::int32_t>(layout_.DisplayInfo.size()));
  if (count == 0)
    return;
  const std::int32_t hot = HotPosition();
  std::int32_t position = first ? 1 : last ? count : Wrap(hot + direction, count);
  if (first)
    direction = 1;
  if (last)
    direction = -1;
  std::int32_t found = 0;
  for (std::int32_t step = 0; step < count; ++step) {
    const std::shared_ptr<cButtonInt> button = bar->Item(position);
    if (button->Visible() && button->Style() != eSeparator) {
      found = position;
      break;
    }
    position = Wrap(position + direction, count);
  }
  if (found == 0 || found == hot)
    return;
  SetButtonHotState(0, found, false, true);
  if (!HasEnded())
    win::KillTimer(window_, kLostMouseTimer);
}

void PelkCommandBar::MoveToAdjacentMenu(std::int32_t direction) {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar || bar->Count() == 0)
    return;
  const std::int32_t hot = HotPosition();
  if (direction > 0 && hot >= 1) {
    if (SubBarAt(hot) && ItemReacts(hot)) {
      ShowButtonMenu(hot, true);
      return;
    }
  }
  CloseMenusOfOwner();
  const win::HWND target_window = MenuPopupWindow();
  if (target_window == nullptr || !IsRegisteredControl(target_window))
    return;
  auto target = std::dynamic_pointer_cast<PelkCommandBar>(MenuControlFromHwnd(target_window));
  if (target && target->IsPopupInstance()) {
    // A sub-menu closed: Left stops there, Right goes on to the next title of the bar that
    // started menu mode.
    if (direction < 0)
      return;
    const win::HWND source = MenuModeSource();
    if (source == nullptr || !IsRegisteredControl(source))
      return;
    target = std::dynamic_pointer_cast<PelkCommandBar>(MenuControlFromHwnd(source));
  }
  if (target)
    target->OpenAdjacentBarMenu(direction);
}

void PelkCommandBar::OpenAdjacentBarMenu(std::int32_t direction) {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar)
    return;
  const std::int32_t count =
      std::min<std::int32_t>(bar->Count(), static_cast<std::int32_t>(layout_.DisplayInfo.size()));
  if (count == 0)
    return;
  const std::int32_t hot = HotPosition();
  const std::int32_t start = hot >= 1 ? hot : 1;
  std::int32_t taken = start;
  for (std::int32_t position = Wrap(start + direction, count); position != start;
       position = Wrap(position + direction, count)) {
    if (Entry(position)->Hidden)
      continue;
    const std::shared_ptr<cButtonInt> button = bar->Item(position);
    if ((button->Style() != eSeparator && button->Visible() && button->Enabled()) ||
        button->Style() == ePanel) {
      taken = position;
      break;
    }
  }
  SetButtonHotState(0, taken, false, false);
  const win::HWND target = MenuPopupWindow();
  if (target != nullptr && IsRegisteredControl(target))
    MenuControlFromHwnd(target)->HandleMenuKey(win::VK_DOWN, 0);
}

}  // namespace commandbar
