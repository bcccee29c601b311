// Change notices of a bar: the option-group rule, then the change passed to the controls.
#include <algorithm>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/control_directory.h"

namespace commandbar {

namespace {

// Clears a flag when the scope ends, also when a handler raised.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// The run of buttons around `button` between the nearest separators (or the bar's ends).
std::vector<std::shared_ptr<cButtonInt>> OptionGroupOf(
    const cButtonInt& button, const std::vector<std::shared_ptr<cButtonInt>>& buttons) {
  const auto at = std::ranges::find_if(
      buttons, [&](const auto& other) { return other->Key() == button.Key(); });
  if (at == buttons.end())
    return {};
  auto first = at;
  while (first != buttons.begin() && (*(first - 1))->Style() != eSeparator)
    --first;
  auto last = at;
  while (last + 1 != buttons.end() && (*(last + 1))->Style() != eSeparator)
    ++last;
  return {first, last + 1};
}

}  // namespace

void cCommandBarInt::NotifyChange(EBarChange code, const std::shared_ptr<cButtonInt>& button) {
  const auto self = shared_from_this();
  if (button && code == eBarChangeChecked && !updating_group_ &&
      (button->Style() == eRadio || button->Style() == eRadioNullable)) {
    ApplyOptionGroupRule(*button);
  }
  ForwardChange(code, button);
}

// Checking an option button unchecks the rest of its group; unchecking the last checked button
// of a group that must keep one checks it again. The Checked changes made here notify as usual
// but do not start the rule again in this bar.
void cCommandBarInt::ApplyOptionGroupRule(cButtonInt& button) {
  FlagScope updating(updating_group_);
  const auto group = OptionGroupOf(button, Buttons());
  if (button.Checked()) {
    for (const auto& other : group) {
      if (other.get() != &button && Holds(*other))
        other->SetChecked(false);
    }
    return;
  }
  if (button.Style() != eRadio)
    return;
  const bool any_checked = std::ranges::any_of(
      group, [this](const auto& other) { return Holds(*other) && other->Checked(); });
  if (!any_checked)
    button.SetChecked(true);
}

void cCommandBarInt::ForwardChange(EBarChange code, const std::shared_ptr<cButtonInt>& button) {
  for (const AttachedWindow& window : Windows()) {
    if (!IsAttached(window.control))
      continue;
    const auto control = ControlFromHwnd(window.control);
    if (control->PopupInUse())
      control->OnBarChanged(*this, code, button);
  }
}

}  // namespace commandbar
