/*
 * Two static tables describe one menu model, and BuildMenus turns them into buttons and bars held
 * by the menu bar; the tool bar then shows a bar taken from that same collection. SetUp must have
 * made the form and both controls before BuildMenus runs. AddBar ties a control's events to one
 * shared log and answers a request for a new instance by calling itself, so popups log to the same
 * place. Run turns script lines into injected mouse and keyboard input, using ItemPoint to find
 * where an item lies at that moment. Tests then compare the log, OpenMenus and Selected with what
 * they expect.
 */
#include "tests/commandbar/control/control_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/model_types.h"
#include "framework/error_reporting.h"
#include "platform/testing/testing.h"

namespace commandbar::testing {

namespace {

using win::testing::kAlt;
using win::testing::kCtrl;
using win::testing::kShift;

// An entry that stops after its caption is a normal button with shortcut 0, yet still carries
// eCtrlMask. Giving a letter is therefore enough for a Ctrl shortcut, as 'O' does for menuF0.
struct ButtonEntry {
  const char16_t* key;
  const char16_t* caption;
  std::int32_t style = eButtonStyleNormal;
  std::int16_t shortcut = 0;
  std::int32_t modifiers = eCtrlMask;
};

struct BarEntry {
  const char16_t* key;
  std::vector<const char16_t*> buttons;
  const char16_t* opened_by;  // the button that drops the bar down, or null
};

// The spelling of a key matters here: BuildMenus decides from its length or its "tb" prefix
// whether the caption shows on the bar, so a new menu item must not get a key of five characters.
const std::vector<ButtonEntry>& Buttons() {
  static const std::vector<ButtonEntry> kButtons = {
      {u"menuF", u"&File"},
      {u"menuE", u"&Edit"},
      {u"menuV", u"&View"},
      {u"menuH", u"&Help"},
      {u"menuF0", u"&Open...", eButtonStyleNormal, 'O'},
      {u"menuF1", u"&Save", eButtonStyleNormal, 'S'},
      {u"FILE1:SEPARATOR", u"", eSeparator},
      {u"menuF2", u"&Recent"},
      {u"menuF3", u"E&xit"},
      {u"recent1", u"&1 first.txt"},
      {u"recent2", u"&2 second.txt"},
      {u"menuE0", u"&Copy", eButtonStyleNormal, 'C'},
      {u"menuE1", u"&Paste", eButtonStyleNormal, 'V'},
      {u"menuE2", u"&Locked"},
      {u"menuE3", u"&Wrap lines", eCheck, 'W'},
      {u"STYLE:0", u"Style &0", eRadio},
      {u"STYLE:1", u"Style &1", eRadio},
      {u"STYLE:2", u"Style &2", eRadio},
      {u"tbNew", u"New", eButtonStyleNormal, 'N'},
      {u"tbSplit", u"Split", eSplit},
      {u"tbCheck", u"Bold", eCheck, 'B'},
      {u"TB1:SEPARATOR", u"", eSeparator},
      {u"tbLeft", u"Left", eRadio},
      {u"tbRight", u"Right", eRadio},
      {u"split1", u"&Alpha"},
      {u"split2", u"&Beta"},
  };
  return kButtons;
}

// Each button key and opener named here must also be in Buttons(), because BuildMenus looks them
// up by key. The order of the bars is free as far as openers go: RECENTMENU can name menuF2 before
// FILEMENU, which holds that button, has been made.
const std::vector<BarEntry>& Bars() {
  static const std::vector<BarEntry> kBars = {
      {u"RECENTMENU", {u"recent1", u"recent2"}, u"menuF2"},
      {u"FILEMENU", {u"menuF0", u"menuF1", u"FILE1:SEPARATOR", u"menuF2", u"menuF3"}, u"menuF"},
      {u"EDITMENU", {u"menuE0", u"menuE1", u"menuE2", u"menuE3"}, u"menuE"},
      {u"VIEWMENU", {u"STYLE:0", u"STYLE:1", u"STYLE:2"}, u"menuV"},
      {u"MENU", {u"menuF", u"menuE", u"menuV", u"menuH"}, nullptr},
      {u"SPLITMENU", {u"split1", u"split2"}, u"tbSplit"},
      {u"TOOLBAR",
       {u"tbNew", u"tbSplit", u"tbCheck", u"TB1:SEPARATOR", u"tbLeft", u"tbRight"},
       nullptr},
  };
  return kBars;
}

int KeyOfName(const std::string& name) {
  static const std::map<std::string, int> kNames = {
      {"Down", win::VK_DOWN},   {"Up", win::VK_UP},        {"Left", win::VK_LEFT},
      {"Right", win::VK_RIGHT}, {"Enter", win::VK_RETURN}, {"Esc", win::VK_ESCAPE},
      {"Home", win::VK_HOME},   {"End", win::VK_END},      {"F5", win::VK_F5},
      {"Tab", win::VK_TAB},     {"Space", win::VK_SPACE},  {"Alt", win::VK_MENU},
      {"Shift", win::VK_SHIFT}, {"Ctrl", win::VK_CONTROL}, {"Win", win::VK_LWIN},
  };
  if (const auto found = kNames.find(name); found != kNames.end())
    return found->second;
  // The virtual key codes of letters and digits equal their upper-case ASCII codes, so "f" becomes
  // 'F' (0x46). This does not hold for punctuation, which would need an entry in the table. The
  // inner cast keeps toupper defined for negative char values.
  if (name.size() == 1)
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
  ADD_FAILURE() << "no key named " << name;
  return 0;
}

// "BAR/KEY" ("FILEMENU/menuF0"; keys may hold colons).
std::pair<std::u16string, std::u16string> BarAndButton(const std::string& target) {
  // Only the first slash splits, so "VIEWMENU/STYLE:1" gives "VIEWMENU" and "STYLE:1". Without a
  // slash, npos + 1 wraps to 0 and both halves hold the whole string.
  const std::size_t slash = target.find('/');
  const std::string bar = target.substr(0, slash);
  const std::string button = target.substr(slash + 1);
  // Widens byte by byte, which is right for ASCII keys only.
  return {std::u16string(bar.begin(), bar.end()), std::u16string(button.begin(), button.end())};
}

}  // namespace

// Works on code units, so a character outside ASCII becomes one '?' and a surrogate pair becomes
// two.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (const char16_t c : text)
    narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return narrow;
}

