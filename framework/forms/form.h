// Forms: top-level windows of the program, written as classes deriving from Form.
//
// Events are Event members (framework/event.h). A form class connects its own handlers in its
// constructor, and creates its controls there with AddControl:
//
//   class AboutForm : public framework::Form {
//    public:
//     AboutForm() : Form(u"frmAbout") {
//       SetCaption(u"About");
//       ok_.SetCaption(u"&OK");
//       ok_.Click.Connect([this] { UnloadForm(); });
//       Load.Connect([this] { label_.SetCaption(framework::App::Title()); });
//     }
//    private:
//     framework::CommandButton& ok_ = AddControl<framework::CommandButton>(u"cmdOK");
//     framework::Label& label_ = AddControl<framework::Label>(u"lblTitle");
//   };
//   auto about = std::make_shared<AboutForm>();
//   about->Show(framework::ShowMode::kModal, mainForm.get());
//
// The methods that load and unload a form are LoadForm and UnloadForm, beside the events Load
// and Unload. Forms are owned by std::shared_ptr; a loaded form is also held by the Forms
// collection, so UnloadForm may drop the last reference from inside one of the form's own handlers
// or timers: the form lives on until the handler's frames return. Positions and sizes are in twips
// (15 to a pixel); Left / Top / Width / Height are the outer window, ScaleWidth / ScaleHeight the
// client area in the form's scale mode.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/event.h"
#include "framework/forms/control.h"
#include "framework/forms/drawing_surface.h"
#include "framework/forms/host_window.h"
#include "framework/forms/mouse_events.h"
#include "framework/std_picture.h"

namespace framework {

enum class FormBorderStyle { kNone = 0, kFixedSingle = 1, kSizable = 2 };
enum class StartUpPosition { kManual = 0, kCenterOwner = 1, kCenterScreen = 2 };
enum class WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };
enum class ShowMode { kModeless = 0, kModal = 1 };
// Why a form is being unloaded, as QueryUnload and Unload report it.
enum UnloadMode : int {
  kUnloadFormControlMenu = 0,  // the window's close command
  kUnloadCode = 1,             // the program called Unload
  kUnloadWindowsSession = 2,   // the session is ending
  kUnloadTaskManager = 3,      // another program asked the window to close
};

// Raised by a modal Show of a form that is already shown.
inline constexpr std::int32_t kErrFormAlreadyDisplayed = 400;

class Form : public Object, public ControlContainer, public WindowHost {
 public:
  explicit Form(std::u16string name);
  ~Form() override;

  std::u16string TypeName() const override { return name_; }
  const std::u16string& Name() const { return name_; }

  // --- Events ----------------------------------------------------------------------------------
  Event<> Initialize;
  Event<> Load;
  Event<> Activate;
  Event<> Deactivate;
  // Cancel (set non-zero to keep the form), UnloadMode.
  Event<int&, int> QueryUnload;
  // Cancel.
  Event<int&> Unload;
  Event<> Resize;
  Event<> Paint;
  Event<> Click;
  Event<> DblClick;
  // Button, Shift, X, Y (X and Y in the form's scale units).
  Event<int, int, double, double> MouseDown;
  Event<int, int, double, double> MouseMove;
  Event<int, int, double, double> MouseUp;
  // KeyCode (set 0 to swallow), Shift.
  Event<int&, int> KeyDown;
  Event<int&, int> KeyUp;
  // KeyAscii (set 0 to swallow).
  Event<int&> KeyPress;

  // --- Appearance -----------------------------------------------------------------------------
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  FormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(FormBorderStyle style);
  bool MinButton() const { return min_button_; }
  void SetMinButton(bool on);
  bool MaxButton() const { return max_button_; }
  void SetMaxButton(bool on);
  bool ShowInTaskbar() const { return show_in_taskbar_; }
  void SetShowInTaskbar(bool on);
  const std::shared_ptr<StdPicture>& Icon() const { return icon_; }
  void SetIcon(std::shared_ptr<StdPicture> icon);
  win::DWORD BackColor() const { return surface_.BackColor(); }
  void SetBackColor(win::DWORD color) { surface_.SetBackColor(color); }
  win::DWORD ForeColor() const { return surface_.ForeColor(); }
  void SetForeColor(win::DWORD color) { surface_.SetForeColor(color); }
  const std::shared_ptr<StdFont>& Font() const { return surface_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font) { surface_.SetFont(std::move(font)); }
  bool AutoRedraw() const { return surface_.AutoRedraw(); }
  void SetAutoRedraw(bool on) { surface_.SetAutoRedraw(on); }
  framework::ScaleMode ScaleMode() const { return surface_.Mode(); }
  void SetScaleMode(framework::ScaleMode mode) { surface_.SetMode(mode); }
  double ScaleWidth() const;
  double ScaleHeight() const;

