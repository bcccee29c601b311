// Dialogs of the interface layer: message boxes.
#pragma once

#include "platform/dialogs/message_box.h"
