// A plain stand-in for the command bar control, used until that control is on the window. It is
// a real member of the command bar model (it registers its window, binds a bar and hears the
// bar's changes), so the window's buttons, bars, ticks and captions live where the control will
// find them. What it shows is deliberately plain:
// - the bound bar as a row of captions on the style's bar gradient, with its panel controls
//   placed over their buttons at their panel widths;
// - a caption that drops a bar down opens it as the layer's popup menu (sub-bars as sub-menus,
//   ticks, disabled items, shortcut texts); choosing an item toggles check and option items and
//   raises ButtonClick, as the control does;
// - ShowPopupMenu opens a bar as such a popup menu at a screen point;
// - the shortcut keys of the bound bar's buttons (F5, F1) work while its form is the enabled
//   foreground window.
// Left undone (the control's own work): menu images, hot tracking, keyboard menu mode (Alt,
// access keys, arrows across titles), popup instances of its own (it never asks for one),
// drop shadows, chevrons and vertical bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/command_bar/command_bar_surface.h"
#include "framework/forms/picture_box.h"

namespace app {

class PlainCommandBar : public framework::PictureBox,
                        public commandbar::cCommandBarControl,
                        public CommandBarSurface {
 public:
  PlainCommandBar(framework::Form& form, std::u16string name);
  ~PlainCommandBar() override;

  std::u16string TypeName() const override { return u"PlainCommandBar"; }

  // --- CommandBarSurface -------------------------------------------------------------------------
  framework::Control& Extender() override { return *this; }
  std::shared_ptr<commandbar::cCommandBarControl> Model() override;
  std::shared_ptr<commandbar::cButtons> Buttons() override;
  std::shared_ptr<commandbar::cCommandBars> CommandBars() override;
  void SetToolbar(const std::shared_ptr<commandbar::cCommandBar>& bar) override;
  void SetMainMenu(bool on) override { main_menu_ = on; }
  void SetMenuImageList(win::HIMAGELIST image_list) override { menu_images_ = image_list; }
  std::int32_t Style() const override;
  void SetStyle(std::int32_t style) override;
  void ShowPopupMenu(int x, int y, const std::shared_ptr<commandbar::cCommandBar>& bar) override;

  // --- cCommandBarControl ------------------------------------------------------------------------
  win::HWND hWnd() const override { return framework::Control::hWnd(); }
  bool IsPopupInstance() const override { return false; }
  bool PopupInUse() const override { return in_use_; }
  void SetPopupInUse(bool in_use) override { in_use_ = in_use; }
  void OnBarChanged(commandbar::cCommandBarInt& bar, commandbar::EBarChange code,
                    const std::shared_ptr<commandbar::cButtonInt>& button) override;
  std::shared_ptr<commandbar::cCommandBarControl> RequestPopupInstance() override;
  void RefreshColours() override;
  std::u16string BoundBarKey() const override { return bound_key_; }
  void AdoptPanelControl(framework::Control& panel) override;

  // --- Used by the host and by tests
  // ---------------------------------------------------------------
  void Realize() override;
  void Unrealize() override;
  bool MainMenu() const { return main_menu_; }
  win::HIMAGELIST MenuImageList() const { return menu_images_; }
  // The client rectangle of a laid-out button of the bound bar; empty when it is not shown.
  win::RECT ItemRect(std::u16string_view key) const;
  // A click on the laid-out button: opens its bar or chooses it.
  void ClickItem(std::u16string_view key);
  // Chooses the item at a 1-based position of `bar`, as a click in its menu does.
  void ChooseItem(const std::shared_ptr<commandbar::cCommandBarInt>& bar, std::int32_t position);

 private:
  struct Item {
    std::u16string key;
    win::RECT rect;
  };

  void LayOut();
  void PaintBar();
  void OnMouseDown(int button, double x, double y);
  // Shows `bar` as a popup menu at a screen point and chooses what the user picked.
  void TrackBar(const std::shared_ptr<commandbar::cCommandBarInt>& bar, int x, int y);
  void LetBarGo();
  void InstallShortcutHook();
  void RemoveShortcutHook();
  bool TakeShortcut(int virtual_key);

  static win::LRESULT ShortcutHookProc(int code, win::WPARAM wparam, win::LPARAM lparam);

  std::u16string bound_key_;
  std::vector<Item> items_;
  std::u16string pressed_key_;
  win::HIMAGELIST menu_images_ = nullptr;
  win::HHOOK shortcut_hook_ = nullptr;
  bool main_menu_ = false;
  bool in_use_ = false;
  bool registered_ = false;
};

}  // namespace app
