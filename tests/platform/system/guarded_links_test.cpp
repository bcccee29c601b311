// Symbolic links in shared folders: a link that another user planted in a folder everyone may
// write and that has the sticky bit never sends a write elsewhere, whatever the machine's own
// setting for such links; the user's own links keep working.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/files.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// An account other than the one the tests run as.
constexpr uid_t kOtherUser = 65534;

struct SharedFolderCase {
  const char* name;
  mode_t folder_mode;
  bool folder_of_other_user;
  bool link_of_other_user;
  bool followed;
};

void PrintTo(const SharedFolderCase& c, std::ostream* os) {
  *os << c.name;
}

class SharedFolderLinkTest : public ::testing::TestWithParam<SharedFolderCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "giving links and folders to another user needs the superuser";
    }
    const SharedFolderCase& c = GetParam();
    std::filesystem::create_directory(dir_.File("shared"));
    std::filesystem::create_directory(dir_.File("victim"));
    ASSERT_EQ(::chmod(dir_.File("shared").c_str(), c.folder_mode), 0);
    if (c.folder_of_other_user) {
      ASSERT_EQ(::chown(dir_.File("shared").c_str(), kOtherUser, kOtherUser), 0);
    }
    std::ofstream(dir_.File("victim/profile")) << "old";
    Plant("shared/to-file", dir_.File("victim/profile"));
    Plant("shared/to-missing", dir_.File("victim/made"));
    Plant("shared/to-folder", dir_.File("victim"));
  }
  void TearDown() override { detail::RunResetHooks(); }

  void Plant(const std::string& link, const std::string& target) const {
    std::filesystem::create_symlink(target, dir_.File(link));
    if (GetParam().link_of_other_user) {
      ASSERT_EQ(::lchown(dir_.File(link).c_str(), kOtherUser, kOtherUser), 0);
    }
  }
  BOOL Replace(const std::string& name, const std::string& content) const {
    return ReplaceFileContentW(detail::WideFromPath(dir_.File(name)).c_str(), content.data(),
                               static_cast<DWORD>(content.size()));
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t Count(const std::string& folder) const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(dir_.File(folder)))
      ++count;
    return count;
  }

  test_support::ScopedTempDir dir_;
};

TEST_P(SharedFolderLinkTest, ALinkIsFollowedOnlyWhenTheSystemsGuardWouldFollowIt) {
  const bool followed = GetParam().followed;
  for (const char* link : {"shared/to-file", "shared/to-missing", "shared/to-folder/profile"}) {
    SCOPED_TRACE(link);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Replace(link, link) != FALSE, followed);
    if (!followed) {
      EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("shared/to-file")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("shared/to-missing")));
  if (followed) {
    EXPECT_EQ(Get("victim/profile"), "shared/to-folder/profile");
    EXPECT_EQ(Get("victim/made"), "shared/to-missing");
  } else {
    EXPECT_EQ(Get("victim/profile"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("victim/made")));
  }
  EXPECT_EQ(Count("victim"), followed ? 2u : 1u) << "no temporary file stays";
  EXPECT_EQ(Count("shared"), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SharedFolderLinkTest,
    ::testing::Values(
        SharedFolderCase{"OwnLinkInAStickyFolder", 01777, false, false, true},
        SharedFolderCase{"OthersLinkInAStickyFolder", 01777, false, true, false},
        SharedFolderCase{"OthersLinkInTheirOwnStickyFolder", 01777, true, true, true},
        SharedFolderCase{"OthersLinkInAFolderWithoutStickyBit", 0777, false, true, true},
        SharedFolderCase{"OthersLinkInAStickyFolderOnlyTheGroupWrites", 01770, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder on the way that belongs to another user, in a shared sticky folder, can be swapped for
// that user's link once the write passed it (here at the moment the write creates its file). The
// write stays in the folder it checked: the file the link leads to, the user's own, is untouched,
// whether the file is replaced by a rename (one name) or written in place (two names).
class SwappedFolderTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "giving folders and links to another user needs the superuser";
    }
    for (const char* folder : {"shared", "shared/theirs", "home"})
      std::filesystem::create_directory(dir_.File(folder));
    ASSERT_EQ(::chmod(dir_.File("shared").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir_.File("shared/theirs").c_str(), 0777), 0);
    ASSERT_EQ(::chown(dir_.File("shared/theirs").c_str(), kOtherUser, kOtherUser), 0);
    std::ofstream(dir_.File("shared/theirs/notes")) << "old";
    if (GetParam()) {
      std::filesystem::create_hard_link(dir_.File("shared/theirs/notes"),
                                        dir_.File("shared/theirs/notes-too"));
    }
    std::ofstream(dir_.File("home/notes")) << "the user's own";
  }
  void TearDown() override { detail::RunResetHooks(); }

  // What the other user does: their folder moved away, their link to the user's folder in its
  // place.
  void SwapTheirFolder() const {
    std::filesystem::rename(dir_.File("shared/theirs"), dir_.File("shared/moved"));
    std::filesystem::create_symlink(dir_.File("home"), dir_.File("shared/theirs"));
    ASSERT_EQ(::lchown(dir_.File("shared/theirs").c_str(), kOtherUser, kOtherUser), 0);
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test_support::ScopedTempDir dir_;
};

TEST_P(SwappedFolderTest, TheWriteStaysInTheFolderItChecked) {
  const std::u16string notes = detail::WideFromPath(dir_.File("shared/theirs/notes"));
  bool swapped = false;
  testing::SetFileOperationObserver([&](testing::FileOperation operation, const std::u16string&) {
    if (operation == testing::FileOperation::kCreate && !swapped) {
      SwapTheirFolder();
      swapped = true;
    }
  });
  const BOOL written = ReplaceFileContentW(notes.c_str(), "new", 3);
  testing::SetFileOperationObserver(nullptr);

  ASSERT_TRUE(swapped);
  EXPECT_EQ(Get("home/notes"), "the user's own");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("home")), {}), 1);
  EXPECT_TRUE(written);
  EXPECT_EQ(Get("shared/moved/notes"), "new");
}

INSTANTIATE_TEST_SUITE_P(Roads, SwappedFolderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InPlace" : "ByRename"; });

}  // namespace
}  // namespace win
