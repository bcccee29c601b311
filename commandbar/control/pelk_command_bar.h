// The command bar control: a user control that shows exactly one bar of the process-wide command
// bar model as a main menu bar, a tool bar (buttons, split buttons, panels hosting other
// controls, a chevron for the buttons that do not fit) or a popup menu.
//
// Bars and buttons belong to the process, not to a control: they are made by key through
// Buttons() and CommandBars() (any control hands out the same collections) and a control shows
// the bar bound to it with SetToolbar. Drop-down and popup menus are further instances of this
// control: the first time a menu needs one and none is free, the first control raises
// RequestNewInstance and the host returns a new instance placed on its form (an element of the
// control array that holds the menu bar, say); instances are then reused.
//
// A menu item raises its events on the popup instance that shows it, so a host gives every
// instance the same handlers, as a control array shares its handlers. A main window typically:
//
//   commandbar::PelkCommandBar& AddBar(framework::Form& form, bool for_menu) {
//     auto& bar = form.CreateControl<commandbar::PelkCommandBar>(u"cmdBar");
//     bar.SetVisible(!for_menu);  // a menu's instance stays hidden until it shows a menu
//     bar.ButtonClick.Connect([&](std::shared_ptr<commandbar::cButton> btn) { Run(btn->Key()); });
//     bar.RequestNewInstance.Connect([&](std::shared_ptr<commandbar::PelkCommandBar>& ctl) {
//       ctl = AddBar(form, true).Self();
//     });
//     form.RealizeControl(bar);
//     return bar;
//   }
//
//   auto& bar = AddBar(form, false);
//   bar.SetAlign(framework::Align::kTop);
//   auto buttons = bar.Buttons();
//   buttons->Add(u"menuF", -1, u"&File");
//   buttons->Add(u"menuF0", 1, u"&Open...", 0, {}, 'O', commandbar::eCtrlMask);
//   auto file = bar.CommandBars()->Add(u"FILEMENU");
//   file->Buttons()->Add(buttons->Item(u"menuF0"));
//   buttons->Item(u"menuF")->SetBar(file);
//   bar.CommandBars()->Add(u"MENU")->Buttons()->Add(buttons->Item(u"menuF"));
//   bar.SetMenuImageList(std::int32_t(image_list_handle));
//   bar.SetMainMenu(true);
//   bar.SetToolbar(bar.CommandBars()->Item(u"MENU"));
//
// and opens a popup menu at a screen point with bar.ShowPopupMenu(x, y, bars->Item(u"SYSMENU")).
//
// Mouse: a press on an item with a sub-bar opens its menu; a release on an item chooses it (one
// ButtonClick per command; check and option items have toggled first); the main part of a split
// button acts on release, its drop part opens the menu on the press. Keyboard: Alt alone
// highlights the foreground form's main menu bar, Alt + letter opens the menu of that access
// key, arrows, Home, End, Enter, Esc and access keys move through the menus, and the buttons'
// shortcut keys choose them on the foreground form. While a modal box or dialog has disabled the
// form, its bars and their open menus open no menu and choose nothing.
//
// Every member runs on the user-interface thread. Event handlers may do anything, including
// unloading the form that holds the control or removing the button or bar that raised the event:
// the control touches nothing of it afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "commandbar/colour_functions.h"
#include "commandbar/control/menu_control.h"
#include "commandbar/image_list_object.h"
#include "commandbar/looks/bar_layout.h"
#include "commandbar/looks/bar_looks_settings.h"
#include "commandbar/looks/menu_drop_shadow.h"
#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/collection_facades.h"
#include "framework/event.h"
#include "framework/forms/user_control.h"
#include "framework/std_font.h"
#include "framework/std_picture.h"

namespace commandbar {

class cAlphaDIBSection;
class cCommandBarImageList;
class cFontCache;
struct cPopupPlacement;
struct cPopupPlacementRequest;

class PelkCommandBar : public framework::UserControl, public cMenuControl {
 public:
  PelkCommandBar(framework::Form& form, std::u16string name);
  ~PelkCommandBar() override;

