// System services of the interface layer: code pages and the last error (files, the temporary
// folder, version, locale and the event log join as they are built).
#pragma once

#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
