/*
 * Shows the bound bar as a row of captions in a picture box and turns clicks, popup menu choices
 * and shortcut keys into ButtonClick events. SetToolbar binds a bar, LayOut turns its visible
 * buttons into rectangles in items_, and both painting and hit testing work from those rectangles.
 * ClickItem, TrackBar and TakeShortcut are the ways in, and they meet in ChooseItem, which toggles
 * the item and then raises the event. The bound bar is remembered by key and looked up again at
 * each use, so a bar that has left the model is noticed. Registration and the keyboard hook last
 * from Realize to Unrealize.
 */
#include "app/command_bar/plain_command_bar.h"

#include <algorithm>

#include "commandbar/command_bar_colours.h"
#include "commandbar/drawing_primitives.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "commandbar/text_primitives.h"
#include "framework/forms/form.h"
#include "framework/runtime_error.h"
#include "platform/controls/menu/menu.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr int kCaptionPadding = 14;  // pixels around a caption
constexpr int kSeparatorWidth = 8;
constexpr int kBarIndent = 2;

// The main menu's bar whose shortcut keys the keyboard hook serves (one per thread).
PlainCommandBar* g_shortcut_bar = nullptr;

// GetKeyState sets the high bit while a key is down, as of the message being handled. Ctrl and
// Shift held together give eCtrlMask | eShiftMask.
int Modifiers() {
  int modifiers = 0;
  if (win::GetKeyState(win::VK_SHIFT) & 0x8000)
    modifiers |= commandbar::eShiftMask;
  if (win::GetKeyState(win::VK_CONTROL) & 0x8000)
    modifiers |= commandbar::eCtrlMask;
  if (win::GetKeyState(win::VK_MENU) & 0x8000)
    modifiers |= commandbar::eAltMask;
  return modifiers;
}

// A popup menu of the layer for one bar, built down through its drop-down bars. Each chosen
// command id names an entry of `choices`: the bar and the 1-based position of the item.
class MenuOfBar {
 public:
  // Holds the bar itself, since an item picked in a sub-menu belongs to a bar other than the one
  // the menu was opened for.
  struct Choice {
    std::shared_ptr<commandbar::cCommandBarInt> bar;
    std::int32_t position;
  };

  explicit MenuOfBar(const std::shared_ptr<commandbar::cCommandBarInt>& bar)
      : menu_(Build(bar, 0)) {}
  // Destroying a menu also destroys the sub-menus attached to it, so only the root handle is kept.
  ~MenuOfBar() { win::DestroyMenu(menu_); }
  MenuOfBar(const MenuOfBar&) = delete;
  MenuOfBar& operator=(const MenuOfBar&) = delete;

  win::HMENU Handle() const { return menu_; }
  // Ids are positions in choices_ plus one: id 3 is choices_[2]. Id 0, which means that nothing
  // was picked, gives null.
  const Choice* ChoiceOf(win::UINT id) const {
    return id >= 1 && id <= choices_.size() ? &choices_[id - 1] : nullptr;
  }

 private:
  static constexpr int kDepthLimit = 8;  // a bar that drops itself down stops here

  win::HMENU Build(const std::shared_ptr<commandbar::cCommandBarInt>& bar, int depth) {
    win::HMENU menu = win::CreatePopupMenu();
    const auto buttons = bar->Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const commandbar::cButtonInt& button = *buttons[i];
      if (!button.Visible())
        continue;
      if (button.Style() == commandbar::eSeparator) {
        win::AppendMenuW(menu, win::MF_SEPARATOR, 0, nullptr);
        continue;
      }
      // A menu item shows what follows the tab in a column of its own, where shortcuts are
      // expected.
      std::u16string text = button.Caption();
      if (const std::u16string shortcut = button.ShortcutText(); !shortcut.empty())
        text += u"\t" + shortcut;
      win::UINT flags = win::MF_STRING;
      if (!button.Enabled() || button.Locked())
        flags |= win::MF_GRAYED;
      if (button.Checked())
        flags |= win::MF_CHECKED;
      const auto sub_bar = button.Bar();
      // The root bar has depth 0. At depth 8 a button that drops a bar down becomes an ordinary
      // item that can be chosen, which ends the recursion for a bar that contains itself.
      if (sub_bar && depth < kDepthLimit) {
        win::AppendMenuW(menu, flags | win::MF_POPUP,
                         reinterpret_cast<win::UINT_PTR>(Build(sub_bar, depth + 1)), text.c_str());
        continue;
      }
      // The position counts hidden buttons and separators too, because ChooseItem addresses the
      // bar's full list. For a button, a separator and a button, the last one gets id 2 but
      // position 3.
      choices_.push_back({bar, static_cast<std::int32_t>(i + 1)});
      win::AppendMenuW(menu, flags, choices_.size(), text.c_str());
    }
    return menu;
  }

  // Must stay declared before menu_: members are initialised in declaration order, and Build,
  // which makes menu_, already appends to this vector.
  std::vector<Choice> choices_;
  win::HMENU menu_;
};

}  // namespace