  std::u16string TypeName() const override { return u"PelkCommandBar"; }
  // The instance as its form owns it (for RequestNewInstance handlers).
  std::shared_ptr<PelkCommandBar> Self();

  // --- Colours (process-wide; a change repaints this control, others at their next paint) ----
  // The custom colour of a colour slot (0-31; others raise 9), -1 when it has none.
  Colour CustomColor(std::int32_t element) const;
  void SetCustomColor(std::int32_t element, Colour colour);
  // The colour the current style gives an element (1-30), whatever custom colour is set.
  Colour StyleColor(std::int32_t element) const;
  // Whether the element has no custom colour; setting true removes its custom colour (false
  // changes nothing until a custom colour is set).
  bool UseStyleColor(std::int32_t element) const;
  void SetUseStyleColor(std::int32_t element, bool state);
  // The drawing style of every bar and menu of the process (ECommandBarStyle, 0-3); stored.
  std::int32_t Style() const;
  void SetStyle(std::int32_t style);

  // --- Background picture (not stored) ---------------------------------------------------------
  // A new picture made from the kept copy, null when none. Setting keeps a 32-bit copy of the
  // bitmap tiled behind the bar (null removes it).
  std::shared_ptr<framework::StdPicture> BackgroundImage() const;
  void SetBackgroundImage(const std::shared_ptr<framework::StdPicture>& picture);
  // Hue (0-255), saturation (0-255) and lightness (factor 1 + f) of the background picture; -1
  // keeps a pixel's own hue or saturation, and both -1 leave the picture as it is.
  void AdjustBackgroundImage(std::int32_t new_hue = -1, std::int32_t new_saturation = -1,
                             float luminance_factor = 0.0f);
  // A new picture: a copy of `picture`, adjusted only when hue and saturation are both 0 or more.
  std::shared_ptr<framework::StdPicture> AdjustImage(
      const std::shared_ptr<framework::StdPicture>& picture, std::int32_t new_hue = -1,
      std::int32_t new_saturation = -1, float luminance_factor = 0.0f) const;

  // --- Appearance ----------------------------------------------------------------------------
  // The form's main menu: Alt and the access keys open it, and its rows wrap; stored.
  bool MainMenu() const override;
  void SetMainMenu(bool state);
  // Tool bar captions: 1 below the icon, 0 beside it.
  std::int32_t ButtonTextPosition() const { return button_text_position_; }
  void SetButtonTextPosition(std::int32_t position);
  // 0 horizontal, 1 vertical with menus opening right, 2 vertical opening left, 3 as 0; stored.
  // Popup menus stay horizontal.
  std::int32_t Orientation() const { return orientation_; }
  void SetOrientation(std::int32_t orientation);
  // Reading order of the bar and its menus.
  bool RightToLeft() const { return right_to_left_; }
  void SetRightToLeft(bool right_to_left);
  // The icons of this control's own buttons, and of the menus shown from it: an image-list
  // handle as a 32-bit number or an image-list object (never destroyed by the control).
  void SetToolbarImageList(const ImageListVariant& images);
  void SetMenuImageList(const ImageListVariant& images);
  // While false the control does not paint; true repaints at once.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool state);
  // The font of captions; stored. Later changes of the font object apply at once.
  const std::shared_ptr<framework::StdFont>& Font() const { return font_; }
  void SetFont(const std::shared_ptr<framework::StdFont>& font);
  // The control's enabled flag; setting it (always) enables or disables its window; stored.
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  // Drop-down menus leave out the items marked as used infrequently (process-wide).
  bool HideInfrequentlyUsed() const;
  void SetHideInfrequentlyUsed(bool state);
  std::int32_t IdealSize() const { return 0; }

