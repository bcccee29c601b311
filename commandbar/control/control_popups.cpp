// Popup menus: an instance of this control taken from the pool (or asked of the host), bound to
// the menu's bar, placed beside the item that opened it or at a point, shown as a topmost tool
// window with its drop shadows, and closed again in chains (sub-menus first). The sub-menu
// timer of a popup opens or closes a sub-menu after the pointer rested on an item.
#include "commandbar/command_bar_colours.h"
#include "commandbar/command_bar_image_list.h"
#include "commandbar/control/control_timers.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/control/popup_placement.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/control_directory.h"
#include "commandbar/model/registry.h"
#include "framework/error_guard.h"

namespace commandbar {

namespace {

// Under the System style popups touch their item and show no join line.
constexpr std::int32_t kNoJoinLineStart = -3000;

std::shared_ptr<PelkCommandBar> TakePopup() {
  auto instance = std::dynamic_pointer_cast<PelkCommandBar>(GetPopupInstance());
  // A new instance from the host is not yet marked: take it before anything else can.
  if (instance)
    instance->SetPopupInUse(true);
  return instance;
}

}  // namespace

std::shared_ptr<cCommandBarControl> PelkCommandBar::RequestPopupInstance() {
  std::shared_ptr<PelkCommandBar> instance;
  RaiseEvent(RequestNewInstance, instance);
  // Only an instance that has started (and so registered itself) can serve.
  if (!instance || instance->hWnd() == nullptr)
    return nullptr;
  return instance;
}

void PelkCommandBar::ShowPopupMenu(std::int32_t x, std::int32_t y,
                                   const std::shared_ptr<cCommandBar>& bar) {
  if (!bar)
    RaiseCommandBarError(eErrObjectVariableNotSet);
  if (HasEnded())
    return;
  ShowMenuPopup(BarItem(bar->Key()), 0, x, y, false, true);
}

// --- Showing ---------------------------------------------------------------------------------

std::shared_ptr<PelkCommandBar> PelkCommandBar::ShowMenuPopup(
    const std::shared_ptr<cCommandBarInt>& bar, std::int32_t position, std::int32_t x,
    std::int32_t y, bool select_first, bool free_popup) {
  if (MenuModeEnding() || !FormTakesCommands())
    return nullptr;
  const auto alive = KeepAlive();
  const std::shared_ptr<PelkCommandBar> popup = TakePopup();
  if (!popup)
    return nullptr;
  RaiseEvent(BeforeShowMenu, std::make_shared<cCommandBar>(popup->hWnd(), bar->Key()));
  // The handler may have ended this control or the instance, or removed the bar.
  if (HasEnded() || popup->HasEnded() || !HasBar(bar->Key()) || BarItem(bar->Key()) != bar ||
      (position > 0 && !ButtonAt(position))) {
    if (!popup->HasEnded())
      popup->SetPopupInUse(false);
    return nullptr;
  }
  popup->InitialiseAsPopup(PopupWidthLimitAt(position, x, y));
  popup->InheritDisplaySettings(*toolbar_images_, *menu_images_, font_);
  popup->SetToolbar(std::make_shared<cCommandBar>(popup->hWnd(), bar->Key()));
  PositionMenuPopup(*popup, position, x, y, select_first, free_popup);
  if (HasEnded() || popup->HasEnded())
    return nullptr;
  PushMenuPopup(popup->hWnd(), window_, free_popup, free_popup && popup_);
  return popup;
}

void PelkCommandBar::InitialiseAsPopup(std::int32_t width_limit) {
  popup_ = true;
  popup_width_limit_ = width_limit;
  if (menu_images_)
    menu_images_->SetDisabledColor(MenuIconDisabledColor());
  orientation_ = 0;
  SetEnabled(true);
}

void PelkCommandBar::InheritDisplaySettings(const cCommandBarImageList& toolbar_images,
                                            const cCommandBarImageList& menu_images,
                                            const std::shared_ptr<framework::StdFont>& font) {
  font_ = font;
  WatchFont();
  toolbar_images_->InitialiseFromInstance(toolbar_images);
  menu_images_->InitialiseFromInstance(menu_images);
}

// Where a popup opened from the item at `position` (at the point x, y when 0) is to go, all but
// its size.
cPopupPlacementRequest PelkCommandBar::PopupRequestAt(std::int32_t position, std::int32_t x,
                                                      std::int32_t y) const {
  cPopupPlacementRequest request;
  request.AtPoint = position == 0;
  request.Point = {x, y};
  request.FromPopup = popup_;
  request.Orientation = orientation_;
  request.RightToLeft = right_to_left_;
  request.SystemStyle = ColorStyle() == eStyleSystem;
  if (position > 0) {
    const cDisplayButtonInfo& item = layout_.DisplayInfo[static_cast<std::size_t>(position - 1)];
    win::POINT top_left{item.Left, item.Top};
    win::POINT bottom_right{item.Right, item.Bottom};
    win::ClientToScreen(window_, &top_left);
    win::ClientToScreen(window_, &bottom_right);
    request.Item = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  }
  if (popup_ && anchor_owner_ != nullptr)
    request.ParentSide = anchor_.Side;
  request.ParentMonitor = popup_ ? anchor_monitor_ : nullptr;
  return request;
}

// A popup is never wider than the work area it is placed in, whose monitor does not depend on
// the popup's size.
std::int32_t PelkCommandBar::PopupWidthLimitAt(std::int32_t position, std::int32_t x,
                                               std::int32_t y) const {
  const win::RECT work = PlacePopup(PopupRequestAt(position, x, y)).WorkArea;
  return work.right - work.left;
}

cPopupPlacement PelkCommandBar::PlacePopupOf(const PelkCommandBar& popup, std::int32_t position,
                                             std::int32_t x, std::int32_t y) const {
  win::RECT outer{};
  win::GetWindowRect(popup.window_, &outer);
  cPopupPlacementRequest request = PopupRequestAt(position, x, y);
  request.Size = {outer.right - outer.left, outer.bottom - outer.top};
  return PlacePopup(request);
}

void PelkCommandBar::PositionMenuPopup(PelkCommandBar& popup, std::int32_t position, std::int32_t x,
                                       std::int32_t y, bool select_first, bool free_popup) {
  const auto alive = popup.KeepAlive();
  cPopupPlacement placement = PlacePopupOf(popup, position, x, y);
  CloseMenus(false);
  if (HasEnded() || popup.HasEnded())
    return;
  SetMenuMode(true, free_popup ? nullptr : window_);
  if (ColorStyle() == eStyleSystem) {
    placement.AnchorStart = kNoJoinLineStart;
    placement.AnchorLength = 0;
  }
  popup.SetPopupAnchor(window_, placement);
  if (position > 0)
    MarkItemShowingMenu(position, popup.window_);
  popup.ShowAsPopupWindow(placement.Rect);
  popup.PaintBar();
  popup.CreatePopupShadows();
  if (select_first)
    popup.HandleMenuKey(win::VK_DOWN, 0);
  if (!popup_)
    CloseOtherBars(window_);
  if (!popup.HasEnded())
    SetMenuPopupWindow(popup.window_);
}

// The opening item shows its menu: hot and open; every other hot item of the opener goes cold.
void PelkCommandBar::MarkItemShowingMenu(std::int32_t position, win::HWND menu) {
  std::vector<std::int32_t> changed;
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(layout_.DisplayInfo.size()); ++i) {
    cDisplayButtonInfo& entry = *Entry(i);
    if (i == position) {
      entry.mouseOver = true;
      entry.ShowingMenu = true;
      entry.hWndMenu = menu;
      changed.push_back(i);
    } else if (entry.mouseOver) {
      entry.mouseOver = false;
      changed.push_back(i);
    }
  }
  if (main_menu_) {
    PaintBar();
    return;
  }
  for (const std::int32_t i : changed)
    PaintButton(i);
}