MenuForm::MenuForm(std::u16string name) : Form(std::move(name)) {
  SetBorderStyle(framework::FormBorderStyle::kNone);
  SetScaleMode(framework::ScaleMode::kPixels);
  Move(100 * 15.0, 100 * 15.0, 600 * 15.0, 400 * 15.0);
}

void CommandBarTest::SetUp() {
  LayerTest::SetUp();
  ConnectDisplay();
  // A skip or fatal failure raised inside a called function ends only that function, so it has to
  // be checked here before a form is made.
  if (IsSkipped() || HasFatalFailure())
    return;
  // Installed before the form exists so that errors raised while it loads are collected too;
  // TearDown expects the list to be empty.
  framework::SetErrorReporter([this](const framework::RuntimeError& error) {
    errors_.push_back(Narrow(error.Description()));
  });
  form_ = std::make_shared<MenuForm>();
  form_->Show();
  menu_bar_ = &AddBar();
  menu_bar_->SetAlign(framework::Align::kTop);
  tool_bar_ = &AddBar();
  tool_bar_->Move(0, 60 * 15.0, 400 * 15.0, 30 * 15.0);
}

void CommandBarTest::TearDown() {
  // The handler may refer to locals of the test body, which has ended by now, so it is dropped
  // before the unload can raise events.
  on_click_ = nullptr;
  // A test may have unloaded the form itself, and form_ is still null when SetUp returned early.
  if (form_ && form_->IsLoaded())
    form_->UnloadForm();
  form_.reset();
  // Checked after the unload so that its errors count as well. The message is evaluated only when
  // the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // The reporter captured this fixture and must not outlive it.
  framework::SetErrorReporter(nullptr);
  LayerTest::TearDown();
  DisconnectDisplay();
}

// The handlers are connected before RealizeControl, so an event raised while the control is being
// realized already reaches the log.
PelkCommandBar& CommandBarTest::AddBar(framework::Form* form, bool hidden) {
  framework::Form& host = form != nullptr ? *form : *form_;
  PelkCommandBar& bar = host.CreateControl<PelkCommandBar>(u"cmdBar");
  // An instance for a menu is made hidden, as a control array loads its new elements.
  bar.SetVisible(!hidden);
  bar.SetFont(framework::StdFont::Create(kControlTestFont, 9));
  bar.ButtonClick.Connect([this](std::shared_ptr<cButton> button) {
    // The key is logged before on_click_ runs, since that callback may unload the form.
    log_.push_back("click:" + Narrow(button->Key()));
    if (on_click_)
      on_click_(button);
  });
  bar.ButtonDropDown.Connect([this](std::shared_ptr<cButton> button, bool& cancel) {
    log_.push_back("dropdown:" + Narrow(button->Key()));
    cancel = cancel_drop_down_;
  });
  bar.BeforeShowMenu.Connect([this](std::shared_ptr<cCommandBar> shown) {
    log_.push_back("before:" + Narrow(shown->Key()));
  });
  bar.AfterShowMenu.Connect([this](std::shared_ptr<cCommandBar> shown) {
    log_.push_back("after:" + Narrow(shown->Key()));
  });
  // The button can be null, which is logged as "-", for example "right:-@12,5".
  bar.RightClick.Connect([this](std::shared_ptr<cButton> button, std::int32_t x, std::int32_t y) {
    log_.push_back("right:" + (button ? Narrow(button->Key()) : std::string("-")) + "@" +
                   std::to_string(x) + "," + std::to_string(y));
  });
  // The new instance gets this same handler, so a popup can in turn request one for its sub-menu.
  // Capturing the reference binds the form itself, not the local name, so it stays usable after
  // AddBar returns.
  bar.RequestNewInstance.Connect([this, &host](std::shared_ptr<PelkCommandBar>& instance) {
    log_.push_back("request");
    instance = AddBar(&host, true).Self();
  });
  host.RealizeControl(bar);
  return bar;
}

