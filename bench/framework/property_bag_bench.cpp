/*
 * Times writing a 40-entry bag out, reading it back and looking up one entry by name. Every
 * benchmark takes its bag from the same builder before the timed loop, so building it is not
 * measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "framework/property_bag.h"

namespace {

// A bag the size of a control's stored settings.
framework::PropertyBag ControlSettings() {
  framework::PropertyBag bag;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Property" + std::to_string(i);
    const std::u16string key(name.begin(), name.end());
    if (i % 3 == 0)
      bag.WriteText(key, u"Caption text " + key, u"");
    if (i % 3 == 1)
      bag.WriteLong(key, i * 1000, 0);
    if (i % 3 == 2)
      bag.WriteBoolean(key, true, false);
  }
  return bag;
}

void BM_Serialize(benchmark::State& state) {
  const auto bag = ControlSettings();
  for (auto _ : state)
    benchmark::DoNotOptimize(bag.Serialize());
}
BENCHMARK(BM_Serialize);

void BM_Deserialize(benchmark::State& state) {
  const auto data = ControlSettings().Serialize();
  for (auto _ : state)
    benchmark::DoNotOptimize(framework::PropertyBag::Deserialize(data));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_Deserialize);

// Entry 37 is a long (37 % 3 == 1) holding 37000. It is stored as Property37 and asked for in
// capitals, so a hit needs a match that ignores case.
void BM_ReadByName(benchmark::State& state) {
  const auto bag = ControlSettings();
  for (auto _ : state)
    benchmark::DoNotOptimize(bag.ReadLong(u"PROPERTY37", 0));
}
BENCHMARK(BM_ReadByName);

}  // namespace
