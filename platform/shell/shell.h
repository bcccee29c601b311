// Shell services of the interface layer: opening addresses and files, starting programs and the
// notification-area icon.
#pragma once

#include "platform/shell/notify_icon.h"
#include "platform/shell/process.h"
#include "platform/shell/shell_execute.h"