// Index 0 is the bar docked at the top; other indexes start hidden. The alignment and visibility
// are set before the control is realized, and the returned surface shares ownership of the
// control.
std::shared_ptr<CommandBarSurface> CreateCommandBar(framework::Form& form, std::u16string name,
                                                    int index) {
  auto& bar = form.CreateControl<PlainCommandBar>(std::move(name));
  bar.SetIndex(index);
  if (index == 0) {
    bar.SetAlign(framework::Align::kTop);
  } else {
    bar.SetVisible(false);
  }
  form.RealizeControl(bar);
  return std::dynamic_pointer_cast<CommandBarSurface>(bar.shared_from_this());
}

PlainCommandBar::PlainCommandBar(framework::Form& form, std::u16string name)
    : PictureBox(form, std::move(name)) {
  SetBorderStyle(0);
  // Mouse positions then arrive in pixels, the unit of the rectangles in items_.
  SetScaleMode(framework::ScaleMode::kPixels);
  Paint.Connect([this] { PaintBar(); });
  MouseDown.Connect([this](int button, int, double x, double y) { OnMouseDown(button, x, y); });
  // Two events are named Resize: the picture box's is listened to here, and the surface's is
  // raised for the host. Laying out first lets the host's handlers find current item rectangles.
  framework::PictureBox::Resize.Connect([this] {
    LayOut();
    RaiseEvent(CommandBarSurface::Resize);
  });
}

PlainCommandBar::~PlainCommandBar() {
  RemoveShortcutHook();
}

std::shared_ptr<commandbar::cCommandBarControl> PlainCommandBar::Model() {
  return std::dynamic_pointer_cast<commandbar::cCommandBarControl>(shared_from_this());
}

std::shared_ptr<commandbar::cButtons> PlainCommandBar::Buttons() {
  return std::make_shared<commandbar::cButtons>(hWnd());
}

std::shared_ptr<commandbar::cCommandBars> PlainCommandBar::CommandBars() {
  return std::make_shared<commandbar::cCommandBars>(hWnd());
}

// The model knows a control by its window handle, so registration waits until there is one. The
// flag keeps a repeated call from registering twice.
void PlainCommandBar::Realize() {
  PictureBox::Realize();
  if (!hWnd() || registered_)
    return;
  commandbar::RegisterControl(hWnd(), Model());
  registered_ = true;
  InstallShortcutHook();
}

// The hook goes first, so no key reaches a bar being taken down. Detaching and unregistering need
// the window handle, so the base class takes its turn last.
void PlainCommandBar::Unrealize() {
  RemoveShortcutHook();
  if (registered_) {
    LetBarGo();
    registered_ = false;
    try {
      commandbar::UnregisterControl(hWnd());
    } catch (const framework::RuntimeError&) {
      // The model was dropped meanwhile (a reset of the layer): nothing left to forget.
    }
  }
  PictureBox::Unrealize();
}

// The old bar is let go while bound_key_ still names it. A null bar leaves the key empty, and
// LayOut then just clears the row.
void PlainCommandBar::SetToolbar(const std::shared_ptr<commandbar::cCommandBar>& bar) {
  SetPopupInUse(true);
  LetBarGo();
  bound_key_ = bar ? bar->Key() : std::u16string();
  if (!bound_key_.empty())
    commandbar::BarItem(bound_key_)->AttachWindow(hWnd(), ParentForm().hWnd());
  LayOut();
}

