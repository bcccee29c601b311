// The numbered run-time errors of the command bar. Each is raised with the source text made of
// the program's executable name and ".PelkPicker"; the host sees the number and text of the
// table in command_bar_errors.cpp. Errors of the keyed lists themselves (a missing key 5, a
// position out of range 9, a duplicate key 457) are not raised through here and reach the host
// as the lists raise them.
#pragma once

#include <cstdint>
#include <string>

namespace commandbar {

enum ECommandBarError : std::int32_t {
  eErrObjectUnloaded = 1,        // 364 "Object has been unloaded."
  eErrOwnerControlMissing = 2,   // 0x800462AE "Owning PelkCommandBar Control does not exist."
  eErrItemDoesNotExist = 3,      // 0x800462AF "Item does not exist."
  eErrTypeMismatch = 4,          // 13 "Type Mismatch." (a key that reads as a number)
  eErrKeyAlreadyUsed = 5,        // 457 "This key is already associated with ..."
  eErrSubscriptOutOfRange = 6,   // 9 "Subscript out of range."
  eErrFailedToAdd = 7,           // 0x800462B3 "Failed to add the item"
  eErrObjectVariableNotSet = 8,  // 91 "Object variable or With block variable not set."
};

struct CommandBarErrorInfo {
  std::int32_t number;
  std::u16string description;  // empty for codes outside the table
};

// The number and text that code `code` raises; any other code n gives the object-error base + n
// and no text of its own.
CommandBarErrorInfo CommandBarError(std::int32_t code);

// The executable name followed by ".PelkPicker".
std::u16string CommandBarErrorSource();

// Raises the error of that code; never returns.
[[noreturn]] void RaiseCommandBarError(std::int32_t code);

}  // namespace commandbar