  // --- The bar shown, the process-wide collections ------------------------------------------
  // A new facade of the bound bar, null when none is bound. Setting binds the bar with the
  // facade's key (the missing-key error 5 when no bar has it); null unbinds.
  std::shared_ptr<cCommandBar> Toolbar() const;
  void SetToolbar(const std::shared_ptr<cCommandBar>& bar);
  std::shared_ptr<cCommandBars> CommandBars() const;
  std::shared_ptr<cButtons> Buttons() const;

  // --- Menus -------------------------------------------------------------------------------
  // Shows the bar as a free-standing popup menu with its top-left corner at screen pixels
  // (x, y); a menu that would leave the work area of the monitor at that point is moved just
  // inside it. A null bar raises Object variable not set (91). Nothing opens while menu mode is
  // ending or while a modal box or dialog has disabled the control's form.
  void ShowPopupMenu(std::int32_t x, std::int32_t y, const std::shared_ptr<cCommandBar>& bar);
  // The chevron menu of the bound bar (Add or Remove Buttons) at a screen point; nothing when no
  // bar is bound.
  void ShowChevronMenu(std::int32_t x, std::int32_t y);

  // --- Coordinates ---------------------------------------------------------------------------
  // Converts a point between client pixels of `client` (null: this control) and the screen.
  void ClientCoordinatesToScreen(std::int32_t& x, std::int32_t& y,
                                 win::HWND client = nullptr) const;
  void ScreenCoordinatesToClient(std::int32_t& x, std::int32_t& y,
                                 win::HWND client = nullptr) const;

  // --- Events ------------------------------------------------------------------------------
  // Before a button opens its drop-down bar by the mouse; setting Cancel stops it.
  framework::Event<std::shared_ptr<cButton>, bool&> ButtonDropDown;
  // Once for each command chosen (mouse, keyboard or shortcut key); never for an item that
  // only opens its sub-bar, nor for an entry of the chevron's add-or-remove list (which only
  // shows or hides its button). All menus are closed and check items toggled when it is raised.
  framework::Event<std::shared_ptr<cButton>> ButtonClick;
  // Raised by this control before it opens a popup (the popup's window and the bar's key).
  framework::Event<std::shared_ptr<cCommandBar>> BeforeShowMenu;
  // Raised by a popup instance when it closes after a showing, sub-menus before their parents.
  framework::Event<std::shared_ptr<cCommandBar>> AfterShowMenu;
  // Raised on the first registered control when a popup needs one more instance: the host sets
  // the argument to a new instance on its form (left null: no menu opens).
  framework::Event<std::shared_ptr<PelkCommandBar>&> RequestNewInstance;
  // After the control's size changed and after a system setting change, following the layout.
  framework::Event<> Resize;
  // A right press over the control: the item's facade (null off items), client pixels.
  framework::Event<std::shared_ptr<cButton>, std::int32_t, std::int32_t> RightClick;

  // --- What the model and the menus ask of a control ----------------------------------------
  win::HWND hWnd() const override { return window_; }
  bool IsPopupInstance() const override { return popup_; }
  bool PopupInUse() const override { return in_use_; }
  void SetPopupInUse(bool in_use) override;
  void OnBarChanged(cCommandBarInt& bar, EBarChange code,
                    const std::shared_ptr<cButtonInt>& button) override;
  std::shared_ptr<cCommandBarControl> RequestPopupInstance() override;
  void RefreshColours() override;
  std::u16string BoundBarKey() const override { return bar_key_; }
  void AdoptPanelControl(framework::Control& panel) override;
  win::HWND OwnerFormHwnd() const override { return owner_form_; }
  void CloseMenus(bool hide) override;
  void SetButtonHotState(std::int32_t mouse_button, std::int32_t position, bool pressed,
                         bool from_keyboard) override;
  void HandleMenuKey(std::int32_t virtual_key, std::int32_t modifiers) override;
  std::int32_t HitTestButton(std::int32_t x, std::int32_t y) const override;
  void ExecuteButton(std::int32_t position) override;
  void RaiseButtonClick(const cButtonInt& button) override;