// Detaches this window only if the model is still set up, still has the bar and has the window
// attached to it. bound_key_ itself is left as it is.
void PlainCommandBar::LetBarGo() {
  if (bound_key_.empty() || !commandbar::IsModelSetUp() || !commandbar::HasBar(bound_key_))
    return;
  const auto bar = commandbar::BarItem(bound_key_);
  if (bar->IsAttached(hWnd()))
    bar->DetachWindow(hWnd());
}

std::int32_t PlainCommandBar::Style() const {
  return commandbar::ColorStyle();
}

// The colour style is shared by the bars rather than kept per control, so a change made through
// one has to redraw them all. Setting the current style again costs no redraw.
void PlainCommandBar::SetStyle(std::int32_t style) {
  if (style == commandbar::ColorStyle())
    return;
  commandbar::SetColorStyle(style);
  commandbar::RedrawAllBars();
}

// Changes to other bars are ignored, even those this one drops down, because their menus are built
// afresh at each opening. Only a change of buttons or size can move rectangles; the rest needs
// just a repaint.
void PlainCommandBar::OnBarChanged(commandbar::cCommandBarInt& bar, commandbar::EBarChange code,
                                   const std::shared_ptr<commandbar::cButtonInt>&) {
  if (bar.Key() != bound_key_)
    return;
  if (code == commandbar::eBarChangeButtons || code == commandbar::eBarChangeSize)
    LayOut();
  Refresh();
}

// The pointer starts null and is handed to the event's handlers to fill, so the result is null
// when none does.
std::shared_ptr<commandbar::cCommandBarControl> PlainCommandBar::RequestPopupInstance() {
  std::shared_ptr<commandbar::cCommandBarControl> instance;
  RaiseEvent(RequestNewInstance, instance);
  return instance;
}

void PlainCommandBar::RefreshColours() {
  Refresh();
}

// Making the bar the panel's container first means that the position LayOut gives it counts from
// the bar's corner.
void PlainCommandBar::AdoptPanelControl(framework::Control& panel) {
  panel.SetContainer(*this);
  LayOut();
}

win::RECT PlainCommandBar::ItemRect(std::u16string_view key) const {
  for (const Item& item : items_) {
    if (item.key == key)
      return item.rect;
  }
  return {};
}

// Captions side by side; a panel takes its panel width and gets its control placed over it,
// vertically centred.
void PlainCommandBar::LayOut() {
  // Cleared before the checks, so that an unbound or vanished bar leaves nothing to paint or
  // click.
  items_.clear();
  if (!hWnd() || bound_key_.empty() || !commandbar::HasBar(bound_key_))
    return;
  win::RECT client{};
  win::GetClientRect(hWnd(), &client);
  const win::HDC dc = win::GetDC(hWnd());
  // Text is measured in the font PaintBar draws with; another font would give widths that don't
  // fit the captions.
  const win::HGDIOBJ old_font = win::SelectObject(dc, ContainerSurface().FontHandle());
  int x = kBarIndent;
  for (const auto& button : commandbar::BarItem(bound_key_)->Buttons()) {
    if (!button->Visible())
      continue;
    int width = kSeparatorWidth;
    if (button->Style() == commandbar::ePanel) {
      width = button->PanelWidth();
      if (const auto panel = button->PanelControl()) {
        const double height = panel->Height();
        // Move takes twips, at 15 to a pixel. In a bar 30 pixels high, a panel 300 twips high
        // lands at (450 - 300) / 2 = 75 twips from the top; one taller than the bar starts at 0.
        panel->Move(x * 15.0, std::max(0.0, (client.bottom * 15.0 - height) / 2), width * 15.0,
                    height);
        panel->SetVisible(true);
      }
    } else if (button->Style() != commandbar::eSeparator) {
      // Measured without the mnemonic marks, so they add no width. A first caption 40 pixels wide
      // takes 54 with its padding, running from x = 2 to 56, where the next item begins.
      const std::u16string caption = commandbar::RemoveMnemonicMarks(button->Caption());
      win::SIZE size{};
      win::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      width = size.cx + kCaptionPadding;
    }
    items_.push_back({button->Key(), win::RECT{x, 0, x + width, client.bottom}});
    x += width;
  }
  // The borrowed font is deselected before the DC is released; the container's surface still owns
  // it.
  win::SelectObject(dc, old_font);
  win::ReleaseDC(hWnd(), dc);
  Refresh();
}

