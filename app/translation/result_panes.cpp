/*
 * Works out from two flags where the result panes go, then moves, shows or hides their windows to
 * match. The choice touches no window and has no state, so the same flags give the same layout.
 */
#include "app/translation/result_panes.h"

#include "app/main_window/form_mian.h"
#include "platform/window/window.h"

namespace app {

namespace {

// Both bottom edges are at 427 (188 + 239 and 325 + 102), so the tall pane ends where the wide row
// does.
constexpr core::PanePlacement kTallTranslation{0, 188, 710, 239};
constexpr core::PanePlacement kWideRow{0, 325, 710, 102};

void Place(win::HWND pane, const std::optional<core::PanePlacement>& at) {
  if (at) {
    win::MoveWindow(pane, at->left, at->top, at->width, at->height, win::TRUE);
    win::ShowWindow(pane, win::SW_SHOWNORMAL);
  } else {
    win::ShowWindow(pane, win::SW_HIDE);
  }
}

}  // namespace

ResultPaneLayout LayoutOfResultPanes(bool show_romanisation, bool show_dictionary) {
  if (show_romanisation && show_dictionary)
    return {core::kResultPanePlacement, core::kRomanPanePlacement, core::kDictPanePlacement};
  if (show_romanisation)
    return {core::kResultPanePlacement, kWideRow, std::nullopt};
  if (show_dictionary)
    return {core::kResultPanePlacement, std::nullopt, kWideRow};
  return {kTallTranslation, std::nullopt, std::nullopt};
}

void ApplyResultPaneLayout(FormMian& form) {
  const core::SharedState& state = form.State();
  const ResultPaneLayout layout =
      LayoutOfResultPanes(form.Check1().Checked(), form.Check2().Checked());
  // The translation has a place in each layout, so this call never hides it.
  Place(state.hEditResult, layout.translation);
  Place(state.hEditRoman, layout.romanisation);
  Place(state.hEditDict, layout.dictionary);
}

}  // namespace app
