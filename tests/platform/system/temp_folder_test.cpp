// Where the private temporary folder is made when the system's temporary folder cannot hold it,
// and the privacy of the files written into it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/files.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/path_text.h"
#include "platform/system/temp_folder.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

using test_support::ScopedEnvironment;

std::string TempFolderPath() {
  char16_t buffer[4096];
  const DWORD length = GetTempPathW(4096, buffer);
  return detail::PathFromWide(std::u16string(buffer, length).c_str());
}

// The folder that holds the private folder.
enum class Place { kTmpdir, kRuntime, kSlashTmp };

struct TempPlaceCase {
  const char* name;
  bool tmpdir_exists;
  std::optional<bool> runtime_exists;  // nullopt: XDG_RUNTIME_DIR unset
  Place place;
};

void PrintTo(const TempPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class TempPlaceTest : public ::testing::TestWithParam<TempPlaceCase> {
 protected:
  void TearDown() override { detail::RunResetHooks(); }

  test_support::ScopedTempDir dir_;
};

// The folder is always a private one, never none: a $TMPDIR that names a missing folder gives
// way to the user's runtime folder, and that to /tmp.
TEST_P(TempPlaceTest, APrivateFolderIsMadeInTheFirstPlaceThatExists) {
  const TempPlaceCase& c = GetParam();
  const std::string tmpdir = dir_.File("tmpdir");
  const std::string runtime = dir_.File("runtime");
  if (c.tmpdir_exists)
    std::filesystem::create_directory(tmpdir);
  if (c.runtime_exists.value_or(false)) {
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  }
  const ScopedEnvironment tmpdir_variable("TMPDIR", tmpdir);
  const ScopedEnvironment runtime_variable(
      "XDG_RUNTIME_DIR", c.runtime_exists ? std::optional<std::string>(runtime) : std::nullopt);

  const std::string folder = TempFolderPath();
  const std::string base = c.place == Place::kTmpdir    ? tmpdir
                           : c.place == Place::kRuntime ? runtime
                                                        : std::string("/tmp");
  EXPECT_EQ(folder.rfind(base + "/lingvaro-" + std::to_string(::geteuid()), 0), 0u) << folder;
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_uid, ::geteuid());
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(Places, TempPlaceTest,
                         ::testing::Values(TempPlaceCase{"TmpdirFirst", true, true, Place::kTmpdir},
                                           TempPlaceCase{"MissingTmpdirGivesTheRuntimeFolder",
                                                         false, true, Place::kRuntime},
                                           TempPlaceCase{"MissingRuntimeFolderGivesSlashTmp", false,
                                                         false, Place::kSlashTmp},
                                           TempPlaceCase{"NoRuntimeFolderGivesSlashTmp", false,
                                                         std::nullopt, Place::kSlashTmp}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder's place named directly, or through a symbolic link ($TMPDIR pointing elsewhere).
class TempFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.File("place"));
    if (GetParam())
      std::filesystem::create_directory_symlink(dir_.File("place"), dir_.File("link"));
    testing::SetTempFolderBase(dir_.File(GetParam() ? "link" : "place"));
    folder_ = TempFolderPath();
  }
  void TearDown() override { detail::RunResetHooks(); }

  std::u16string Path(const std::string& name) const {
    return detail::WideFromPath(folder_ + name);
  }
  unsigned ModeOf(const std::string& name) const {
    struct stat st {};
    ::stat((folder_ + name).c_str(), &st);
    return st.st_mode & 07777;
  }

  test_support::ScopedTempDir dir_;
  std::string folder_;
};

// Speech pages, history copies and the like hold the user's texts: whichever way the layer writes
// a file into the temporary folder, only the user may read it, also where the file was there
// before with wider rights.
TEST_P(TempFileTest, EveryFileWrittenIntoTheFolderIsTheUsersAlone) {
  const mode_t old_mask = ::umask(022);
  std::ofstream(dir_.File("source")) << "text";
  ::chmod(dir_.File("source").c_str(), 0644);
  std::ofstream(folder_ + "older") << "text";
  ::chmod((folder_ + "older").c_str(), 0644);

  const OwnedHandle created(CreateFileW(Path("created").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  const OwnedHandle reopened(CreateFileW(Path("older").c_str(), GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(ReplaceFileContentW(Path("replaced").c_str(), "text", 4));
  EXPECT_TRUE(
      CopyFileW(detail::WideFromPath(dir_.File("source")).c_str(), Path("copied").c_str(), FALSE));
  ::umask(old_mask);

  for (const char* name : {"created", "older", "replaced", "copied"})
    EXPECT_EQ(ModeOf(name), 0600u) << name;
  struct stat source {};
  ::stat(dir_.File("source").c_str(), &source);
  EXPECT_EQ(source.st_mode & 0777, 0644u) << "files elsewhere keep their rights";
}

INSTANTIATE_TEST_SUITE_P(Places, TempFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ThroughALink" : "Named"; });

}  // namespace
}  // namespace win
