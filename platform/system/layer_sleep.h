// The pause of the layer's bounded waits below the window layer (a file whose lock another process
// holds is tried again after a pause, a bounded number of times). The window layer puts its own
// clock's Sleep in place when a program has it (virtual in the headless backend, so tests never
// wait on the wall clock); before that, and in programs without it, the pause is a real one.
#pragma once

#include "platform/base/win_types.h"

namespace win::detail {

using SleepFunction = void (*)(DWORD ms);

// Makes the layer's waits pause through `sleep` (null: a real pause); returns the one in place
// before, so that a test can put it back.
SleepFunction SetLayerSleep(SleepFunction sleep);

// Pauses the calling thread for `ms` milliseconds on the layer's clock.
void LayerSleep(DWORD ms);

}  // namespace win::detail