// The instance's window leaves its form and shows as a topmost tool window at `rect` without
// taking the activation; the display keeps the pointer and keyboard for the program while it is
// up (a press outside the program's windows then still reaches the menus).
void PelkCommandBar::ShowAsPopupWindow(const win::RECT& rect) {
  const auto style = static_cast<win::DWORD>(win::GetWindowLongPtrW(window_, win::GWL_STYLE));
  win::SetWindowLongPtrW(window_, win::GWL_STYLE,
                         static_cast<win::LONG_PTR>((style & ~win::WS_CHILD) | win::WS_POPUP));
  const auto ex_style = static_cast<win::DWORD>(win::GetWindowLongPtrW(window_, win::GWL_EXSTYLE));
  win::SetWindowLongPtrW(
      window_, win::GWL_EXSTYLE,
      static_cast<win::LONG_PTR>((ex_style & ~win::WS_EX_APPWINDOW) | win::WS_EX_TOOLWINDOW |
                                 win::WS_EX_NOACTIVATE | win::WS_EX_MENUGRAB));
  win::SetParent(window_, nullptr);
  win::SetWindowPos(window_, win::HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE);
  Surface().Resized();
}

void PelkCommandBar::SetPopupAnchor(win::HWND owner_bar, const cPopupPlacement& placement) {
  anchor_owner_ = owner_bar;
  anchor_ = {placement.Side, placement.AnchorStart, placement.AnchorLength};
  anchor_monitor_ = placement.Monitor;
  main_menu_ = false;
  last_cursor_ = ReadCursor();
  SetPopupInUse(true);
}

