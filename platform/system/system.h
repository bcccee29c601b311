// System services of the interface layer: code pages, the last error, kernel-object handles,
// files and folders, free disk space, the temporary folder, the running module and version, the
// locale with its date and time formats, and the event log.
#pragma once

#include "platform/system/code_pages.h"
#include "platform/system/disk_space.h"
#include "platform/system/event_log.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/locale.h"
#include "platform/system/module.h"
#include "platform/system/startup_info.h"
#include "platform/system/temp_folder.h"
