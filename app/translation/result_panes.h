// How the two check boxes of the pane area lay out the result panes: the romanisation and the
// dictionary pane share the row under the translation, one takes the whole row, or both are
// hidden and the translation pane grows into their room. The source pane never moves.
#pragma once

#include <optional>

#include "core/text_panes.h"

namespace app {

class FormMian;

// Places of the three result panes, in pixels of the pane area; none where a pane is hidden.
struct ResultPaneLayout {
  core::PanePlacement translation;
  std::optional<core::PanePlacement> romanisation;
  std::optional<core::PanePlacement> dictionary;
};

ResultPaneLayout LayoutOfResultPanes(bool show_romanisation, bool show_dictionary);

// Moves and shows or hides the panes as both check boxes now stand.
void ApplyResultPaneLayout(FormMian& form);

}  // namespace app
