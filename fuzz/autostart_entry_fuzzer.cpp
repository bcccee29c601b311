// An autostart entry that holds a value of the Run key: its name, type and data, and the
// command line made from a text value.
#include <optional>

#include "fuzz/fuzz_input.h"
#include "platform/registry/run_key_autostart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using win::detail::RegistryRoot;
  const auto value = win::detail::ParseRunEntry(fuzz::BytesOf(data, size));
  if (!value)
    return 0;
  const auto again =
      win::detail::ParseRunEntry(win::detail::RunEntryContent(RegistryRoot::kCurrentUser, *value));
  fuzz::Check(again.has_value(), "a written entry reads back");
  fuzz::Check(
      again->name == value->name && again->type == value->type && again->data == value->data,
      "and holds the same value");
  win::detail::RunEntryPath(RegistryRoot::kLocalMachine, value->name);
  return 0;
}