// Buttons come first, then bars that pick them by key, then the binding to the two controls; each
// stage looks up what the one before it made.
void CommandBarTest::BuildMenus() {
  const auto buttons = menu_bar_->Buttons();
  for (const ButtonEntry& entry : Buttons()) {
    buttons->Add(entry.key, -1, entry.caption, entry.style, {}, entry.shortcut, entry.modifiers);
    // Menu titles and tool bar buttons show their captions on the bar.
    if (std::u16string_view(entry.key).size() == 5 ||
        (entry.key[0] == u't' && entry.key[1] == u'b'))
      buttons->Item(std::u16string(entry.key))->SetShowCaptionInToolbar(true);
  }
  buttons->Item(std::u16string(u"menuE1"))->SetEnabled(false);
  buttons->Item(std::u16string(u"menuE2"))->SetLocked(true);
  const auto bars = menu_bar_->CommandBars();
  for (const BarEntry& entry : Bars()) {
    const auto bar = bars->Add(entry.key);
    for (const char16_t* key : entry.buttons)
      bar->Buttons()->Add(buttons->Item(std::u16string(key)));
    if (entry.opened_by != nullptr)
      buttons->Item(std::u16string(entry.opened_by))->SetBar(bar);
  }
  menu_bar_->SetMainMenu(true);
  menu_bar_->SetToolbar(bars->Item(std::u16string(u"MENU")));
  tool_bar_->SetToolbar(bars->Item(std::u16string(u"TOOLBAR")));
  // Handles the messages queued by the binding, so that tests start from a settled state.
  win::testing::PumpMessages();
}

std::vector<PelkCommandBar*> CommandBarTest::Instances() const {
  std::vector<PelkCommandBar*> instances;
  // The cast leaves out other kinds of control, such as the command button that a panel test puts
  // on the form.
  for (const auto& control : form_->Controls()) {
    if (auto* bar = dynamic_cast<PelkCommandBar*>(control.get()))
      instances.push_back(bar);
  }
  return instances;
}

// A hidden instance is passed over even if it is still bound to the key; the window handle is
// tested before it is used.
PelkCommandBar* CommandBarTest::PopupShowing(std::u16string_view bar_key) const {
  for (PelkCommandBar* bar : Instances()) {
    if (bar->IsPopupInstance() && bar->hWnd() && win::IsWindowVisible(bar->hWnd()) &&
        bar->BoundBarKey() == bar_key)
      return bar;
  }
  return nullptr;
}

std::vector<std::string> CommandBarTest::OpenMenus() const {
  std::vector<std::string> open;
  // The stack drives the outer loop and so sets the order of the result. An entry whose window
  // belongs to no instance on form_ adds nothing.
  for (const cMenuPopupStack& entry : MenuPopupStack()) {
    for (PelkCommandBar* bar : Instances()) {
      if (bar->hWnd() == entry.hWnd)
        open.push_back(Narrow(bar->BoundBarKey()));
    }
  }
  return open;
}

std::string CommandBarTest::Selected() const {
  if (!InMenuMode())
    return {};
  for (PelkCommandBar* bar : Instances()) {
    if (bar->hWnd() != MenuPopupWindow())
      continue;
    // Positions count from 1 and 0 means no hot item: position 2 in FILEMENU gives
    // "FILEMENU:menuF1", position 0 gives "FILEMENU:".
    const std::int32_t hot = bar->HotPosition();
    const std::string key = Narrow(bar->BoundBarKey()) + ":";
    return hot == 0 ? key : key + Narrow(bar->BoundBar()->Item(hot)->Key());
  }
  // Menu mode is on, but its keyboard target is not an instance on form_; "?" keeps this apart
  // from the empty result.
  return "?";
}

