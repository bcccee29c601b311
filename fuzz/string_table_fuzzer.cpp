// The string tables' source files, which the resource packer turns into the program's texts.
#include "fuzz/fuzz_input.h"
#include "tools/resource_packer/pack_error.h"
#include "tools/resource_packer/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const resource_packer::BuildValues values{{"CONTACT", "help@lingvaro.invalid"}};
    for (const auto& entry :
         resource_packer::ParseStringTable(fuzz::BytesOf(data, size), "fuzz", values))
      fuzz::Check(entry.id <= 65535 && entry.line > 0, "ids and lines are in range");
  } catch (const resource_packer::PackError&) {
    // refused with a message
  }
  return 0;
}
