// Another process's whole-file lock on a file that is written in place is waited for a bounded
// time only: a lock kept for good (by anyone who may read the file) makes the write fail as a
// sharing violation with nothing changed, instead of freezing the program. The waits pause on the
// layer's clock, counted here instead of spent.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "tests/support/counted_pauses.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

struct KeptLockCase {
  const char* name;
  int lock;       // LOCK_SH or LOCK_EX, as another process takes it
  int let_go_at;  // the pause at which the other process lets go; 0: never
  bool written;
};

void PrintTo(const KeptLockCase& c, std::ostream* os) {
  *os << c.name;
}

class KeptLockTest : public ::testing::TestWithParam<KeptLockCase> {
 protected:
  void TearDown() override { detail::RunResetHooks(); }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test_support::ScopedTempDir dir_;
  test_support::CountedPauses pauses_;
};

TEST_P(KeptLockTest, AWriteInPlaceWaitsABoundedTimeForIt) {
  const KeptLockCase& c = GetParam();
  std::ofstream(dir_.File("f")) << "old";
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  // Another open of the file, as another process holds it (a read-only one is enough).
  int other = ::open(dir_.File("g").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, c.lock), 0);
  pauses_.OnPause([&](int pause) {
    if (pause == c.let_go_at) {
      ::close(other);
      other = -1;
    }
  });

  SetLastError(ERROR_SUCCESS);
  const BOOL written = ReplaceFileContentW(detail::WideFromPath(dir_.File("f")).c_str(), "new", 3);
  if (other >= 0)
    ::close(other);

  EXPECT_EQ(written != FALSE, c.written);
  if (!c.written) {
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Bounded, and long enough for a write in place of another process to end.
    EXPECT_GE(pauses_.total_ms(), 1000u);
    EXPECT_LE(pauses_.total_ms(), 5000u);
  } else {
    EXPECT_EQ(pauses_.count(), c.let_go_at);
  }
  EXPECT_EQ(Get("f"), c.written ? "new" : "old");
  EXPECT_EQ(Get("g"), Get("f"));
  EXPECT_EQ(std::filesystem::hard_link_count(dir_.File("f")), 2u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2)
      << "no copy of the old content stays";
}

INSTANTIATE_TEST_SUITE_P(
    Locks, KeptLockTest,
    ::testing::Values(KeptLockCase{"SharedLockKept", LOCK_SH, 0, false},
                      KeptLockCase{"ExclusiveLockKept", LOCK_EX, 0, false},
                      KeptLockCase{"SharedLockLetGoMeanwhile", LOCK_SH, 3, true},
                      KeptLockCase{"ExclusiveLockLetGoMeanwhile", LOCK_EX, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win
