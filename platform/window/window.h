// The window core of the interface layer: include this to use windows and messages.
#pragma once

#include "platform/window/ansi_functions.h"
#include "platform/window/clipboard.h"
#include "platform/window/geometry.h"
#include "platform/window/global_memory.h"
#include "platform/window/input.h"
#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"
#include "platform/window/paint.h"
#include "platform/window/rect_api.h"
#include "platform/window/styles.h"
#include "platform/window/system_info.h"
#include "platform/window/timers.h"
#include "platform/window/window_api.h"
#include "platform/window/window_structs.h"
