/*
 * Times looking up one string by number and one resource by name in a large registered module.
 * Each benchmark builds the tables, wraps them in a module and registers it before the loop; the
 * tables are declared first, so they outlive the registration.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/resources.h"

namespace {

// A string table the size of the translator's: six UI languages of about 130 texts each, plus a
// few dozen custom resources.
struct LargeModule {
  std::vector<std::u16string> texts;
  std::vector<framework::StringData> strings;
  std::vector<std::u16string> names;
  std::vector<framework::ResourceData> resources;
  std::uint8_t byte = 0;

  // The entries point into texts, names and byte, so both text vectors are filled before an
  // address is taken: growth would move short strings. For the same reason a copied LargeModule
  // would point into its source.
  LargeModule() {
    for (std::uint32_t language = 1; language <= 6; ++language) {
      for (std::uint32_t n = 0; n < 130; ++n)
        texts.push_back(u"text " + std::u16string(n % 40, u'x'));
    }
    std::size_t i = 0;
    for (std::uint32_t language = 1; language <= 6; ++language) {
      for (std::uint32_t n = 0; n < 130; ++n, ++i) {
        strings.push_back({language * 1000 + n, texts[i].data(), texts[i].size()});
      }
    }
    for (int r = 0; r < 40; ++r) {
      const std::string name = "RESOURCE_" + std::to_string(r);
      names.emplace_back(name.begin(), name.end());
    }
    for (const auto& name : names)
      resources.push_back({name.c_str(), u"CUSTOM", &byte, 1});
  }
};

// 6129 is 6 * 1000 + 129, the last string added.
void BM_LoadResString(benchmark::State& state) {
  const LargeModule module;
  const framework::ResourceModule table{module.resources, module.strings};
  const framework::ResourceRegistration registration(table);
  for (auto _ : state)
    benchmark::DoNotOptimize(framework::LoadResString(6129));
}
BENCHMARK(BM_LoadResString);

// Asks for the last resource added, in the other letter case.
void BM_FindResource(benchmark::State& state) {
  const LargeModule module;
  const framework::ResourceModule table{module.resources, module.strings};
  const framework::ResourceRegistration registration(table);
  for (auto _ : state)
    benchmark::DoNotOptimize(framework::FindResource(u"resource_39", u"custom"));
}
BENCHMARK(BM_FindResource);

}  // namespace