  // --- Inspection (tests, the looks' screenshots) -------------------------------------------
  // The laid-out items of the bound bar (position i is entry i - 1) and the chevron.
  const cBarLayout& Layout() const { return layout_; }
  // The bar shown when it is still in the model; null otherwise.
  std::shared_ptr<cCommandBarInt> BoundBar() const;
  bool IsAddRemoveBar() const { return add_remove_bar_; }
  win::HWND OwnerBarHwnd() const { return anchor_owner_; }
  const cPopupAnchor& Anchor() const { return anchor_; }
  win::HMONITOR AnchorMonitor() const { return anchor_monitor_; }
  const cPopupShadows& Shadows() const { return shadows_; }
  // The 1-based position of the hot item (mouseOver or ShowingMenu), 0 when none.
  std::int32_t HotPosition() const;

 protected:
  void OnInitialize() override;
  void OnReadProperties(const framework::PropertyBag& bag) override;
  void OnWriteProperties(framework::PropertyBag& bag) override;
  void OnResize() override;
  void OnMouseDown(int button, int shift, double x, double y) override;
  void OnMouseMove(int button, int shift, double x, double y) override;
  void OnMouseUp(int button, int shift, double x, double y) override;
  void OnDblClick() override;
  void OnTerminate() override;
  win::HWND CreateControlWindow(win::HWND parent, const win::RECT& bounds) override;
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;

 private:
  class ParentWatch;
  friend class ParentWatch;

  // Life (pelk_command_bar.cpp).
  void InitialiseControl(win::HWND window);
  void TerminateControl();
  void ApplyStoredSettings(const framework::PropertyBag& bag);
  // Tells the host that a stored setting changed (not while stored settings are applied).
  void Report(std::u16string_view property);
  void ResizeHandling();
  void OnTimer(win::UINT_PTR id);
  bool HasEnded() const { return window_ == nullptr; }

  // Binding and the owner form (control_binding.cpp).
  void BindToolbar(const std::shared_ptr<cCommandBar>& bar);
  void LetBarGo();
  void AttachParentSubclass();
  void DetachParentSubclass();
  win::HWND FindTopLevelParent() const;
  void WatchFont();

  // Layout and painting (control_drawing.cpp).
  cBarLooksSettings LooksSettings();
  win::HFONT GetFontHandle();
  void LayoutBar();
  void TakeLayoutSize();
  void PaintBar();
  void PaintWindowlessPanels(const cCommandBarInt* bar);
  void PaintButton(std::int32_t position);
  void PaintItem(std::int32_t position);
  void PaintChevron();
  win::RECT ClientRect() const;

  // Input (control_input.cpp).
  cDisplayButtonInfo* Entry(std::int32_t position);
  std::shared_ptr<cButtonInt> ButtonAt(std::int32_t position) const;
  // The bar an item opens; none for an entry of the add-or-remove list, which only shows or
  // hides its button.
  std::shared_ptr<cCommandBarInt> SubBarAt(std::int32_t position) const;
  win::POINT ReadCursor();
  // Reads the cursor, keeps it as the last position seen and returns it in client pixels.
  win::POINT StoreCursorInClient();
  void TrackMouseMove(std::int32_t mouse_button);
  void TrackMouseDown(std::int32_t mouse_button);
  void TrackMouseUp(std::int32_t mouse_button);
  void TrackChevron(std::int32_t mouse_button, bool press);
  void LostMouseTick();
  void HoverOpensSubmenu(std::int32_t position);
  void PressDropDownButton(std::int32_t position);
  void ShowButtonMenu(std::int32_t position, bool select_first);
  void UpdateToolTip(const std::u16string& text);
  bool ItemReacts(std::int32_t position) const;
  // Whether the control's form takes commands: not while a modal box or dialog has disabled it.
  // Until then the control opens no menu and chooses no item (its menus stay open).
  bool FormTakesCommands() const;

