/*
 * Times lookup, insertion and removal by string key in a keyed collection of integers. Each
 * benchmark starts from the same filler, which stores i under "menuS" followed by i, so cost can
 * be compared across collection sizes.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "framework/keyed_collection.h"

namespace {

std::u16string KeyOf(int i) {
  const std::string digits = "menuS" + std::to_string(i);
  return std::u16string(digits.begin(), digits.end());
}

framework::KeyedCollection<int> Filled(int count) {
  framework::KeyedCollection<int> items;
  for (int i = 0; i < count; ++i)
    items.Add(i, KeyOf(i));
  return items;
}

void BM_ItemByKey(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto items = Filled(count);
  // Same key as a stored one but in other letter case: for count 16, KeyOf(8) is "menuS8",
  // substr(5) leaves "8", and the lookup uses "MENUS8".
  const std::u16string key = u"MENUS" + KeyOf(count / 2).substr(5);
  for (auto _ : state)
    benchmark::DoNotOptimize(items.Item(key));
}
BENCHMARK(BM_ItemByKey)->Arg(16)->Arg(256)->Arg(4096);

void BM_AddWithKeys(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Filled(static_cast<int>(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddWithKeys)->Arg(256)->Arg(4096);

void BM_RemoveFirstByKey(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Removal empties the collection, so it is refilled each iteration with the clock stopped.
    // Building each key for Remove is still timed.
    state.PauseTiming();
    auto items = Filled(count);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i)
      items.Remove(KeyOf(i));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RemoveFirstByKey)->Arg(256)->Arg(4096);

}  // namespace
