// Acting in a modal dialog of the translator: the dialog's message loop runs the action once,
// when it first has nothing to do after the dialog of type Dialog has opened. The action must
// close the dialog (a dialog left open with nothing to wait for fails the test as a stall).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/forms/form.h"
#include "framework/forms/forms_collection.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace app::testing {

// A window's title as the window manager shows it.
inline std::u16string TitleOf(win::HWND window) {
  std::u16string title(256, u'\0');
  title.resize(static_cast<std::size_t>(win::GetWindowTextW(window, title.data(), 256)));
  return title;
}

template <class Dialog>
class WhileOpen {
 public:
  explicit WhileOpen(std::function<void(Dialog&)> act)
      : act_(std::move(act)), id_(win::testing::AddIdleCallback([this] { return Step(); })) {}
  ~WhileOpen() { win::testing::RemoveIdleCallback(id_); }
  WhileOpen(const WhileOpen&) = delete;
  WhileOpen& operator=(const WhileOpen&) = delete;

  bool Ran() const { return ran_; }

 private:
  bool Step() {
    if (ran_)
      return false;
    for (const auto& form : framework::Forms::All()) {
      if (auto* dialog = dynamic_cast<Dialog*>(form.get()); dialog && dialog->Visible()) {
        ran_ = true;
        act_(*dialog);
        return true;
      }
    }
    return false;
  }

  std::function<void(Dialog&)> act_;
  bool ran_ = false;
  int id_;
};

}  // namespace app::testing
