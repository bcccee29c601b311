// The registry store's file: keys, values, escaped names and hex data.
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/registry/registry_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  win::detail::RegistryKey tree;
  if (!win::detail::ParseRegistry(fuzz::BytesOf(data, size), tree))
    return 0;
  // The input may spell the same tree in another way, so the comparison is between two written
  // forms, never with the input itself.
  const std::string written = win::detail::SerializeRegistry(tree);
  win::detail::RegistryKey again;
  fuzz::Check(win::detail::ParseRegistry(written, again), "a written store reads back");
  fuzz::Check(win::detail::SerializeRegistry(again) == written, "and holds the same");
  return 0;
}