// Paints through a DC of its own: the container's lasting DC keeps the clipping of the moment it
// was made, which leaves out the places panel controls had before they moved.
void PlainCommandBar::PaintBar() {
  const win::HDC dc = win::GetDC(hWnd());
  win::RECT client{};
  win::GetClientRect(hWnd(), &client);
  commandbar::FillOwnerGradient(hWnd(), ParentForm().hWnd(), dc, commandbar::ToolbarBackEndColor(),
                                commandbar::ToolbarBackStartColor(), 0, 0, client.right,
                                client.bottom, true, Style() == commandbar::eStyleSystem);
  if (bound_key_.empty() || !commandbar::HasBar(bound_key_)) {
    win::ReleaseDC(hWnd(), dc);
    return;
  }
  const win::HGDIOBJ old_font = win::SelectObject(dc, ContainerSurface().FontHandle());
  const auto bar = commandbar::BarItem(bound_key_);
  for (const Item& item : items_) {
    // Enabled, locked and caption are read from the model at each paint, which is why a Refresh
    // alone shows a changed state.
    const auto button = bar->Item(commandbar::IndexOrKey(item.key));
    if (button->Style() == commandbar::ePanel || button->Style() == commandbar::eSeparator)
      continue;
    const int width = item.rect.right - item.rect.left;
    const int height = item.rect.bottom - item.rect.top;
    // pressed_key_ is set only while the item's menu is open. The highlight leaves one pixel free
    // above and below: in a bar 24 pixels high it covers 22, starting at y = 1.
    if (item.key == pressed_key_) {
      commandbar::FillGradientRect(dc, commandbar::ButtonPressedStartColor(),
                                   commandbar::ButtonPressedEndColor(), item.rect.left, 1, width,
                                   height - 2, false);
      commandbar::DrawRectOutline(dc, commandbar::HotBorderColor(), item.rect.left, 1, width,
                                  height - 2);
    }
    const bool enabled = button->Enabled() && !button->Locked();
    commandbar::DrawBarCaption(
        dc, button->Caption().c_str(), item.rect.left, item.rect.top, width, height,
        enabled ? commandbar::ToolbarTextColor() : commandbar::ToolbarTextDisabledColor(), 0, true);
  }
  win::SelectObject(dc, old_font);
  win::ReleaseDC(hWnd(), dc);
}

void PlainCommandBar::OnMouseDown(int button, double x, double y) {
  if (button != framework::kLeftButton)
    return;
  const win::POINT point{static_cast<int>(x), static_cast<int>(y)};
  for (const Item& item : items_) {
    // PtInRect leaves out the right and bottom edges, so neighbours that share an edge don't both
    // match: with items at 2 to 56 and 56 to 90, x = 56 hits the second.
    if (win::PtInRect(&item.rect, point)) {
      // Leave the loop right after the click: its handlers can cause a new layout, which rebuilds
      // items_ under the iteration.
      ClickItem(item.key);
      return;
    }
  }
}

void PlainCommandBar::ClickItem(std::u16string_view key) {
  // Handlers run from here may close the form, so the control is kept alive until the method is
  // done.
  const auto alive = KeepAlive();
  if (bound_key_.empty() || !commandbar::HasBar(bound_key_))
    return;
  const auto bar = commandbar::BarItem(bound_key_);
  const std::int32_t position = bar->IndexOfKey(key);
  // Positions start at 1; 0 means that the bar has no button with this key.
  if (position == 0)
    return;
  const auto button = bar->Item(position);
  if (!button->Enabled() || button->Locked() || button->Style() == commandbar::ePanel)
    return;
  const auto sub_bar = button->Bar();
  if (!sub_bar) {
    ChooseItem(bar, position);
    return;
  }
  const win::RECT rect = ItemRect(key);
  win::POINT below{rect.left, rect.bottom};
  win::ClientToScreen(hWnd(), &below);
  // `key` may be a view into items_, which a layout can rebuild while the menu is open. It is
  // copied here and not used after TrackBar.
  pressed_key_ = std::u16string(key);
  Refresh();
  TrackBar(sub_bar, below.x, below.y);
  // The chosen command may have taken the window down; then there is nothing to repaint.
  if (hWnd()) {
    pressed_key_.clear();
    Refresh();
  }
}