PelkCommandBar& CommandBarTest::Showing(std::u16string_view bar_key) const {
  if (menu_bar_->BoundBarKey() == bar_key)
    return *menu_bar_;
  if (tool_bar_->BoundBarKey() == bar_key)
    return *tool_bar_;
  PelkCommandBar* popup = PopupShowing(bar_key);
  EXPECT_NE(popup, nullptr) << "no popup shows " << Narrow(bar_key);
  // The expectation does not stop the test, so the menu bar stands in to give the caller a valid
  // reference.
  return popup != nullptr ? *popup : *menu_bar_;
}

win::POINT CommandBarTest::ItemPoint(std::u16string_view bar_key, std::u16string_view button_key,
                                     bool drop_part) const {
  PelkCommandBar& bar = Showing(bar_key);
  const std::int32_t position = bar.BoundBar()->IndexOfKey(button_key);
  EXPECT_GT(position, 0) << Narrow(button_key) << " is not in " << Narrow(bar_key);
  const cDisplayButtonInfo& entry =
      bar.Layout().DisplayInfo.at(static_cast<std::size_t>(std::max(position, 1) - 1));
  win::POINT point{(entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2};
  // Four pixels in from the right edge: with Left 10 and Right 50 the point moves from x = 30 to x
  // = 46.
  if (drop_part)
    point.x = entry.Right - 4;
  win::ClientToScreen(bar.hWnd(), &point);
  return point;
}

void CommandBarTest::MoveTo(std::u16string_view bar_key, std::u16string_view button_key,
                            bool drop_part) {
  win::testing::MoveMouse(ItemPoint(bar_key, button_key, drop_part));
}

void CommandBarTest::ClickItem(std::u16string_view bar_key, std::u16string_view button_key,
                               bool drop_part) {
  const win::POINT point = ItemPoint(bar_key, button_key, drop_part);
  win::testing::MoveMouse(point);
  win::testing::Click(point);
}

void CommandBarTest::Run(const std::vector<std::string>& script) {
  for (const std::string& line : script) {
    // Puts the script line into the message of any failure raised during this step.
    SCOPED_TRACE(line);
    const std::size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "move" || verb == "click" || verb == "clicksplit" || verb == "press" ||
        verb == "release" || verb == "rclick") {
      const auto [bar, button] = BarAndButton(rest);
      // Found anew at each step, because an item may lie in a popup that an earlier line opened.
      // "press" on one item and "release" on another make a drag, as both move the pointer first.
      const win::POINT point = ItemPoint(bar, button, verb == "clicksplit");
      win::testing::MoveMouse(point);
      if (verb == "click" || verb == "clicksplit") {
        win::testing::Click(point);
      } else if (verb == "press") {
        win::testing::InjectMouseDown(point);
        win::testing::PumpMessages();
      } else if (verb == "release") {
        win::testing::InjectMouseUp(point);
        win::testing::PumpMessages();
      } else if (verb == "rclick") {
        win::testing::Click(point, win::testing::MouseButton::kRight);
      }
    } else if (verb == "clickat") {
      const std::size_t comma = rest.find(',');
      const win::POINT point{std::atoi(rest.substr(0, comma).c_str()),
                             std::atoi(rest.substr(comma + 1).c_str())};
      win::testing::MoveMouse(point);
      win::testing::Click(point);
    } else if (verb == "key") {
      unsigned modifiers = win::testing::kNoModifiers;
      std::string name = rest;
      // Repeats until a pass strips nothing, so the prefixes may come in any order. For
      // "shift+ctrl+A" the first pass removes "shift+", the second "ctrl+", and the third ends the
      // loop.
      for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : {std::pair<std::string, unsigned>{"alt+", kAlt},
                                          {"ctrl+", kCtrl},
                                          {"shift+", kShift}}) {
          // Something must remain after the prefix, so a bare "alt+" stays whole and KeyOfName
          // reports it.
          if (name.size() > prefix.size() && name.rfind(prefix, 0) == 0) {
            modifiers |= bit;
            name = name.substr(prefix.size());
            found = true;
          }
        }
      }
      win::testing::PressKey(KeyOfName(name), modifiers);
    } else if (verb == "alt") {
      win::testing::PressKey(win::VK_MENU);
    } else if (verb == "keydown" || verb == "keyup") {
      const int key = KeyOfName(rest);
      verb == "keydown" ? win::testing::InjectKeyDown(key) : win::testing::InjectKeyUp(key);
      win::testing::PumpMessages();
    } else if (verb == "wait") {
      win::testing::AdvanceClock(static_cast<std::uint32_t>(std::atoi(rest.c_str())));
    } else {
      ADD_FAILURE() << "unknown step " << line;
    }
  }
}

// Leaves the log empty, so each call returns just the events since the previous one.
std::vector<std::string> CommandBarTest::TakeLog() {
  return std::exchange(log_, {});
}

}  // namespace commandbar::testing
