/*
 * Holds the state of one button and keeps two sets of links: the bars that hold it and the control
 * windows that show it. Setters that affect layout or painting store the value first and then go
 * through NotifyBars to the holding bars, which pass the change to their controls. Window pairs
 * are counted as they come and go, and reach the drop-down bar only with the first and the last
 * count. A notice may run handlers that change the model, so walks over the bars use a snapshot
 * and test IsHeldBy before each call.
 */
#include "commandbar/model/button_int.h"

#include <algorithm>
#include <utility>

#include "commandbar/model/command_bar_int.h"

namespace commandbar {

cButtonInt::cButtonInt(std::u16string key) : key_(std::move(key)) {}

// --- Where the button is shown -------------------------------------------------------------------

void cButtonInt::AttachWindow(win::HWND control, win::HWND owner) {
  const auto found = std::ranges::find_if(shown_in_, [&](const ShownIn& entry) {
    return entry.control == control && entry.owner == owner;
  });
  if (found != shown_in_.end()) {
    ++found->bars;
    return;
  }
  // Recorded before the drop-down bar is told, so a call that leads back to this button finds the
  // pair and only counts it.
  shown_in_.push_back({owner, control, 1});
  if (auto bar = Bar())
    bar->AttachThroughButton(control, owner);
}

void cButtonInt::DetachWindow(win::HWND control, win::HWND owner) {
  const auto found = std::ranges::find_if(shown_in_, [&](const ShownIn& entry) {
    return entry.control == control && entry.owner == owner;
  });
  // The count drops only for a recorded pair. With two bars carrying the window, the first call
  // goes from 2 to 1 and stops here; the second reaches 0 and goes on to erase.
  if (found == shown_in_.end() || --found->bars > 0)
    return;
  shown_in_.erase(found);
  if (auto bar = Bar())
    bar->DetachThroughButton(control);
}

win::HWND cButtonInt::ControlWindowFor(win::HWND owner) const {
  const auto found = std::ranges::find(shown_in_, owner, &ShownIn::owner);
  return found == shown_in_.end() ? nullptr : found->control;
}

// --- The bars that hold the button ---------------------------------------------------------------

void cButtonInt::AddBar(const std::shared_ptr<cCommandBarInt>& bar) {
  // An entry whose bar has ended is a leftover, not a holder.
  if (bars_held_.Contains(bar->Key()) && bars_held_.Item(bar->Key()).expired())
    bars_held_.Remove(bar->Key());
  bars_held_.Add(bar, bar->Key());
}

void cButtonInt::RemoveBar(const cCommandBarInt& bar) {
  bars_held_.Remove(bar.Key());
}

void cButtonInt::RemoveFromAllBars() {
  // Keeps the button alive until the walk ends, even if a removal drops its last other owner.
  const auto self = shared_from_this();
  for (const auto& bar : BarsHeld()) {
    if (IsHeldBy(*bar))
      bar->Remove(self);
  }
}

bool cButtonInt::IsHeldBy(const cCommandBarInt& bar) const {
  // The address is compared as well as the key, so a later bar that reuses the key of an ended one
  // does not count as a holder.
  return bars_held_.Contains(bar.Key()) && bars_held_.Item(bar.Key()).lock().get() == &bar;
}

std::vector<std::shared_ptr<cCommandBarInt>> cButtonInt::BarsHeld() const {
  std::vector<std::shared_ptr<cCommandBarInt>> bars;
  bars.reserve(static_cast<std::size_t>(bars_held_.Count()));
  for (const auto& weak : bars_held_) {
    if (auto bar = weak.lock())
      bars.push_back(std::move(bar));
  }
  return bars;
}

bool cButtonInt::DrawEnabled(std::int32_t orientation, bool in_add_remove_list) const {
  bool enabled = style_ != eSeparator && visible_ && enabled_ && !locked_;
  // A panel with icon 0 reacts at orientation 1 but not at orientation 0, and without an icon (-1)
  // at neither.
  if (enabled && style_ == ePanel)
    enabled = (orientation == 1 || orientation == 2) && icon_index_ >= 0;
  // Overrides the whole test above, so a disabled, locked or hidden button still reacts as a list
  // entry.
  if (!enabled && in_add_remove_list && add_remove_state_ != kNotInAddRemoveList)
    enabled = true;
  return enabled;
}

// --- Properties ----------------------------------------------------------------------------------

void cButtonInt::SetCaption(std::u16string_view caption) {
  caption_ = std::u16string(caption);
  InvalidateSize();
}

void cButtonInt::SetToolTip(std::u16string_view tool_tip) {
  tool_tip_ = std::u16string(tool_tip);
}

void cButtonInt::SetColorBox(std::int32_t colour) {
  colour_box_ = colour;
  InvalidateSize();
}

void cButtonInt::SetIconIndex(std::int32_t icon) {
  icon_index_ = icon;
  InvalidateSize();
}

void cButtonInt::SetEnabled(bool enabled) {
  enabled_ = enabled;
  NotifyBars(eBarChangeState);
}

void cButtonInt::SetLocked(bool locked) {
  locked_ = locked;
  NotifyBars(eBarChangeState);
}

void cButtonInt::SetChecked(bool checked) {
  if (!TakesCheckedState(style_))
    return;
  // Must be stored before the notice, because the option-group rule reads Checked() during it and
  // may call SetChecked on this button again.
  checked_ = checked;
  NotifyBars(eBarChangeChecked);
}

void cButtonInt::SetVisible(bool visible) {
  visible_ = visible;
  InvalidateSize();
}

void cButtonInt::SetPanelWidth(std::int32_t width) {
  panel_width_ = width;
  InvalidateSize();
}

void cButtonInt::SetPanelControl(const std::shared_ptr<framework::Control>& panel) {
  panel_control_ = panel;
  InvalidateSize();
}

void cButtonInt::SetShowCaptionInToolbar(bool show) {
  show_caption_in_toolbar_ = show;
  InvalidateSize();
}

void cButtonInt::SetShowDropDownInToolbar(bool show) {
  show_drop_down_in_toolbar_ = show;
  InvalidateSize();
}

void cButtonInt::SetStyle(std::int32_t style) {
  style_ = style;
  InvalidateSize();
}

void cButtonInt::SetBar(const std::shared_ptr<cCommandBarInt>& bar) {
  const auto old_bar = Bar();
  if (old_bar == bar)
    return;
  bar_ = bar;
  // The windows that reach this button now reach the new drop-down bar instead of the old one.
  const std::vector<ShownIn> shown = shown_in_;
  // Walks a copy, since the calls into the bars may change shown_in_ meanwhile. For each pair the
  // old bar lets go before the new one takes over.
  for (const ShownIn& entry : shown) {
    if (old_bar)
      old_bar->DetachThroughButton(entry.control);
    if (bar)
      bar->AttachThroughButton(entry.control, entry.owner);
  }
}

void cButtonInt::NotifyBars(EBarChange code) {
  // Needs a button owned by a std::shared_ptr, otherwise shared_from_this throws; notifying
  // setters therefore cannot be used in the constructor.
  const auto self = shared_from_this();
  for (const auto& bar : BarsHeld()) {
    if (IsHeldBy(*bar))
      bar->NotifyChange(code, self);
  }
}

void cButtonInt::InvalidateSize() {
  NotifyBars(eBarChangeSize);
}

bool cButtonInt::IsOverSplit(std::int32_t x, std::int32_t width, bool right_to_left) const {
  if (style_ != eSplit)
    return false;
  // With a width of 60 and kSplitWidth 11, x = 50 is on the drop part and 49 is not; right to
  // left, 10 is and 11 is not.
  return right_to_left ? x < kSplitWidth : x > width - kSplitWidth;
}

void cButtonInt::ReleaseAll() {
  panel_control_.reset();
  // Reset directly and not through SetBar, so no windows are withdrawn from the old bar.
  bar_.reset();
  bars_held_.Clear();
}

}  // namespace commandbar
