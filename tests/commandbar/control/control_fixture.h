// The fixture of the command bar control's tests: a form with a main menu bar and a tool bar, a
// menu model like a program's (File, Edit, View with options, a sub-menu, shortcuts, disabled,
// locked and check items, a split button and an option group), popup instances loaded on the
// form on request, every event of every instance written to one log, and helpers that drive the
// mouse and keyboard through the layer's test API.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "framework/forms/form.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace commandbar::testing {

inline constexpr char16_t kControlTestFont[] = u"Lingvaro Test Font";

class MenuForm : public framework::Form {
 public:
  explicit MenuForm(std::u16string name = u"frmMenus");
};

class CommandBarTest : public win::testing::LayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A display behind the layer (the X11 tests): installed after the layer's reset and before
  // the form is made; removed after the layer's reset at the end. The test is skipped when
  // ConnectDisplay skips it.
  virtual void ConnectDisplay() {}
  virtual void DisconnectDisplay() {}

  // A command bar on `form` (the test's form when null) whose events go to the log; `hidden`
  // for an instance that will serve a menu.
  PelkCommandBar& AddBar(framework::Form* form = nullptr, bool hidden = false);
  // Builds the buttons and bars of the menus and the tool bar, binds "MENU" to the menu bar and
  // "TOOLBAR" to the tool bar.
  void BuildMenus();

  // The shown popup instance bound to `bar_key`; null when none shows it.
  PelkCommandBar* PopupShowing(std::u16string_view bar_key) const;
  // Every instance on the test's form, in the order they were made.
  std::vector<PelkCommandBar*> Instances() const;
  // The keys of the bars shown in popups, oldest first.
  std::vector<std::string> OpenMenus() const;
  // The keyboard target of menu mode and its hot item as "BAR:KEY" ("BAR:" without a hot item);
  // empty outside menu mode.
  std::string Selected() const;
  // The control showing `bar_key`: the menu bar, the tool bar or a shown popup.
  PelkCommandBar& Showing(std::u16string_view bar_key) const;

  // The screen point in the middle of an item (by button key) of the control showing `bar_key`;
  // `drop_part` picks the drop part of a split button.
  win::POINT ItemPoint(std::u16string_view bar_key, std::u16string_view button_key,
                       bool drop_part = false) const;
  void MoveTo(std::u16string_view bar_key, std::u16string_view button_key, bool drop_part = false);
  // Moves there first (as a pointer does), then presses and releases the left button.
  void ClickItem(std::u16string_view bar_key, std::u16string_view button_key,
                 bool drop_part = false);

  // Runs a little script of user actions, one per string:
  //   "move BAR/KEY", "click BAR/KEY", "clicksplit BAR/KEY" (the drop part), "press BAR/KEY",
  //   "release BAR/KEY", "rclick BAR/KEY", "clickat X,Y" (screen), "key NAME" with NAME a key
  //   name or a letter, optionally after "alt+", "ctrl+", "shift+" ("key alt+F", "key Down"),
  //   "alt" (Alt pressed and released alone), "keydown NAME" and "keyup NAME" (one key held
  //   down or let go, for keys pressed while another is held), "wait MS".
  void Run(const std::vector<std::string>& script);

  // The log of events, and the log taken (cleared).
  std::vector<std::string> TakeLog();

  std::shared_ptr<MenuForm> form_;
  PelkCommandBar* menu_bar_ = nullptr;
  PelkCommandBar* tool_bar_ = nullptr;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  // Runs inside every ButtonClick handler after it was logged (may unload the form...).
  std::function<void(const std::shared_ptr<cButton>&)> on_click_;
  // Set to cancel every ButtonDropDown.
  bool cancel_drop_down_ = false;
};

std::string Narrow(std::u16string_view text);

}  // namespace commandbar::testing
