// The `Options` setting as the settings store hands it back: seven numbers joined by "|".
#include "core/options.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const core::Options options = core::ParseOptions(fuzz::TextOf(data, size));
  fuzz::Check(core::ParseOptions(core::FormatOptions(options)) == options,
              "written options read back the same");
  return 0;
}
