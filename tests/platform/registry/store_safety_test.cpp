// The store file against what other users and failing disks do to it: a link planted in a shared
// folder, a write in place that fails halfway, a reader that comes while a write in place runs, a
// lock kept for good, a FIFO in the store's place, a settings folder that is not the user's own.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/path_text.h"
#include "tests/platform/registry/registry_fixture.h"
#include "tests/support/counted_pauses.h"

namespace win {
namespace {

// Creating the key writes the store: what a first change of the settings does.
LSTATUS CreateLingvaroKey() {
  HKEY key = nullptr;
  const LSTATUS status = RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro", &key);
  if (key)
    RegCloseKey(key);
  return status;
}

std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
    ++count;
  return count;
}

// A store whose file is a link that another user planted in a shared sticky folder (the
// configuration folder made one by mistake, or $XDG_CONFIG_HOME under /tmp): the store it
// points to, another user's, is neither taken for the user's settings nor written.
TEST_F(StoreFileTest, AStoreLinkPlantedByAnotherUserIsNeitherReadNorWritten) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving a link to another user needs the superuser";
  }
  WriteN(7);
  std::filesystem::create_directory(dir_.File("theirs"));
  std::filesystem::rename(StoreFile(), dir_.File("theirs/user.registry"));
  const std::string theirs = FileContent(dir_.File("theirs/user.registry"));
  ASSERT_EQ(::chmod(dir_.File("lingvaro").c_str(), 01777), 0);
  std::filesystem::create_symlink(dir_.File("theirs/user.registry"), StoreFile());
  ASSERT_EQ(::lchown(StoreFile().c_str(), 65534, 65534), 0);
  Restart();

  EXPECT_EQ(ReadN(), std::nullopt);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro", &key), E(ERROR_ACCESS_DENIED));
  EXPECT_EQ(FileContent(dir_.File("theirs/user.registry")), theirs);
  EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
  EXPECT_EQ(FilesIn(dir_.File("theirs")), 1u);
}

// A store with a second name (a hard link kept by a backup scheme) is written in place; a disk
// that fills up halfway through that write leaves the old settings, which the next start reads
// as they were instead of setting the store aside as damaged.
TEST_F(StoreFileTest, AWriteInPlaceThatFailsHalfwayLeavesTheOldSettings) {
  WriteN(1);
  std::filesystem::create_hard_link(StoreFile(), dir_.File("second-name"));
  const std::string before = FileContent(StoreFile());
  const std::u16string store = detail::WideFromPath(StoreFile());
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& path) {
        if (operation == testing::FileOperation::kWrite && path == store)
          testing::FailNextWriteAfter(before.size() / 2, ERROR_DISK_FULL);
      });
  EXPECT_EQ(SetN(2), E(ERROR_DISK_FULL));
  testing::SetFileOperationObserver(nullptr);
  Restart();

  EXPECT_EQ(ReadN(), 1u);
  EXPECT_TRUE(testing::RecordedEventLog().empty()) << "nothing was set aside as damaged";
  EXPECT_EQ(FileContent(StoreFile()), before);
  EXPECT_EQ(FileContent(dir_.File("second-name")), before);
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

