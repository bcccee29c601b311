// Controls on forms: the intrinsic controls and hosted user controls share this base, which
// carries what the host adds to every control (its extender): name and index in a control
// array, position and size in twips within its container, visibility, enabled state, tool tip,
// container, alignment, tab order and tag.
//
// A control belongs to one form (Form::AddControl creates it) and sits in a container, the form
// or a picture box. Windowed controls have a window while the form is loaded; windowless ones
// (labels, images, shapes, windowless user controls) are painted by their container after the
// container drew itself and get their mouse input from it.
#pragma once

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/object.h"
#include "platform/window/window.h"

namespace framework {

class Control;
class DrawingSurface;
class Form;

enum class Align { kNone = 0, kTop = 1 };

// What holds controls: a form or a picture box.
class ControlContainer {
 public:
  virtual ~ControlContainer() = default;

  virtual win::HWND ContainerWindow() const = 0;
  virtual Form& ContainerForm() = 0;
  virtual DrawingSurface& ContainerSurface() = 0;
  // The container's own name, for ambient display names and messages.
  virtual std::u16string ContainerName() const = 0;

  // The controls directly inside, bottom of the z-order first.
  const std::vector<Control*>& Children() const { return children_; }

  // Paints the windowless children into `dc` (the container's client coordinates) in z-order.
  void PaintWindowlessChildren(win::HDC dc);
  // Answers WM_PAINT of the container's window: the persistent image, then the Paint event
  // (`raise_paint`) when there is no persistent image, then the windowless children while the
  // window still exists.
  void PaintContainerWindow(const std::function<void()>& raise_paint);
  // The topmost visible windowless child under a client point that accepts it.
  Control* WindowlessChildAt(win::POINT point);
  // Children aligned to the top stretched to the client width, stacked in z-order.
  void ArrangeAligned();
  // Answers WM_SETCURSOR of the container's window: the program-wide pointer (Screen), the
  // pointer of the windowless child under the mouse, or the default handling.
  win::LRESULT OnSetCursor(win::WPARAM wparam, win::LPARAM lparam);
  // Tells every child (and theirs) that an ambient property of the container changed.
  void NotifyAmbientChanged(const std::u16string& property);
  // Answers WM_COMMAND of the container's window: the form's control whose window sent it
  // handles the notification. False when the sender is no control of the form.
  bool RouteCommand(win::WPARAM wparam, win::LPARAM lparam);
  // Routes a mouse message of the container's window to the windowless child under it or the
  // one that holds the mouse; true when a child took it.
  bool RouteWindowlessMouse(win::UINT msg, win::WPARAM wparam, win::LPARAM lparam);

 private:
  friend class Control;
  std::vector<Control*> children_;
  Control* mouse_owner_ = nullptr;
};

// The MousePointer value that shows the control's MouseIcon.
inline constexpr int kCustomMousePointer = 99;

class Control : public Object {
 public:
  Control(Form& form, std::u16string name);
  ~Control() override;

  const std::u16string& Name() const { return name_; }
  // Position in its control array, -1 when it is in none.
  int Index() const { return index_; }

