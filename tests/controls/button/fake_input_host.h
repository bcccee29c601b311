// A host for the button's input steps that records what they ask for and raise.
#pragma once

#include <string>
#include <vector>

#include "controls/button/button_input_host.h"
#include "controls/button/button_look.h"

namespace button::testing {

class FakeInputHost : public ButtonInputHost {
 public:
  explicit FakeInputHost(ButtonLook& look) : look_(look) {}

  // Settings of the fake surroundings.
  win::SIZE size{80, 24};
  bool pointer_over = true;
  bool has_capture = false;
  // The pointer's place when a shown menu closes.
  bool pointer_over_after_menu = true;

  // What happened, in order: events by name, and service calls with a "+" prefix.
  std::vector<std::string> log;
  int redraws = 0;
  int tool_tips = 0;
  int option_group_clears = 0;
  struct MenuCall {
    win::POINT at;
    std::uint32_t flags;
  };
  std::vector<MenuCall> menus;

  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& entry : log) {
      if (entry[0] != '+')
        events.push_back(entry);
    }
    return events;
  }

  win::SIZE ClientSize() override { return size; }
  bool PointerIsOverButton() override { return pointer_over; }
  void TrackMouseLeave() override {}
  void ApplyHandPointer() override {}
  bool ButtonHasCapture() override { return has_capture; }
  void CaptureMouse() override {
    has_capture = true;
    log.push_back("+capture");
  }
  void ReleaseMouse() override {
    has_capture = false;
    log.push_back("+release");
  }
  void SendTab(bool backwards) override { log.push_back(backwards ? "+shift-tab" : "+tab"); }
  void ProcessPendingMessages() override { log.push_back("+pump"); }
  void ShowPopupMenu(win::POINT at, std::uint32_t flags) override {
    menus.push_back({at, flags});
    pointer_over = pointer_over_after_menu;
  }
  void CreateToolTip() override { ++tool_tips; }
  void UncheckOptionGroup() override { ++option_group_clears; }
  // As a repaint does: a checked toggle or option button of most styles is kept pressed.
  void Redraw() override {
    ++redraws;
    if (look_.mode != kModePush && look_.button_style != 0 && look_.button_style != 6 &&
        look_.value) {
      look_.button_state = kStatePressed;
    }
  }

  void RaiseClick() override { log.push_back("Click"); }
  void RaiseDblClick() override { log.push_back("DblClick"); }
  void RaiseMouseEnter() override { log.push_back("MouseEnter"); }
  void RaiseMouseLeave() override { log.push_back("MouseLeave"); }
  void RaiseMouseDown(std::int16_t, std::int16_t, float, float) override {
    log.push_back("MouseDown");
  }
  void RaiseMouseUp(std::int16_t, std::int16_t, float, float) override { log.push_back("MouseUp"); }
  void RaiseKeyDown(std::int16_t key, std::int16_t) override {
    log.push_back("KeyDown " + std::to_string(key));
  }
  void RaiseKeyUp(std::int16_t key, std::int16_t) override {
    log.push_back("KeyUp " + std::to_string(key));
  }
  void RaiseKeyPress(std::int16_t key) override {
    log.push_back("KeyPress " + std::to_string(key));
  }

 private:
  ButtonLook& look_;
};

}  // namespace button::testing
