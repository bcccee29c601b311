// The store file against what other users and failing disks do to it: a link planted in a shared
// folder, a write in place that fails halfway, a reader that comes while a write in place runs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/path_text.h"
#include "tests/platform/registry/registry_fixture.h"

namespace win {
namespace {

std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
    ++count;
  return count;
}

// Whether some process waits in /proc/locks for a lock on the file with this inode.
bool SomeoneWaitsToLock(ino_t inode) {
  std::ifstream locks("/proc/locks");
  const std::string inode_field = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(inode_field) != std::string::npos)
      return true;
  }
  return false;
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

  // A writer in place, halfway: the store's lock held, a head that no reader can parse.
  const int writer = ::open(StoreFile().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  ASSERT_EQ(::pwrite(writer, "halfway", 7, 0), 7);
  std::atomic<bool> read = false;
  std::optional<DWORD> seen;
  std::thread reader([&] {
    seen = ReadN();
    read = true;
  });
  struct stat st {};
  ASSERT_EQ(::fstat(writer, &st), 0);
  while (!read && !SomeoneWaitsToLock(st.st_ino))
    std::this_thread::yield();
  ASSERT_EQ(::pwrite(writer, new_store.data(), new_store.size(), 0),
            static_cast<ssize_t>(new_store.size()));
  ::close(writer);
  reader.join();

  EXPECT_EQ(seen, 2u);
  EXPECT_TRUE(testing::RecordedEventLog().empty()) << "nothing was set aside as damaged";
  EXPECT_EQ(FilesIn(dir_.File("lingvaro")), 1u);
}

}  // namespace
}  // namespace win