  // --- Placement (twips) ----------------------------------------------------------------------
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});
  framework::StartUpPosition StartUpPosition() const { return start_up_position_; }
  void SetStartUpPosition(framework::StartUpPosition position) { start_up_position_ = position; }
  framework::WindowState WindowState() const;
  void SetWindowState(framework::WindowState state);

  // --- Life ----------------------------------------------------------------------------------
  bool IsLoaded() const { return hwnd_ != nullptr; }
  bool Visible() const;
  void SetVisible(bool visible);
  // The window, made by loading the form when needed.
  win::HWND hWnd();
  win::HDC hDC() { return surface_.hDC(); }
  // Makes the window and raises Load (Initialize first, once per object); nothing when loaded.
  void LoadForm();
  // Loads and shows the form. Modal: the owner (given, else the active form) is disabled and
  // Show returns when the form is hidden or unloaded, running the message loop meanwhile.
  void Show(ShowMode mode = ShowMode::kModeless, Form* owner = nullptr);
  void Hide();
  // Asks QueryUnload and Unload (mode kUnloadCode) and destroys the window unless a handler
  // cancelled; returns whether the form is unloaded. Safe from the form's own handlers.
  bool UnloadForm() { return UnloadWith(kUnloadCode); }
  bool UnloadWith(int mode);
  void Refresh();
  void Cls() { surface_.Cls(); }
  void Line(double x1, double y1, double x2, double y2, std::optional<win::DWORD> color = {},
            bool box = false, bool fill = false) {
    surface_.Line(x1, y1, x2, y2, color, box, fill);
  }

  // --- Controls ------------------------------------------------------------------------------
  // Creates a control on the form (in `container`, the form when none) and returns it; the form
  // owns it. Extra arguments go to the control's constructor after the form and the name.
  template <class T, class... Args>
  T& AddControl(std::u16string name, Args&&... args) {
    T& control = CreateControl<T>(std::move(name), std::forward<Args>(args)...);
    RealizeControl(control);
    return control;
  }
  // As AddControl, without making the control's window yet: the caller sets the control up
  // first and then calls RealizeControl.
  template <class T, class... Args>
  T& CreateControl(std::u16string name, Args&&... args) {
    static_assert(std::is_base_of_v<Control, T>);
    auto control = std::make_shared<T>(*this, std::move(name), std::forward<Args>(args)...);
    T& result = *control;
    controls_.push_back(std::move(control));
    return result;
  }
  // Makes the control's window when the form is loaded.
  void RealizeControl(Control& control);
  // Removes a control made at run time (a control array element); its window goes with it.
  void RemoveControl(Control& control);
  const std::vector<std::shared_ptr<Control>>& Controls() const { return controls_; }
  // The control whose window (or a window inside it) is `hwnd`, or null.
  Control* ControlFromWindow(win::HWND hwnd) const;
  // The control that has the focus (UI-active), or null.
  Control* ActiveControl() const { return active_control_; }

  // --- Keyboard interface --------------------------------------------------------------------
  // Moves the focus to the next (or previous) control of the tab order; true when it moved.
  bool MoveFocus(bool forward);
  // Handles a key message before dispatch: the UI-active control's pre-translation, Tab and
  // Shift+Tab, Enter and Esc for the default and cancel buttons, access keys. True when the
  // message was handled and must not be dispatched.
  bool PreTranslateMessage(const win::MSG& msg);
  // Re-reads which control has the focus and tells the controls that the focus left or entered.
  void SyncActiveControl();

  // ControlContainer
  win::HWND ContainerWindow() const override { return hwnd_; }
  Form& ContainerForm() override { return *this; }
  DrawingSurface& ContainerSurface() override { return surface_; }
  std::u16string ContainerName() const override { return name_; }

  // Controls' tab order and windows (used by Control).
  std::vector<Control*>& TabOrder() { return tab_order_; }
  // Shows the control's ToolTipText over it (again, after it moved or changed), or nothing
  // when the text is empty; DropToolTip removes it.
  void UpdateToolTip(Control& control);
  void DropToolTip(Control& control);
  void ApplyTaskbarEntry();

 protected:
  win::LRESULT OnMessage(win::HWND hwnd, win::UINT msg, win::WPARAM wparam,
                         win::LPARAM lparam) override;
  std::shared_ptr<const void> KeepHostAlive() const override { return KeepAlive(); }

 private:
  win::DWORD WindowStyle() const;
  win::DWORD WindowExStyle() const;
  void ApplyStyles();
  void PlaceForFirstShow(Form* owner);
  bool AskQueryUnload(int mode);
  void FinishUnload(int mode);
  // Handlers of the window's messages, one each.
  win::LRESULT OnQueryEndSession();
  win::LRESULT OnEndSession(bool ending);
  win::LRESULT OnActivate(win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam);
  // Notes which of the form's windows has the focus, to give it back when the form is active
  // again; CanRefocus tells whether that window still can take it.
  void NoteFocus();
  bool CanRefocus(win::HWND window) const;
  win::LRESULT OnSize();
  win::LRESULT OnTimer(win::WPARAM id);
  win::LRESULT OnKey(win::UINT msg, win::WPARAM wparam);
  Control* DefaultOrCancelButton(bool cancel) const;
  Control* AccessKeyTarget(char16_t key) const;
  void SurfaceChanged(const std::u16string& property);
  void RunModalLoop();

  std::u16string name_;
  std::u16string caption_;
  FormBorderStyle border_style_ = FormBorderStyle::kSizable;
  bool min_button_ = true;
  bool max_button_ = true;
  bool show_in_taskbar_ = true;
  std::shared_ptr<StdPicture> icon_;
  DrawingSurface surface_;
  win::RECT bounds_{0, 0, 4800 / 15, 3600 / 15};  // outer window, screen pixels
  framework::StartUpPosition start_up_position_ = framework::StartUpPosition::kManual;
  framework::WindowState window_state_ = framework::WindowState::kNormal;
  bool visible_ = false;
  bool initialized_ = false;
  bool shown_once_ = false;
  bool unloading_ = false;
  bool session_ending_ = false;
  int modal_depth_ = 0;
  win::HWND hwnd_ = nullptr;
  win::HWND tip_ = nullptr;
  std::vector<std::shared_ptr<Control>> controls_;
  std::vector<Control*> tab_order_;
  Control* active_control_ = nullptr;
  // The window of the form that had the focus when the form was last left (deactivated, or
  // disabled for a modal dialog).
  win::HWND last_focus_ = nullptr;
  MouseEventSource mouse_{*this, {MouseDown, MouseMove, MouseUp, Click, &DblClick}};
};

}  // namespace framework
