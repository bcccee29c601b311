// The fixture of the model's tests: a reset layer, the host window class, a recording shared
// machinery, and controls that are ended (and the model dropped) after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/registry.h"
#include "framework/runtime_error.h"
#include "platform/testing/layer_test.h"
#include "tests/commandbar/model/host_control.h"

namespace commandbar::testing {

// Numbers of the model's errors that tests of several parts expect.
inline constexpr std::int32_t kKeyTaken = 457;
inline const std::int32_t kItemDoesNotExist = CommandBarError(eErrItemDoesNotExist).number;

class ModelTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    RegisterHostWindowClass();
    SetSharedMachinery(&machinery_);
  }

  void TearDown() override {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      if (!(*it)->HasEnded())
        (*it)->End();
    }
    controls_.clear();
    detail::DiscardModelForTests();
    SetSharedMachinery(nullptr);
    LayerTest::TearDown();
  }

  // A started control on `form` (a new form when none is given).
  std::shared_ptr<HostControl> StartControl(win::HWND form = nullptr) {
    auto control = HostControl::Start(form != nullptr ? form : CreateOwnerForm());
    controls_.push_back(control);
    return control;
  }

  // A bar holding new buttons with the given keys.
  static std::shared_ptr<cCommandBarInt> MakeBar(std::u16string_view key,
                                                 const std::vector<std::u16string>& buttons) {
    auto bar = CreateBar(key);
    for (const auto& button_key : buttons)
      bar->Add(HasButton(button_key) ? ButtonItem(button_key) : CreateButton(button_key));
    return bar;
  }

  // The keys of a bar's buttons in display order.
  static std::vector<std::u16string> KeysOf(const cCommandBarInt& bar) {
    std::vector<std::u16string> keys;
    for (const auto& button : bar.Buttons())
      keys.push_back(button->Key());
    return keys;
  }

  RecordingMachinery machinery_;
  std::vector<std::shared_ptr<HostControl>> controls_;
};

// The number of the run-time error that `call` raises; 0 when it raises none.
template <class Call>
std::int32_t ErrorNumberOf(Call&& call) {
  try {
    call();
  } catch (const framework::RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace commandbar::testing
