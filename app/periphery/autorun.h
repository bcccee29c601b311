// Start at logon: an entry that starts the translator hidden in the notification area ("mini")
// when the user logs on.
// Left undone: nothing is stored or read yet; the start-at-logon item is never ticked at start.
#pragma once

namespace app {

// Whether the stored entry holds this program's own start command.
bool IsAutoRunOn();
// Stores the entry (on) or removes it (off).
void SetAutoRun(bool on);

}  // namespace app