  // Extender: position and size in twips within the container.
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double twips) { Move(twips, top_, width_, height_); }
  void SetTop(double twips) { Move(left_, twips, width_, height_); }
  void SetWidth(double twips) { Move(left_, top_, twips, height_); }
  void SetHeight(double twips) { Move(left_, top_, width_, twips); }
  // Omitted values keep their current ones; negative sizes raise Invalid property value.
  void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
            std::optional<double> height = {});
  // The bounds in the container's client pixels.
  win::RECT PixelBounds() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::u16string& ToolTipText() const { return tool_tip_; }
  void SetToolTipText(std::u16string_view text);
  ControlContainer& Container() const { return *container_; }
  // Moves the control (and its window) into another container of the same form.
  void SetContainer(ControlContainer& container);
  framework::Align Align() const { return align_; }
  void SetAlign(framework::Align align);
  // Position in the form's tab order, from 0; setting one moves the others along.
  int TabIndex() const;
  void SetTabIndex(int index);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool stop) { tab_stop_ = stop; }
  const std::u16string& Tag() const { return tag_; }
  void SetTag(std::u16string_view tag) { tag_ = std::u16string(tag); }
  // The standard mouse pointer shown over the control (0 default, 1 arrow, 3 I-beam,
  // 11 hourglass, kCustomMousePointer the control's MouseIcon).
  int MousePointer() const { return mouse_pointer_; }
  void SetMousePointer(int pointer) { mouse_pointer_ = pointer; }
  // The pointer shown with kCustomMousePointer (the default while null): a shared cursor, as
  // LoadCursorW gives, which the control never destroys.
  win::HCURSOR MouseIcon() const { return mouse_icon_; }
  void SetMouseIcon(win::HCURSOR icon) { mouse_icon_ = icon; }
  // The cursor shown over the control; null for the default.
  win::HCURSOR Cursor() const;

  Form& ParentForm() const { return *form_; }
  win::HWND hWnd() const { return hwnd_; }
  virtual bool IsWindowless() const { return true; }
  // Gives the control the keyboard focus (windowed controls only).
  void SetFocus();

  // --- Used by the host (forms and containers) ---------------------------------------------
  // The form was loaded or unloaded: windowed controls make or destroy their windows.
  virtual void Realize();
  virtual void Unrealize();
  // Whether Tab may move the focus here.
  virtual bool CanTakeFocus() const;
  // Paints a windowless control; the DC's origin is the control's top left corner.
  virtual void PaintWindowless(win::HDC) {}
  // Whether a windowless control takes the mouse at a point of its own.
  virtual bool HitTest(win::POINT) { return true; }
  // Mouse messages of a windowless control, in its own pixel coordinates.
  virtual void WindowlessMouse(win::UINT, win::WPARAM, win::POINT) {}
  // The character after the "&" of the control's caption or its access keys (upper case), or 0.
  virtual bool HasAccessKey(char16_t) const { return false; }
  virtual void OnAccessKey(char16_t /*key*/) {}
  // An ambient property of the container changed.
  virtual void AmbientChanged(const std::u16string&) {}
  // Offered WM_KEYDOWN / WM_KEYUP before dispatch while the control is UI-active; true when the
  // control handled the key, which then goes no further.
  virtual bool PreTranslateKey(const win::MSG&) { return false; }
  // The focus entered or left the control (its window or one inside it).
  virtual void FocusEntered() {}
  virtual void FocusLeft() {}
  // Default and cancel buttons answer Enter and Esc anywhere on the form by Press.
  virtual bool IsDefault() const { return false; }
  virtual bool IsCancel() const { return false; }
  // `key` is VK_RETURN or VK_ESCAPE for the form's Enter and Esc, 0 for other presses.
  virtual void Press(int /*key*/) {}
  // A timer of the form's window elapsed; true when it was this control's.
  virtual bool HandleTimer(win::UINT_PTR) { return false; }
  // A WM_COMMAND notification that the control's window sent to its container.
  virtual void HandleCommand(int) {}
  // A new element of a control array takes the design settings of `source` (a user control
  // asks `source` to write its stored settings for that).
  virtual void CopyDesignFrom(Control& source);
  void SetIndex(int index) { index_ = index; }

 protected:
  // Windowed controls make their window here (child of `parent`, placed at `bounds`).
  virtual win::HWND CreateControlWindow(win::HWND, const win::RECT&) { return nullptr; }
  virtual void BoundsChanged() {}
  virtual void EnabledChanged() {}
  // Redraws the control's area of the container (windowless) or its window.
  void Invalidate();
  win::HWND hwnd_ = nullptr;

 private:
  void ApplyBounds();

  Form* form_;
  std::u16string name_;
  int index_ = -1;
  double left_ = 0, top_ = 0, width_ = 1200, height_ = 495;
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string tool_tip_;
  ControlContainer* container_ = nullptr;
  framework::Align align_ = framework::Align::kNone;
  bool tab_stop_ = true;
  std::u16string tag_;
  int mouse_pointer_ = 0;
  win::HCURSOR mouse_icon_ = nullptr;
};

// The cursor of a mouse-pointer value, or null for the default.
win::HCURSOR CursorOfMousePointer(int pointer);

}  // namespace framework
