#include <benchmark/benchmark.h>

#include "framework/basic_format.h"
#include "framework/basic_val.h"

namespace {

// The download progress caption formats a size on every progress notification.
void BM_FormatKilobytes(benchmark::State& state) {
  double bytes = 123456.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(framework::Format(bytes / 1024, u"#0.0 KB"));
    bytes += 1;
  }
}
BENCHMARK(BM_FormatKilobytes);

void BM_Val(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(framework::Val(u"  1234.5678e2 KB"));
}
BENCHMARK(BM_Val);

}  // namespace
