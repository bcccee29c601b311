// InitCommonControlsEx: registers the common-control classes of the asked groups.
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/progress/progress.h"
#include "platform/controls/tooltip/tooltip.h"

namespace win {

namespace {

// Any one of these groups is enough to register the tooltip class.
constexpr DWORD kTooltipGroups =
    ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES;

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // Tested before any registration, so a rejected record registers nothing.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX))
    return FALSE;
  if (init->dwICC & ICC_USEREX_CLASSES)
    detail::RegisterComboBoxClasses();
  if (init->dwICC & kTooltipGroups)
    detail::RegisterTooltipClass();
  if (init->dwICC & ICC_PROGRESS_CLASS)
    detail::RegisterProgressClass();
  return TRUE;
}

void InitCommonControls() {
  INITCOMMONCONTROLSEX init;
  // 0xFF covers the four tooltip groups and ICC_PROGRESS_CLASS but not ICC_USEREX_CLASSES (0x200),
  // so the combo classes need their own InitCommonControlsEx call.
  init.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&init);
}

}  // namespace win
