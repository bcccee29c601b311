/*
 * Shows one popup with a fixed sentence, at most once per main window: FormMian keeps the flag
 * that is tested first and set last.
 */
#include "app/periphery/popup_notifier.h"

#include <memory>

#include "app/main_window/form_mian.h"
#include "app/periphery/form_msg.h"

namespace app {

namespace {

constexpr std::u16string_view kDailySentence = u"每日一句学英语";
constexpr win::COLORREF kDailySentenceColor = 0xEFB21E;  // red 30, green 178, blue 239

}  // namespace

void ShowDailySentence(FormMian& owner) {
  if (owner.DailySentenceShown())
    return;
  auto popup = std::make_shared<FormMsg>(owner.Addresses().maker_server);
  popup->LoadForm();
  // -1 rules out both the countdown and closing by a click anywhere.
  popup->DisplayMessage(kDailySentence, -1, false, false, true, kDailySentenceColor, true);
  owner.NoteDailySentenceShown();
}

}  // namespace app