void PlainCommandBar::ShowPopupMenu(int x, int y,
                                    const std::shared_ptr<commandbar::cCommandBar>& bar) {
  if (bar)
    TrackBar(commandbar::BarItem(bar->Key()), x, y);
}

void PlainCommandBar::TrackBar(const std::shared_ptr<commandbar::cCommandBarInt>& bar, int x,
                               int y) {
  const auto alive = KeepAlive();
  MenuOfBar menu(bar);
  // TPM_RETURNCMD makes the call wait for the user and return the picked id instead of sending a
  // command message. A dismissed menu returns 0, for which ChoiceOf gives null. The menu object
  // outlives ChooseItem, so the choice pointer stays valid.
  const win::UINT id = static_cast<win::UINT>(win::TrackPopupMenuEx(
      menu.Handle(), win::TPM_RETURNCMD | win::TPM_LEFTALIGN, x, y, ParentForm().hWnd(), nullptr));
  if (const MenuOfBar::Choice* choice = menu.ChoiceOf(id))
    ChooseItem(choice->bar, choice->position);
}

void PlainCommandBar::ChooseItem(const std::shared_ptr<commandbar::cCommandBarInt>& bar,
                                 std::int32_t position) {
  const auto alive = KeepAlive();
  // Toggled before the event, so that handlers read the new check state.
  bar->ToggleItem(position);
  const std::u16string key = bar->Item(position)->Key();
  RaiseEvent(ButtonClick, std::make_shared<commandbar::cButton>(hWnd(), key));
}

// The first bar realized gets the hook and later ones go without while it holds it. The hook
// covers this thread only, and g_shortcut_bar is set only once Windows has accepted it.
void PlainCommandBar::InstallShortcutHook() {
  if (shortcut_hook_ || g_shortcut_bar)
    return;
  shortcut_hook_ = win::SetWindowsHookExW(win::WH_KEYBOARD, &ShortcutHookProc, nullptr,
                                          win::GetCurrentThreadId());
  if (shortcut_hook_)
    g_shortcut_bar = this;
}

// Runs from both Unrealize and the destructor; the second call finds no hook and returns. Clearing
// g_shortcut_bar keeps the hook procedure from reaching a destroyed bar.
void PlainCommandBar::RemoveShortcutHook() {
  if (!shortcut_hook_)
    return;
  win::UnhookWindowsHookEx(shortcut_hook_);
  shortcut_hook_ = nullptr;
  if (g_shortcut_bar == this)
    g_shortcut_bar = nullptr;
}

// A key goes to the bound bar's buttons only while the bar's form is the foreground window and
// is enabled (no modal window of the program is up over it).
bool PlainCommandBar::TakeShortcut(int virtual_key) {
  const auto alive = KeepAlive();
  const win::HWND form = ParentForm().hWnd();
  if (bound_key_.empty() || !commandbar::HasBar(bound_key_) || win::GetForegroundWindow() != form ||
      !win::IsWindowEnabled(form)) {
    return false;
  }
  std::shared_ptr<commandbar::cCommandBarControl> control;
  const auto button = commandbar::BarItem(bound_key_)
                          ->FindAcceleratorButton(form, virtual_key, Modifiers(), control);
  if (!button)
    return false;
  // Returns in its first pass: the button is chosen through the first bar that holds it, and a
  // button held by no bar leaves the key unused.
  for (const auto& bar : button->BarsHeld()) {
    ChooseItem(bar, bar->PositionOf(*button));
    return true;
  }
  return false;
}

win::LRESULT PlainCommandBar::ShortcutHookProc(int code, win::WPARAM wparam, win::LPARAM lparam) {
  // Bit 31 of lparam is set when a key is released and clear when it is pressed, auto-repeat
  // included.
  const bool key_down = (static_cast<std::uint32_t>(lparam) & 0x80000000u) == 0;
  // HC_ACTION leaves out keys that are merely peeked at and stay in the queue, which would
  // otherwise run the command more than once. Returning 1 swallows the key; other keys go on to
  // the next hook.
  if (code == win::HC_ACTION && key_down && g_shortcut_bar &&
      g_shortcut_bar->TakeShortcut(static_cast<int>(wparam))) {
    return 1;
  }
  return win::CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace app
