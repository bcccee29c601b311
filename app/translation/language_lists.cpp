/*
 * Turns the entry chosen in a language list into the language code kept in the shared state and
 * the reading direction of the panes showing that language. Both Apply functions read the list's
 * current index themselves, so the list has to be set before they are called.
 */
#include "app/translation/language_lists.h"

#include <algorithm>

#include "app/main_window/form_mian.h"
#include "core/lang_codes.h"
#include "core/text_panes.h"

namespace app {

namespace {

// A pane goes back to left to right by taking the dictionary pane's style, which never changes.
void SetPaneDirection(const core::SharedState& state, win::HWND pane, bool right_to_left) {
  if (right_to_left)
    core::SetTextBoxRtl(pane);
  else
    core::CopyTextBoxExStyle(pane, state.hEditDict);
}

}  // namespace

bool IsRtlLanguage(int code_index) {
  return std::find(kRtlLanguages.begin(), kRtlLanguages.end(), code_index) != kRtlLanguages.end();
}

void ApplyTargetList(FormMian& form) {
  core::SharedState& state = form.State();
  const int index = form.combo1().ListIndex();
  state.sLangInto = core::GetLangCode(index);
  const bool right_to_left = IsRtlLanguage(index);
  SetPaneDirection(state, state.hEditResult, right_to_left);
  SetPaneDirection(state, state.hEditRoman, right_to_left);
}

void ApplySourceList(FormMian& form) {
  core::SharedState& state = form.State();
  const int index = form.combo2().ListIndex();
  // The two leading entries give -2 and -1, which are no languages: the pane then reads left to
  // right and Swap is off. Index 4 gives 2, a right-to-left language.
  const int code_index = index - core::kSourceListLeadingEntries;
  state.sLangFrom = core::SourceListLangCode(index);
  SetPaneDirection(state, state.hEditSource, code_index >= 0 && IsRtlLanguage(code_index));
  form.zelbutton(kSwapButton).SetEnabled(code_index >= 0);
}

}  // namespace app
