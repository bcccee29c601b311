// A borderless form in twips for hosting combo boxes in tests: errors that escape handlers are
// collected, message boxes are recorded and answered, and key input goes through the form's
// pre-translation as in the program's message loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/combobox/uc_combo_box_ex.h"
#include "framework/error_reporting.h"
#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "framework/runtime_error.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace combobox::testing {

class ComboFormTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    framework::SetErrorReporter(
        [this](const framework::RuntimeError& error) { reported_.push_back(error); });
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
    form_ = std::make_shared<framework::Form>(u"frmTest");
    form_->SetBorderStyle(framework::FormBorderStyle::kNone);
    form_->Move(0, 0, 400 * 15, 300 * 15);
    form_->SetFont(framework::StdFont::Create(win::kTestFontFaceName, 9));
  }
  void TearDown() override {
    if (form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    framework::SetErrorReporter(nullptr);
    LayerTest::TearDown();
  }

  // A combo box of the given style at (x, y) pixels, on the shown form.
  ucComboBoxEx& AddCombo(std::u16string name, int style = 1, int x = 10, int y = 10,
                         int width = 150) {
    if (!form_->IsLoaded())
      form_->Show();
    ucComboBoxEx& combo = form_->AddControl<ucComboBoxEx>(std::move(name));
    combo.Move(x * 15.0, y * 15.0, width * 15.0, 21 * 15.0);
    combo.SetStyle(style);
    win::testing::PumpMessages();
    return combo;
  }
  static void Fill(ucComboBoxEx& combo, std::initializer_list<const char16_t*> texts) {
    for (const char16_t* text : texts)
      combo.AddItem(text);
  }
  // Key input as the program's message loop handles it (the form sees it before dispatch);
  // each transition is processed before the next, so the key state is as a user's would be.
  static void Key(int vk, unsigned modifiers = win::testing::kNoModifiers) {
    const std::pair<unsigned, int> mods[] = {{win::testing::kShift, win::VK_SHIFT},
                                             {win::testing::kCtrl, win::VK_CONTROL},
                                             {win::testing::kAlt, win::VK_MENU}};
    auto step = [](void (*inject)(int), int key) {
      inject(key);
      framework::DoEvents();
    };
    for (const auto& [bit, key] : mods)
      if (modifiers & bit)
        step(&win::testing::InjectKeyDown, key);
    step(&win::testing::InjectKeyDown, vk);
    step(&win::testing::InjectKeyUp, vk);
    for (const auto& [bit, key] : mods)
      if (modifiers & bit)
        step(&win::testing::InjectKeyUp, key);
  }
  static win::RECT ScreenRect(win::HWND window) {
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    return rect;
  }
  static win::POINT Center(const win::RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // The drop button at the right end of the field, the field's text and a row of the list.
  static win::POINT ButtonPoint(const ucComboBoxEx& combo) {
    const win::RECT rect = ScreenRect(combo.hWndCombo());
    return {rect.right - 6, (rect.top + rect.bottom) / 2};
  }
  static win::POINT FieldPoint(const ucComboBoxEx& combo) {
    const win::RECT rect = ScreenRect(combo.hWndCombo());
    return {rect.left + 20, (rect.top + rect.bottom) / 2};
  }
  static win::POINT RowPoint(const ucComboBoxEx& combo, win::HWND list, int row) {
    const win::RECT rect = ScreenRect(list);
    const int height =
        static_cast<int>(win::SendMessageW(combo.hWndComboEx(), win::CB_GETITEMHEIGHT, 0, 0));
    return {rect.left + 20, rect.top + 1 + row * height + height / 2};
  }
  static void ClickAt(win::POINT point) {
    win::testing::InjectMouseDown(point);
    win::testing::InjectMouseUp(point);
    framework::DoEvents();
  }

  std::shared_ptr<framework::Form> form_;
  std::vector<framework::RuntimeError> reported_;
};

}  // namespace combobox::testing
