// Start at logon: the value "Quorvel-LVBOX" of the machine-wide Run key holds the command that
// starts the translator hidden in the notification area ("mini"); the layer keeps it as the
// desktop's autostart entry.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace app {

inline constexpr std::u16string_view kRunKeyPath =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view kAutoRunValue = u"Quorvel-LVBOX";

// The program's absolute path in double quotes (so blanks and any other character survive),
// then " mini".
std::u16string AutoRunCommand();
// Whether the stored entry holds exactly this program's start command.
bool IsAutoRunOn();
// Stores the entry (on) or removes it (off). Nothing is reported: a key the user may not change
// stays as it was, which IsAutoRunOn then shows.
void SetAutoRun(bool on);

// A registry value as text: text types as stored (variables not expanded), a 32-bit number in
// decimal, any other type the empty text; `default_value` when the key or the value cannot be
// read or the value does not fit 1024 characters with its terminating NUL.
std::u16string GetRegValue(win::HKEY root, std::u16string_view path, std::u16string_view name,
                           std::u16string_view default_value);

}  // namespace app