void PelkCommandBar::CreatePopupShadows() {
  shadows_ = {};
  shadows_ = commandbar::CreatePopupShadows(window_);
}

// --- Closing ---------------------------------------------------------------------------------

void PelkCommandBar::CloseMenus(bool hide) {
  CloseMenuPopups(hide);
}

void PelkCommandBar::CloseMenuPopups(bool hide) {
  if (HasEnded())
    return;
  const auto alive = KeepAlive();
  bool closed_any = false;
  if (BoundBar()) {
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(layout_.DisplayInfo.size()); ++i) {
      if (!Entry(i)->ShowingMenu)
        continue;
      const win::HWND menu = Entry(i)->hWndMenu;
      if (menu != nullptr && menu != window_ && IsRegisteredControl(menu))
        MenuControlFromHwnd(menu)->CloseMenus(true);
      // A handler of the closing may have laid this bar out again (no open menus then).
      if (HasEnded())
        return;
      if (cDisplayButtonInfo* entry = Entry(i)) {
        entry->ShowingMenu = false;
        entry->hWndMenu = nullptr;
        closed_any = true;
        if (!main_menu_)
          PaintButton(i);
      }
    }
    if (closed_any && main_menu_)
      PaintBar();
  }
  if (!popup_ || !hide) {
    SetMenuPopupWindow(window_);
    return;
  }
  SetPopupInUse(false);
  StopTimers();
  if (shadows_.Right) {
    RaiseEvent(AfterShowMenu, std::make_shared<cCommandBar>(window_, bar_key_));
    if (HasEnded())
      return;
    PopMenuPopup(window_);
  }
  win::ShowWindow(window_, win::SW_HIDE);
  shadows_ = {};
}

void PelkCommandBar::MenuPopupTick() {
  if (HasEnded())
    return;
  win::KillTimer(window_, kMenuPopupTimer);
  const std::int32_t position = menu_popup_tag_;
  const cDisplayButtonInfo* entry = Entry(position);
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!entry || !button || !entry->mouseOver)
    return;
  if (!SubBarAt(position)) {
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(layout_.DisplayInfo.size()); ++i) {
      cDisplayButtonInfo* open = Entry(i);
      if (!open->ShowingMenu || open->hWndMenu == nullptr)
        continue;
      if (IsRegisteredControl(open->hWndMenu))
        MenuControlFromHwnd(open->hWndMenu)->CloseMenus(true);
      if (HasEnded())
        return;
      if ((open = Entry(i)) != nullptr) {
        open->ShowingMenu = false;
        open->hWndMenu = nullptr;
        PaintButton(i);
      }
    }
    return;
  }
  if (!entry->ShowingMenu)
    ShowButtonMenu(position, false);
}

}  // namespace commandbar