  // Popup menus (control_popups.cpp).
  std::shared_ptr<PelkCommandBar> ShowMenuPopup(const std::shared_ptr<cCommandBarInt>& bar,
                                                std::int32_t position, std::int32_t x,
                                                std::int32_t y, bool select_first, bool free_popup);
  void PositionMenuPopup(PelkCommandBar& popup, std::int32_t position, std::int32_t x,
                         std::int32_t y, bool select_first, bool free_popup);
  cPopupPlacementRequest PopupRequestAt(std::int32_t position, std::int32_t x,
                                        std::int32_t y) const;
  std::int32_t PopupWidthLimitAt(std::int32_t position, std::int32_t x, std::int32_t y) const;
  cPopupPlacement PlacePopupOf(const PelkCommandBar& popup, std::int32_t position, std::int32_t x,
                               std::int32_t y) const;
  void MarkItemShowingMenu(std::int32_t position, win::HWND menu);
  void ShowAsPopupWindow(const win::RECT& rect);
  // The instance serves a menu no wider than `width_limit` (its monitor's work area).
  void InitialiseAsPopup(std::int32_t width_limit);
  void InheritDisplaySettings(const cCommandBarImageList& toolbar_images,
                              const cCommandBarImageList& menu_images,
                              const std::shared_ptr<framework::StdFont>& font);
  void SetPopupAnchor(win::HWND owner_bar, const cPopupPlacement& placement);
  void CreatePopupShadows();
  void CloseMenuPopups(bool hide);
  void MenuPopupTick();
  void StopTimers();

  // Keyboard navigation (control_menu_keys.cpp).
  void HandlePopupKey(std::int32_t key, std::int32_t hot);
  void HandleBarKey(std::int32_t key, std::int32_t hot);
  void ChooseByKeyboard(std::int32_t position);
  std::int32_t MnemonicMatch(std::int32_t key) const;
  void SelectMenuItem(std::int32_t direction, bool first, bool last);
  void MoveToAdjacentMenu(std::int32_t direction);
  void OpenAdjacentBarMenu(std::int32_t direction);
  void CloseMenusOfOwner();
  void CloseOnEscape();
  bool ShownAtAPoint() const;

  win::HWND window_ = nullptr;
  bool design_time_ = false;
  win::HWND owner_form_ = nullptr;
  std::u16string bar_key_;
  bool enabled_ = true;
  bool redraw_ = true;
  bool main_menu_ = false;
  bool popup_ = false;
  bool add_remove_bar_ = false;
  bool in_resize_ = false;
  bool in_use_ = false;
  bool applying_settings_ = false;
  bool right_to_left_ = false;
  std::int32_t button_text_position_ = 0;
  std::int32_t orientation_ = 0;
  std::unique_ptr<cCommandBarImageList> toolbar_images_;
  std::unique_ptr<cCommandBarImageList> menu_images_;
  std::unique_ptr<cAlphaDIBSection> background_;
  std::unique_ptr<cFontCache> font_cache_;
  std::shared_ptr<framework::StdFont> font_;
  framework::ScopedConnection font_watch_;
  std::optional<framework::PropertyBag> pending_settings_;
  std::shared_ptr<ParentWatch> parent_watch_;

  cBarLayout layout_;
  win::POINT last_cursor_{-32768, -32768};
  std::u16string current_tool_tip_;
  std::int32_t menu_popup_tag_ = 0;

  // A popup's anchor: the control that opened it, where it joins its item, its monitor.
  win::HWND anchor_owner_ = nullptr;
  cPopupAnchor anchor_;
  win::HMONITOR anchor_monitor_ = nullptr;
  std::int32_t popup_width_limit_ = 0;  // popups: the widest the menu may be
  cPopupShadows shadows_;
};

}  // namespace commandbar
