// Feeds every seed of a fuzz target's corpus to the target's entry point: the corpus becomes a
// regression test that runs with the other tests, without a fuzzing compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Seeds() {
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(LINGVARO_FUZZ_CORPUS)) {
    if (entry.is_regular_file())
      seeds.push_back(entry.path());
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

class SeedTest : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(SeedTest, IsReadWithoutFault) {
  std::ifstream in(GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Test names from the seed files' names, letters and digits only.
std::string SeedName(const ::testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name;
  for (char c : info.param.filename().string())
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Named after the fuzz target, so that each target's seeds have names of their own.
INSTANTIATE_TEST_SUITE_P(LINGVARO_FUZZ_TARGET, SeedTest, ::testing::ValuesIn(Seeds()), SeedName);

}  // namespace
