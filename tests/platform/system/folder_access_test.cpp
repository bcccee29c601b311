// Whether a folder's contents may be changed, as the kernel decides it for the asking process,
// and whether users other than the asking one may change them.
// The superuser may change any folder, so the cases ask as another user: a child process that
// gives up the superuser's rights, or, for an ordinary user, the test's own process (the folders
// are then its own, and their modes bind it).
#include "platform/system/folder_access.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

struct FolderAnswer {
  bool can_change = false;
  DWORD error = ERROR_SUCCESS;
};

FolderAnswer AskHere(const std::string& folder) {
  FolderAnswer answer;
  answer.can_change = CanChangeFolderContentsW(detail::WideFromPath(folder).c_str()) != FALSE;
  answer.error = GetLastError();
  return answer;
}

// The answer a user without special rights gets; the exit status carries it from the child.
FolderAnswer AskAsOrdinaryUser(const std::string& folder) {
  if (::geteuid() != 0)
    return AskHere(folder);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      ::_exit(255);
    const FolderAnswer answer = AskHere(folder);
    ::_exit(answer.can_change ? 0 : 1 + static_cast<int>(std::min<DWORD>(answer.error, 200)));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 255) {
    ADD_FAILURE() << "the child could not ask as an ordinary user";
    return {};
  }
  const int code = WEXITSTATUS(status);
  return code == 0 ? FolderAnswer{true, ERROR_SUCCESS}
                   : FolderAnswer{false, static_cast<DWORD>(code - 1)};
}

struct ModeCase {
  const char* label;
  std::filesystem::perms parent;
  std::filesystem::perms folder;
  bool can_change;
  friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.label; }
};

class FolderAccessTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override {
    std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::permissions(parent_, std::filesystem::perms(0755));
    std::filesystem::permissions(folder_, std::filesystem::perms(0755));
  }

  test_support::ScopedTempDir dir_;
  std::filesystem::path parent_ = dir_.path() / "parent";
  std::filesystem::path folder_ = parent_ / "program";
};

// Creating, renaming and deleting files takes the folder's write and search rights, and a way
// to it; reading its list does not matter.
TEST_P(FolderAccessTest, FollowsTheModesForAnOrdinaryUser) {
  const ModeCase& c = GetParam();
  std::filesystem::permissions(folder_, c.folder);
  std::filesystem::permissions(parent_, c.parent);
  const FolderAnswer answer = AskAsOrdinaryUser(folder_.string());
  EXPECT_EQ(answer.can_change, c.can_change);
  EXPECT_EQ(answer.error, c.can_change ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
}

using std::filesystem::perms;
INSTANTIATE_TEST_SUITE_P(
    Modes, FolderAccessTest,
    ::testing::Values(ModeCase{"OpenToAll", perms(0755), perms(0777), true},
                      ModeCase{"WriteAndSearchWithoutReading", perms(0755), perms(0333), true},
                      ModeCase{"ReadAndSearchOnly", perms(0755), perms(0555), false},
                      ModeCase{"WriteWithoutSearch", perms(0755), perms(0666), false},
                      ModeCase{"NoWayThroughTheParent", perms(0666), perms(0777), false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.label); });

TEST(FolderAccessErrorsTest, OnlyAnExistingFolderCanBeChanged) {
  test_support::ScopedTempDir dir;
  std::ofstream(dir.File("file")) << "x";
  const FolderAnswer own = AskHere(dir.path().string());
  EXPECT_TRUE(own.can_change);
  EXPECT_EQ(own.error, ERROR_SUCCESS);

  const FolderAnswer missing = AskHere(dir.File("missing"));
  EXPECT_FALSE(missing.can_change);
  EXPECT_EQ(missing.error, ERROR_FILE_NOT_FOUND);
  const FolderAnswer file = AskHere(dir.File("file"));
  EXPECT_FALSE(file.can_change);
  EXPECT_EQ(file.error, ERROR_DIRECTORY);
  const FolderAnswer through_file = AskHere(dir.File("file") + "/inside");
  EXPECT_FALSE(through_file.can_change);
  EXPECT_EQ(through_file.error, ERROR_PATH_NOT_FOUND);
}

struct SharingCase {
  const char* label;
  std::filesystem::perms mode;
  bool another_owner;  // the folder is given to another user (which takes the superuser)
  bool only_user;
  friend void PrintTo(const SharingCase& c, std::ostream* out) { *out << c.label; }
};

class FolderSharingTest : public ::testing::TestWithParam<SharingCase> {};

// Only the owner may change a folder that no one else may write; a folder that its group or
// everyone may write, or that belongs to someone else, is shared, whatever the sticky bit.
TEST_P(FolderSharingTest, OnlyTheOwnersFolderWithoutWriteRightsForOthersIsTheUsersAlone) {
  const SharingCase& c = GetParam();
  test_support::ScopedTempDir dir;
  const std::filesystem::path folder = dir.path() / "program";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, c.mode);
  if (c.another_owner && ::chown(folder.c_str(), kNobody, kNoGroup) != 0)
    GTEST_SKIP() << "only the superuser can give a folder to another user";
  SetLastError(ERROR_INVALID_FUNCTION);
  EXPECT_EQ(OnlyUserCanChangeFolderW(detail::WideFromPath(folder.string()).c_str()) != FALSE,
            c.only_user);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderSharingTest,
    ::testing::Values(SharingCase{"OwnReadableByAll", perms(0755), false, true},
                      SharingCase{"OwnPrivate", perms(0700), false, true},
                      SharingCase{"OwnReadOnly", perms(0555), false, true},
                      SharingCase{"GroupMayWrite", perms(0775), false, false},
                      SharingCase{"GroupMayOnlyWrite", perms(0720), false, false},
                      SharingCase{"EveryoneMayWrite", perms(0777), false, false},
                      SharingCase{"EveryoneMayWriteButNotRead", perms(0703), false, false},
                      SharingCase{"EveryoneMayWriteWithTheStickyBit", perms(01777), false, false},
                      SharingCase{"GroupMayWriteWithTheStickyBit", perms(01770), false, false},
                      SharingCase{"AnotherUsersFolder", perms(0755), true, false}),
    [](const ::testing::TestParamInfo<SharingCase>& info) {
      return std::string(info.param.label);
    });

TEST(FolderSharingErrorsTest, OnlyAnExistingFolderIsAsked) {
  test_support::ScopedTempDir dir;
  std::ofstream(dir.File("file")) << "x";
  const struct {
    std::string path;
    DWORD error;
  } cases[] = {{dir.File("missing"), ERROR_FILE_NOT_FOUND},
               {dir.File("file"), ERROR_DIRECTORY},
               {dir.File("file") + "/inside", ERROR_PATH_NOT_FOUND}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(OnlyUserCanChangeFolderW(detail::WideFromPath(c.path).c_str()));
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
}  // namespace win
