/*
 * Turns the command bar's own small error codes into the number and text that the host sees, and
 * raises them. The code is looked up in a fixed table, and the result goes to the framework
 * together with a source text built from the executable name.
 */
#include "commandbar/model/command_bar_errors.h"

#include "framework/executable_name.h"
#include "framework/runtime_error.h"

namespace commandbar {

namespace {

struct ErrorRow {
  std::int32_t code;
  std::int32_t number;
  const char16_t* description;
};

constexpr std::int32_t kBase = framework::kObjectErrorBase;

// Rows are found by their code, so their order does not matter.
constexpr ErrorRow kErrors[] = {
    {eErrObjectUnloaded, 364, u"Object has been unloaded."},
    {eErrOwnerControlMissing, kBase + 25262, u"Owning PelkCommandBar Control does not exist."},
    {eErrItemDoesNotExist, kBase + 25263, u"Item does not exist."},
    {eErrTypeMismatch, 13, u"Type Mismatch."},
    {eErrKeyAlreadyUsed, 457,
     u"This key is already associated with an element of this collection."},
    {eErrSubscriptOutOfRange, 9, u"Subscript out of range."},
    {eErrFailedToAdd, kBase + 25267, u"Failed to add the item"},
    {eErrObjectVariableNotSet, 91, u"Object variable or With block variable not set."},
};

}  // namespace

CommandBarErrorInfo CommandBarError(std::int32_t code) {
  for (const ErrorRow& row : kErrors) {
    if (row.code == code)
      return {row.number, row.description};
  }
  // Adding as unsigned makes a far negative code wrap round instead of overflowing a signed sum.
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(kBase) +
                                    static_cast<std::uint32_t>(code)),
          {}};
}

std::u16string CommandBarErrorSource() {
  return framework::ExecutableName() + u".PelkPicker";
}

void RaiseCommandBarError(std::int32_t code) {
  CommandBarErrorInfo error = CommandBarError(code);
  framework::Raise(error.number, CommandBarErrorSource(), std::move(error.description));
}

}  // namespace commandbar
