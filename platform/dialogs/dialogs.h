// Dialogs of the interface layer: message boxes, the open and save file dialogs, the font dialog
// and their extended error codes.
#pragma once

#include "platform/dialogs/common_dialog_error.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/message_box.h"
