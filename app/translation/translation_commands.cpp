/*
 * Carries out the pane area's commands on the main window, working through its lists, panes and
 * speakers and the shared state. Swap and Back set the list indexes first and then call the click
 * handlers themselves. Back is the one command here that moves the current history slot, and it
 * restores a stored translation without asking for a new one.
 */
#include "app/translation/translation_commands.h"

#include "app/main_window/form_mian.h"
#include "app/translation/language_lists.h"
#include "app/ui_language/ui_text.h"
#include "core/connectivity.h"
#include "core/history.h"
#include "core/lang_codes.h"
#include "core/temp_folder.h"
#include "core/text_panes.h"
#include "platform/dialogs/message_box.h"

namespace app {

namespace {

// A slot that a translation filled holds the source text that was translated, which is never
// blank.
bool IsFilled(const core::SharedState& state, int slot) {
  return !state.HistText[static_cast<std::size_t>(slot)][core::kSourceText].empty();
}

void RestoreSpeaker(FormMian& form, int speaker, bool kept, int slot, int side) {
  framework::WebBrowser& browser = form.WebBrowser2(speaker);
  if (!kept) {
    browser.SetVisible(false);
    return;
  }
  // The page is a file in the temporary folder, named by slot and side, and it is loaded before
  // the control is shown.
  browser.Navigate(core::JoinFolderAndName(core::GetTempFolder(form.System()),
                                           core::HistorySpeechCopyName(slot, side)));
  browser.SetVisible(true);
}

void ShowSlot(FormMian& form, int slot) {
  core::SharedState& state = form.State();
  const auto k = static_cast<std::size_t>(slot);
  const win::HWND panes[] = {state.hEditSource, state.hEditResult, state.hEditRoman,
                             state.hEditDict};
  // The panes above stand in the order of a slot's texts, so the two orders must change together.
  for (std::size_t i = 0; i < 4; ++i)
    core::SetTextBoxText(panes[i], state.HistText[k][i]);
  form.combo1().SetListIndex(state.HistTo[k]);
  form.combo2().SetListIndex(state.HistFrom[k]);
  form.combo1_Click();
  form.combo2_Click();
  RestoreSpeaker(form, kTranslationSpeaker, state.HistSpeakTo[k], slot, core::kTranslationSide);
  RestoreSpeaker(form, kSourceSpeaker, state.HistSpeakFrom[k], slot, core::kSourceSide);
}

}  // namespace

void ShowNotConnected(win::HWND owner) {
  // The answer is not looked at: OK and Cancel both just close the box.
  win::MessageBoxW(owner, UiText(kTextNotConnected).c_str(), UiText(kTextNotice).c_str(),
                   win::MB_OKCANCEL | win::MB_ICONINFORMATION);
}

void Translate(FormMian& form) {
  if (core::IsOnline(form.Connection()))
    form.fanYi(false);
  else
    ShowNotConnected(form.hWnd());
}

void Swap(FormMian& form) {
  // Both indexes are read before either list changes. With target 25 and source 7, the target
  // becomes 5 and the source 27. Source entries 0 and 1 would give a negative target index;
  // ApplySourceList disables the Swap button for them.
  const int target = form.combo1().ListIndex();
  const int source = form.combo2().ListIndex();
  form.combo1().SetListIndex(source - core::kSourceListLeadingEntries);
  form.combo1_Click();
  form.combo2().SetListIndex(target + core::kSourceListLeadingEntries);
  form.combo2_Click();
  Translate(form);
}

// Walks 2 -> 1 -> 0 -> 2 from the slot shown and stops at the first filled one; after a whole
// round that is the slot shown, when it is the only filled one.
void Back(FormMian& form) {
  core::SharedState& state = form.State();
  int slot = state.iHistCur;
  for (int step = 0; step < core::kHistorySlots; ++step) {
    slot = core::PreviousHistorySlot(slot);
    if (IsFilled(state, slot)) {
      // The current slot moves only when a filled one is found, so a fruitless round leaves both
      // it and the panes as they were.
      state.iHistCur = slot;
      ShowSlot(form, slot);
      return;
    }
  }
}

void CopyTranslation(FormMian& form) {
  core::CopyTextBox(form.State().hEditResult);
}

void PasteSource(FormMian& form) {
  core::PasteTextBox(form.State().hEditSource);
}

void ClearPanes(FormMian& form) {
  const core::SharedState& state = form.State();
  // The current history slot is not reset, so the next Back starts from the same slot as before
  // clearing.
  for (win::HWND pane : {state.hEditSource, state.hEditResult, state.hEditRoman, state.hEditDict})
    core::SetTextBoxText(pane, u"");
  form.WebBrowser2(kTranslationSpeaker).SetVisible(false);
  form.WebBrowser2(kSourceSpeaker).SetVisible(false);
}

}  // namespace app