// A reader that comes while a write in place holds the store's lock waits for it to end, and
// reads the whole new store instead of a new head with an old tail.
TEST_F(StoreFileTest, AReaderWaitsUntilAWriteInPlaceIsWhole) {
  WriteN(1);
  const std::string old_store = FileContent(StoreFile());
  WriteN(2);
  const std::string new_store = FileContent(StoreFile());
  ASSERT_EQ(old_store.size(), new_store.size());
  Restart();

  // A writer in place, halfway: the store's lock held, a head that no reader can parse. It ends
  // while the reader pauses.
  int writer = ::open(StoreFile().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  ASSERT_EQ(::pwrite(writer, "halfway", 7, 0), 7);
  test_support::CountedPauses pauses;
  pauses.OnPause([&](int) {
    if (writer < 0)
      return;
    ASSERT_EQ(::pwrite(writer, new_store.data(), new_store.size(), 0),
              static_cast<ssize_t>(new_store.size()));
    ::close(writer);
    writer = -1;
  });

  EXPECT_EQ(ReadN(), 2u);
  EXPECT_EQ(pauses.count(), 1);
  EXPECT_TRUE(testing::RecordedEventLog().empty()) << "nothing was set aside as damaged";
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

// A store whose lock another process keeps for good (anyone who may read the file can take it) is
// waited for a bounded time only: the run goes on with the defaults, writes nothing over the
// store and never sets it aside as damaged; once the lock goes, the settings are there again.
TEST_F(StoreFileTest, AStoreLockedForGoodIsNeitherWaitedForNorWrittenOver) {
  WriteN(1);
  const std::string before = FileContent(StoreFile());
  Restart();
  const int other = ::open(StoreFile().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  test_support::CountedPauses pauses;

  EXPECT_EQ(ReadN(), std::nullopt);
  EXPECT_EQ(CreateLingvaroKey(), E(ERROR_ACCESS_DENIED));
  EXPECT_GT(pauses.count(), 0);
  EXPECT_LE(pauses.total_ms(), 5000u);
  ::close(other);

  EXPECT_EQ(FileContent(StoreFile()), before);
  EXPECT_TRUE(testing::RecordedEventLog().empty()) << "nothing was set aside as damaged";
  EXPECT_EQ(ReadN(), 1u);
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

// A store with a second name is written in place, under its lock; when another process keeps that
// lock for good, the setting is not saved (the write fails as a sharing violation after a bounded
// wait) and the store, under both names, keeps the settings it had, which are read again.
TEST_F(StoreFileTest, AStoreWithTwoNamesLockedForGoodIsNotSaved) {
  WriteN(1);
  std::filesystem::create_hard_link(StoreFile(), dir_.File("second-name"));
  const std::string before = FileContent(StoreFile());
  ASSERT_EQ(ReadN(), 1u);
  const int other = ::open(dir_.File("second-name").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_SH), 0);
  test_support::CountedPauses pauses;

  EXPECT_EQ(SetN(2), E(ERROR_SHARING_VIOLATION));
  EXPECT_LE(pauses.total_ms(), 5000u);
  ::close(other);

  EXPECT_EQ(FileContent(StoreFile()), before);
  EXPECT_EQ(FileContent(dir_.File("second-name")), before);
  EXPECT_EQ(ReadN(), 1u) << "what is in memory follows the store";
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

// A FIFO in the store's place neither holds up the start (opening it would wait for a writer) nor
// is written over: only a regular file is a store.
TEST_F(StoreFileTest, AFifoInPlaceOfTheStoreNeitherBlocksNorIsWrittenOver) {
  std::filesystem::create_directory(dir_.File("lingvaro"));
  ASSERT_EQ(::chmod(dir_.File("lingvaro").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(StoreFile().c_str(), 0600), 0);

  EXPECT_EQ(ReadN(), std::nullopt);
  EXPECT_EQ(CreateLingvaroKey(), E(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(std::filesystem::is_fifo(StoreFile()));
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

// The user's own link in place of the store (settings kept with other files of theirs) is followed
// as before: the file it names is read and written, and the link stays.
TEST_F(StoreFileTest, TheUsersOwnLinkToTheirStoreIsFollowed) {
  std::filesystem::create_directory(dir_.File("lingvaro"));
  ASSERT_EQ(::chmod(dir_.File("lingvaro").c_str(), 0700), 0);
  std::filesystem::create_directory(dir_.File("kept"));
  std::filesystem::create_symlink(dir_.File("kept/settings"), StoreFile());
  WriteN(3);
  Restart();

  EXPECT_EQ(ReadN(), 3u);
  EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
  EXPECT_NE(FileContent(dir_.File("kept/settings")).find("lingvaro-registry 1"), std::string::npos);
}

// A settings folder that another user made first, or that other users may change, could hand the
// program that user's settings (their update server and key): its store is neither read nor
// written, the program runs on its defaults, and standard error names the folder once.
struct ForeignFolderCase {
  const char* name;
  mode_t mode;
  bool of_another_user;
};

void PrintTo(const ForeignFolderCase& c, std::ostream* os) {
  *os << c.name;
}

class ForeignSettingsFolderTest : public StoreFileTest,
                                  public ::testing::WithParamInterface<ForeignFolderCase> {};

TEST_P(ForeignSettingsFolderTest, ItsStoreIsNeitherReadNorWritten) {
  const ForeignFolderCase& c = GetParam();
  if (c.of_another_user && ::geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs the superuser";
  WriteN(7);
  const std::string theirs = FileContent(StoreFile());
  const std::string folder = dir_.File("lingvaro");
  ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
  if (c.of_another_user) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  }
  Restart();

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ReadN(), std::nullopt);
  EXPECT_EQ(CreateLingvaroKey(), E(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadN(), std::nullopt);
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(FileContent(StoreFile()), theirs);
  EXPECT_EQ(FilesIn(folder), 1u);
  EXPECT_EQ(TimesNamed(said, folder), 1u) << said;
}

INSTANTIATE_TEST_SUITE_P(Folders, ForeignSettingsFolderTest,
                         ::testing::Values(ForeignFolderCase{"GroupMayWrite", 0770, false},
                                           ForeignFolderCase{"EveryoneMayWrite", 0777, false},
                                           ForeignFolderCase{"SharedAndSticky", 01777, false},
                                           ForeignFolderCase{"AnotherUsers", 0755, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win
