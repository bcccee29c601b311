// The caption bar's buttons (minimise, maximise or restore, close) of a framed window: where they
// sit, for painting and hit testing alike.
#pragma once

#include <vector>

#include "platform/base/win_types.h"

namespace win::detail {

struct CaptionButton {
  RECT rect;    // window coordinates
  LRESULT hit;  // HTMINBUTTON, HTMAXBUTTON or HTCLOSE
  UINT glyph;   // DFCS_CAPTIONMIN, DFCS_CAPTIONMAX, DFCS_CAPTIONRESTORE or DFCS_CAPTIONCLOSE
};

// The buttons of a window with these styles and this outer size, right to left from the close
// button; none without a system menu or a caption.
std::vector<CaptionButton> CaptionButtons(DWORD style, DWORD ex_style, SIZE window);

// The system command a press on the button asks for.
WPARAM CaptionButtonCommand(LRESULT hit, DWORD style);

}  // namespace win::detail
