// Applying the stored `Options`: at start and after the options dialog.
#include "app/main_window/form_mian.h"
#include "core/lang_codes.h"
#include "core/settings.h"
#include "framework/error_guard.h"

namespace app {

// The fields are read one by one, each out-of-range or damaged field taking its default, so no
// stored value can stop the others from being applied. Setting a list's index raises no click:
// each list's and check box's handler runs right after it is set. A 0 in the caching field
// switches the history off again.
void FormMian::loadSetup() {
  using framework::SkipOnError;
  const core::Options options = core::ReadOptions(*services_.settings);
  SkipOnError([&] {
    combo2_.SetListIndex(options.SourceIndex);
    combo2_Click();
  });
  SkipOnError([&] {
    combo1_.SetListIndex(options.TargetIndex);
    combo1_Click();
  });
  SkipOnError([&] {
    check1_.SetChecked(options.ShowRomanization != 0);
    Check1_Click();
  });
  SkipOnError([&] {
    check2_.SetChecked(options.ShowDictionary != 0);
    Check2_Click();
  });
  core::SharedState& state = State();
  state.sLangHl = core::GetLangCode(options.ServiceLangIndex);
  state.bCacheOn = options.CacheHistory != 0;
  SkipOnError([&] {
    if (options.MonitorClipboard != 0)
      clip_monitor_.StartClipMonitor(hWnd());
    else
      clip_monitor_.StopClipMonitor(hWnd());
  });
}

}  // namespace app
