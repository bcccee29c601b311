// Binding a bar to the control, the chevron menu of the bound bar, and the watch the control
// keeps on its form's window (deactivation of the program, system setting changes, a modal
// window coming up).
#include "commandbar/control/menu_mode.h"
#include "commandbar/control/message_clients.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/error_guard.h"
#include "framework/forms/form.h"

namespace commandbar {

namespace {

constexpr char16_t kAddRemoveSeparatorKey[] = u"CHEVRON:ADDORREMOVE:SEPARATOR";
constexpr char16_t kAddRemoveTitleKey[] = u"CHEVRON:ADDORREMOVEBAR";
constexpr char16_t kChevronBarKey[] = u"CHEVRON";

}  // namespace

// The control's client of its form's window: the control sees the messages first, then the
// window's own procedure answers them.
class PelkCommandBar::ParentWatch : public ISubclass {
 public:
  explicit ParentWatch(PelkCommandBar& control) : control_(control) {}

  std::int32_t MsgResponse() const override { return emrPostProcess; }
  void SetMsgResponse(std::int32_t) override {}
  win::LRESULT WindowProc(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) override {
    const auto alive = control_.KeepAlive();
    if (message == win::WM_SETTINGCHANGE) {
      control_.ResizeHandling();
    } else if (message == win::WM_ACTIVATEAPP && wparam == 0 && InMenuMode()) {
      // The program lost the activation (another program was clicked): the menus go.
      SetMenuMode(false, control_.window_);
    } else if (message == win::WM_CANCELMODE) {
      // A modal box or dialog is about to take over the form: every menu goes first, so that
      // none stays drawn behind it.
      CancelMenuMode();
    }
    return 0;
  }

 private:
  PelkCommandBar& control_;
};

// --- Binding ---------------------------------------------------------------------------------

std::shared_ptr<cCommandBar> PelkCommandBar::Toolbar() const {
  if (bar_key_.empty())
    return nullptr;
  return std::make_shared<cCommandBar>(window_, bar_key_);
}

void PelkCommandBar::SetToolbar(const std::shared_ptr<cCommandBar>& bar) {
  BindToolbar(bar);
}

void PelkCommandBar::BindToolbar(const std::shared_ptr<cCommandBar>& bar) {
  if (HasEnded())
    return;
  SetPopupInUse(true);
  LetBarGo();
  if (!bar) {
    DetachParentSubclass();
    bar_key_.clear();
    add_remove_bar_ = false;
  } else {
    const std::shared_ptr<cCommandBarInt> model_bar = BarItem(bar->Key());
    AttachParentSubclass();
    bar_key_ = model_bar->Key();
    model_bar->AttachWindow(window_, owner_form_);
    if (!popup_) {
      for (const auto& button : model_bar->Buttons()) {
        if (const auto panel = button->PanelControl())
          framework::SkipOnError([&] { AdoptPanelControl(*panel); });
      }
    }
    add_remove_bar_ = bar->Key() == kAddRemoveBarKey;
  }
  LayoutBar();
}

void PelkCommandBar::LetBarGo() {
  if (window_ == nullptr || bar_key_.empty() || !HasBar(bar_key_))
    return;
  const std::shared_ptr<cCommandBarInt> bar = BarItem(bar_key_);
  if (bar->IsAttached(window_))
    bar->DetachWindow(window_);
}

void PelkCommandBar::AdoptPanelControl(framework::Control& panel) {
  if (popup_ || window_ == nullptr || panel.hWnd() == nullptr)
    return;
  // The panel's window moves into the bar, so that it shows over its button and is placed in
  // the bar's client pixels.
  win::SetParent(panel.hWnd(), window_);
}

// --- The form's window -------------------------------------------------------------------------

win::HWND PelkCommandBar::FindTopLevelParent() const {
  if (const win::HWND form = ParentForm().ContainerWindow())
    return form;
  win::HWND window = window_;
  while (window != nullptr) {
    const win::HWND parent = win::GetParent(window);
    if (parent == nullptr)
      break;
    window = parent;
  }
  return window;
}

void PelkCommandBar::AttachParentSubclass() {
  DetachParentSubclass();
  owner_form_ = FindTopLevelParent();
  if (owner_form_ == nullptr)
    return;
  if (!parent_watch_)
    parent_watch_ = std::make_shared<ParentWatch>(*this);
  AttachMessageClient(parent_watch_, owner_form_, win::WM_ACTIVATEAPP);
  AttachMessageClient(parent_watch_, owner_form_, win::WM_SETTINGCHANGE);
  AttachMessageClient(parent_watch_, owner_form_, win::WM_CANCELMODE);
}

void PelkCommandBar::DetachParentSubclass() {
  if (owner_form_ == nullptr || !parent_watch_)
    return;
  DetachMessageClient(*parent_watch_, owner_form_, win::WM_ACTIVATEAPP);
  DetachMessageClient(*parent_watch_, owner_form_, win::WM_SETTINGCHANGE);
  DetachMessageClient(*parent_watch_, owner_form_, win::WM_CANCELMODE);
  owner_form_ = nullptr;
}

void PelkCommandBar::WatchFont() {
  font_watch_ = framework::ScopedConnection();
  if (!font_)
    return;
  // A font object is shared by reference: a change of its size or face lays the bar out again.
  font_watch_ = font_->FontChanged.Connect([this](const std::u16string&) { LayoutBar(); });
}

// --- Chevron menu ----------------------------------------------------------------------------

void PelkCommandBar::ShowChevronMenu(std::int32_t x, std::int32_t y) {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar || HasEnded())
    return;
  ButtonItem(std::u16string(kAddRemoveTitleKey))->SetCaption(bar->Title());
  const std::shared_ptr<cCommandBarInt> list = BarItem(std::u16string(kAddRemoveBarKey));
  while (list->Count() > 0 && list->Item(1)->Key() != kAddRemoveSeparatorKey)
    list->Remove(list->Item(1));
  const std::shared_ptr<cButtonInt> separator = ButtonItem(std::u16string(kAddRemoveSeparatorKey));
  for (const auto& button : bar->Buttons()) {
    if (button->Style() == eSeparator)
      continue;
    button->SetAddRemoveState(button->Visible() ? kAddRemoveEntryShown : kAddRemoveEntryHidden);
    if (list->Holds(*separator))
      list->InsertBefore(button, separator);
    else
      list->Add(button);
  }
  ShowMenuPopup(BarItem(std::u16string(kChevronBarKey)), 0, x, y, false, false);
}

}  // namespace commandbar
