// What the button's input handling needs of its surroundings: the window services (pointer
// position, capture, leave tracking, focus movement, message pumping, popup menus, tool tips),
// the option group of its container, redrawing, and the events it raises.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace button {

class ButtonInputHost {
 public:
  virtual ~ButtonInputHost() = default;

  // Window services.
  virtual win::SIZE ClientSize() = 0;
  // Whether the window under the pointer is the button's own window.
  virtual bool PointerIsOverButton() = 0;
  virtual void TrackMouseLeave() = 0;
  // Sets the system hand cursor when the hand pointer is on (before each mouse step).
  virtual void ApplyHandPointer() = 0;
  virtual bool ButtonHasCapture() = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // Moves the focus to the next (or previous) control of the form.
  virtual void SendTab(bool backwards) = 0;
  virtual void ProcessPendingMessages() = 0;
  // Shows the drop-down menu at a client point with menu-tracking flags; returns when closed.
  virtual void ShowPopupMenu(win::POINT at, std::uint32_t flags) = 0;
  virtual void CreateToolTip() = 0;
  // Unchecks the other option buttons of the same container.
  virtual void UncheckOptionGroup() = 0;
  virtual void Redraw() = 0;

  // Events.
  virtual void RaiseClick() = 0;
  virtual void RaiseDblClick() = 0;
  virtual void RaiseMouseEnter() = 0;
  virtual void RaiseMouseLeave() = 0;
  virtual void RaiseMouseDown(std::int16_t button, std::int16_t shift, float x, float y) = 0;
  virtual void RaiseMouseUp(std::int16_t button, std::int16_t shift, float x, float y) = 0;
  virtual void RaiseKeyDown(std::int16_t key, std::int16_t shift) = 0;
  virtual void RaiseKeyUp(std::int16_t key, std::int16_t shift) = 0;
  virtual void RaiseKeyPress(std::int16_t key_ascii) = 0;
};

}  // namespace button
