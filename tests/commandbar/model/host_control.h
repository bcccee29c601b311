// A stand-in for the command bar control in the model's tests and benchmarks: a child window of
// a plain top-level window (its owner form) that registers with the model, binds a bar the way
// the control does, records the bar changes it hears and lets a test run code in its handlers.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/collection_facades.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "commandbar/model/shared_machinery.h"
#include "platform/window/window.h"

namespace commandbar::testing {

inline constexpr char16_t kHostWindowClass[] = u"CommandBarModelHost";

// Registers the window class of forms and host controls (after every reset of the layer).
inline void RegisterHostWindowClass() {
  win::WNDCLASSW wc{};
  wc.lpfnWndProc = win::DefWindowProcW;
  wc.lpszClassName = kHostWindowClass;
  win::RegisterClassW(&wc);
}

inline win::HWND CreateOwnerForm() {
  return win::CreateWindowExW(0, kHostWindowClass, u"", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE,
                              50, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

// A bar change as a control heard it.
struct Notice {
  std::u16string bar;
  EBarChange code;
  std::u16string button;  // empty when none was given
  bool operator==(const Notice&) const = default;
};

class HostControl : public cCommandBarControl, public std::enable_shared_from_this<HostControl> {
 public:
  explicit HostControl(win::HWND form) : form_(form) {
    window_ = win::CreateWindowExW(0, kHostWindowClass, u"", win::WS_CHILD | win::WS_VISIBLE, 0, 0,
                                   200, 24, form, nullptr, nullptr, nullptr);
  }

  // A control on the form that has started (registered with the model).
  static std::shared_ptr<HostControl> Start(win::HWND form) {
    auto control = std::make_shared<HostControl>(form);
    RegisterControl(control->window_, control);
    return control;
  }

  // Binds a bar by key as the control does: in use, the previous bar let go, the new one told
  // about this window and its form. An empty key unbinds.
  void Bind(std::u16string_view key) {
    SetPopupInUse(true);
    LetBarGo();
    bound_ = std::u16string(key);
    if (!bound_.empty())
      BarItem(bound_)->AttachWindow(window_, form_);
  }

  // The control ends: lets its bar go, unregisters and destroys its window.
  void End() {
    if (window_ == nullptr)
      return;
    LetBarGo();
    bound_.clear();
    const win::HWND window = window_;
    window_ = nullptr;
    UnregisterControl(window);
    win::DestroyWindow(window);
  }

  bool HasEnded() const { return window_ == nullptr; }
  win::HWND Form() const { return form_; }
  void MakePopupInstance() { popup_ = true; }

  std::shared_ptr<cButtons> Buttons() const { return std::make_shared<cButtons>(window_); }
  std::shared_ptr<cCommandBars> CommandBars() const {
    return std::make_shared<cCommandBars>(window_);
  }

  // --- cCommandBarControl ------------------------------------------------------------------------
  win::HWND hWnd() const override { return window_; }
  bool IsPopupInstance() const override { return popup_; }
  bool PopupInUse() const override { return in_use_; }
  void SetPopupInUse(bool in_use) override {
    in_use_ = in_use;
    if (in_use)
      enabled = true;
  }
  void OnBarChanged(cCommandBarInt& bar, EBarChange code,
                    const std::shared_ptr<cButtonInt>& button) override {
    notices.push_back({bar.Key(), code, button ? button->Key() : std::u16string()});
    if (on_bar_changed)
      on_bar_changed(bar, code, button);
  }
  std::shared_ptr<cCommandBarControl> RequestPopupInstance() override {
    ++instance_requests;
    return on_request_instance ? on_request_instance() : nullptr;
  }
  void RefreshColours() override {
    ++refreshes;
    if (on_refresh)
      on_refresh();
  }
  std::u16string BoundBarKey() const override { return bound_; }
  void AdoptPanelControl(framework::Control& panel) override { adopted.push_back(&panel); }

  // --- What a test reads and hooks ---------------------------------------------------------------
  std::vector<Notice> notices;
  std::function<void(cCommandBarInt&, EBarChange, const std::shared_ptr<cButtonInt>&)>
      on_bar_changed;
  std::function<std::shared_ptr<cCommandBarControl>()> on_request_instance;
  std::function<void()> on_refresh;
  int instance_requests = 0;
  int refreshes = 0;
  std::vector<framework::Control*> adopted;
  bool enabled = true;

 private:
  void LetBarGo() {
    if (!bound_.empty() && HasBar(bound_) && BarItem(bound_)->IsAttached(window_))
      BarItem(bound_)->DetachWindow(window_);
  }

  win::HWND form_;
  win::HWND window_ = nullptr;
  std::u16string bound_;
  bool popup_ = false;
  bool in_use_ = false;
};

// The shared machinery with every step recorded (colours, flags and scheme still set up).
class RecordingMachinery : public cSharedMachinery {
 public:
  void InitialiseColors() override {
    Record("InitialiseColors");
    cSharedMachinery::InitialiseColors();
  }
  void CheckOSVersion() override {
    Record("CheckOSVersion");
    cSharedMachinery::CheckOSVersion();
  }
  void AttachKeyboardHook() override { Record("AttachKeyboardHook"); }
  void RefreshColorScheme(win::HWND window) override {
    Record("RefreshColorScheme");
    scheme_windows.push_back(window);
    cSharedMachinery::RefreshColorScheme(window);
  }
  void EndMenuMode() override { Record("EndMenuMode"); }
  void DetachMouseHook() override { Record("DetachMouseHook"); }
  void DetachKeyboardHook() override { Record("DetachKeyboardHook"); }

  // Each step with what the model holds at that moment: "step bars=N controls=M" ("-" while
  // nothing is set up).
  std::vector<std::string> log;
  std::vector<win::HWND> scheme_windows;
  // A step that raises a run-time error after it was recorded.
  std::string failing_step;

 private:
  void Record(const std::string& step) {
    const std::string state = IsModelSetUp() ? "bars=" + std::to_string(BarCount()) + " controls=" +
                                                   std::to_string(RegisteredControlWindows().size())
                                             : "-";
    log.push_back(step + " " + state);
    if (step == failing_step)
      throw std::runtime_error("step failed");
  }
};

}  // namespace commandbar::testing
