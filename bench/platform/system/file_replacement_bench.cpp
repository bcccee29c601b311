// Replacing a file's whole content: by a rename (one name), in place with a copy of the old
// content kept until the new one is on disk (several names), and through a symbolic link that the
// guard for shared folders checks, by size, so the cost of each road shows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/files.h"
#include "platform/system/path_text.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

void Replace(const std::u16string& path, const std::string& content) {
  benchmark::DoNotOptimize(win::ReplaceFileContentW(path.c_str(), content.data(),
                                                    static_cast<win::DWORD>(content.size())));
}

void BM_ReplaceByRename(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  const std::string content(static_cast<std::size_t>(state.range(0)), 'x');
  const std::u16string path = win::detail::WideFromPath(dir.File("f"));
  for (auto _ : state)
    Replace(path, content);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReplaceInPlace(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  const std::string content(static_cast<std::size_t>(state.range(0)), 'x');
  std::ofstream(dir.File("f"), std::ios::binary) << content;
  std::filesystem::create_hard_link(dir.File("f"), dir.File("g"));
  const std::u16string path = win::detail::WideFromPath(dir.File("f"));
  for (auto _ : state)
    Replace(path, content);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A link in a folder that everyone may write, with the sticky bit: the guard looks at the link
// and its folder before the write follows it.
void BM_ReplaceThroughALinkInAStickyFolder(benchmark::State& state) {
  const test_support::ScopedTempDir dir;
  const std::string content(static_cast<std::size_t>(state.range(0)), 'x');
  std::filesystem::create_directory(dir.File("shared"));
  std::filesystem::permissions(dir.File("shared"),
                               std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  std::filesystem::create_symlink(dir.File("f"), dir.File("shared/link"));
  const std::u16string path = win::detail::WideFromPath(dir.File("shared/link"));
  for (auto _ : state)
    Replace(path, content);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReplaceByRename)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceInPlace)->Arg(4 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceThroughALinkInAStickyFolder)->Arg(4 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
