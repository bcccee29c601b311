// The desktop's own file chooser through the desktop portal (org.freedesktop.portal.FileChooser
// on the session bus), so that the user gets the chooser of their desktop.
#pragma once

#include <optional>
#include <string>

#include "platform/dialogs/common_dialog_request.h"

namespace win::detail {

// Shows the chooser for `request` modally: the owner is disabled and a message loop runs (timers
// and posted messages go on) until the portal answers. `parent_window` tells the portal which
// window the chooser belongs to ("x11:<hex window id>", or empty). The answer holds the chosen
// files as paths (file:// addresses decoded) and the filter chosen last, or a cancel. A saved
// name that the default extension changes into an existing file's name is first put to the user
// (OFN_OVERWRITEPROMPT), as the chooser only asked about the name it was given. nullopt
// when no portal took the request (no session bus, no portal, or it failed): the caller shows
// a dialog of its own. Leaves undone: the portal's extra choices and read-only flag.
std::optional<FileDialogAnswer> RunPortalFileChooser(const FileDialogRequest& request,
                                                     const std::string& parent_window);

// "file:///a%20b/c.txt" -> "/a b/c.txt" (UTF-8 decoded to UTF-16); nullopt for other addresses
// and for escapes that are not well formed.
std::optional<std::u16string> PathFromFileUri(std::string_view uri);

}  // namespace win::detail
