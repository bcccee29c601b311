// A stored property bag, and the typed reads of its values.
#include "framework/property_bag.h"
#include "framework/runtime_error.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  framework::PropertyBag bag;
  try {
    bag = framework::PropertyBag::Deserialize(std::span(data, size));
  } catch (const framework::RuntimeError&) {
    return 0;  // refused as damaged
  }
  const framework::Bytes written = bag.Serialize();
  fuzz::Check(framework::PropertyBag::Deserialize(written).Serialize() == written,
              "a written bag reads back the same");
  for (const auto& entry : bag.Entries()) {
    // Each typed read converts the stored value or raises a run-time error.
    const auto read = [](auto&& step) {
      try {
        step();
      } catch (const framework::RuntimeError&) {
      }
    };
    read([&] { bag.ReadLong(entry.name, 0); });
    read([&] { bag.ReadDouble(entry.name, 0); });
    read([&] { bag.ReadBoolean(entry.name, false); });
    read([&] { bag.ReadText(entry.name, u""); });
    read([&] { bag.ReadBytes(entry.name); });
  }
  return 0;
}
