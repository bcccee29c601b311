// What writes killed midway leave beside their file, and its removal by a later run: only names of
// the writes' own patterns, only files no running write holds.
#include "platform/system/leftover_files.h"

#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/file_replacement.h"
#include "platform/system/files.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "platform/system/temp_folder.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

class LeftoverFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { detail::RunResetHooks(); }

  void Put(const std::string& name, const std::string& content = "x") const {
    std::ofstream(dir_.File(name), std::ios::binary) << content;
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Names() const { return Names(dir_.path().string()); }
  DWORD DeleteAbandoned(const std::string& name) const {
    return DeleteAbandonedFilesW(detail::WideFromPath(dir_.File(name)).c_str());
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(LeftoverFilesTest, WorkFilesAreNamedAfterTheirFileAndKnownByThatName) {
  for (const auto kind : {detail::WorkFileKind::kReplacement, detail::WorkFileKind::kDownload}) {
    const std::string made = detail::WorkFileBeside(dir_.File("notes.txt"), kind);
    const std::string name = std::filesystem::path(made).filename().string();
    EXPECT_EQ(detail::WorkedOnName(name), "notes.txt") << name;
    EXPECT_NE(detail::WorkFileBeside(dir_.File("notes.txt"), kind), made) << "a random name";
  }
  const std::string longest(255, 'n');
  const std::string made =
      detail::WorkFileBeside(dir_.File(longest), detail::WorkFileKind::kDownload);
  EXPECT_LE(std::filesystem::path(made).filename().string().size(), 255u);
  EXPECT_EQ(detail::WorkedOnName(std::filesystem::path(made).filename().string()),
            longest.substr(0, 200));
}

// Only the exact patterns count: a name of the program's own, a suffix of another length or
// alphabet, or a name that is only the suffix is not a leftover.
TEST_F(LeftoverFilesTest, OnlyTheWritesOwnNamesCount) {
  const std::pair<const char*, const char*> named[] = {
      {"f.tmp-AbC123", "f"},
      {"f.partial-0123456789abcdef", "f"},
      {"user.registry.tmp-zzzzzz", "user.registry"},
      {"a.tmp-b.tmp-000000", "a.tmp-b"}};
  for (const auto& [name, file] : named)
    EXPECT_EQ(detail::WorkedOnName(name), file) << name;
  for (const char* name : {"f", "f.tmp", "f.tmp-AbC12", "f.tmp-AbC1234", "f.tmp-AbC12!",
                           ".tmp-AbC123", "f.partial-0123456789ABCDEF", "f.partial-0123",
                           "f.backup", "tmp.sig", "f.tmp-AbC123.desktop"}) {
    EXPECT_EQ(detail::WorkedOnName(name), std::nullopt) << name;
  }
}

TEST_F(LeftoverFilesTest, TheLeftoversOfAFileAreDeletedAndNothingElse) {
  for (const char* name :
       {"f", "f.tmp-AbC123", "f.partial-0123456789abcdef", "f.tmp-AbC12", "f.backup",
        "g.tmp-AbC123", "ff.tmp-AbC123", "f.partial-00000000000000000"}) {
    Put(name);
  }
  std::filesystem::create_directory(dir_.File("f.tmp-folder"));
  std::filesystem::create_symlink(dir_.File("f"), dir_.File("f.tmp-linkto"));
  EXPECT_EQ(DeleteAbandoned("f"), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "f.backup", "f.partial-00000000000000000",
                                               "f.tmp-AbC12", "f.tmp-folder", "f.tmp-linkto",
                                               "ff.tmp-AbC123", "g.tmp-AbC123"}));
  EXPECT_EQ(DeleteAbandoned("missing-folder/f"), 0u);
  EXPECT_EQ(DeleteAbandonedFilesW(nullptr), 0u);
}

// One named file goes by the same rules: the user's own, held by no write.
TEST_F(LeftoverFilesTest, ANamedFileGoesWhenNoWriteHoldsIt) {
  Put("tmp.sig");
  const std::u16string file = detail::WideFromPath(dir_.File("tmp.sig"));
  const int fd = ::open(dir_.File("tmp.sig").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_TRUE(detail::HoldNewFile(fd));
  EXPECT_FALSE(DeleteAbandonedFileW(file.c_str()));
  ::close(fd);
  EXPECT_TRUE(DeleteAbandonedFileW(file.c_str()));
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_FALSE(DeleteAbandonedFileW(file.c_str()));
  EXPECT_FALSE(DeleteAbandonedFileW(detail::WideFromPath(dir_.File("no/such")).c_str()));
  EXPECT_FALSE(DeleteAbandonedFileW(nullptr));
}

// A file that a write holds stays, in this process or another; once the write is gone, it goes.
TEST_F(LeftoverFilesTest, AFileAWriteHoldsStays) {
  Put("f.tmp-AbC123");
  const int fd = ::open(dir_.File("f.tmp-AbC123").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(detail::HoldNewFile(fd));
  EXPECT_EQ(DeleteAbandoned("f"), 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{"f.tmp-AbC123"});
  ::close(fd);
  EXPECT_EQ(DeleteAbandoned("f"), 1u);
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// The new file a replacement holds while it writes is left alone; the write then completes.
TEST_F(LeftoverFilesTest, AReplacementBeingWrittenIsLeftAlone) {
  Put("f", "old");
  DWORD deleted_meanwhile = 99;
  testing::SetFileOperationObserver([&](testing::FileOperation operation, const std::u16string&) {
    if (operation == testing::FileOperation::kWrite)
      deleted_meanwhile = DeleteAbandoned("f");
  });
  ASSERT_TRUE(ReplaceFileContentW(detail::WideFromPath(dir_.File("f")).c_str(), "new", 3));
  testing::SetFileOperationObserver(nullptr);
  EXPECT_EQ(deleted_meanwhile, 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

// A process killed while it replaces a file leaves its new file behind; the next run removes it.
TEST_F(LeftoverFilesTest, WhatAKilledReplacementLeftIsRemovedLater) {
  Put("f", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    testing::SetFileOperationObserver([](testing::FileOperation operation, const std::u16string&) {
      if (operation == testing::FileOperation::kFlush)
        ::_exit(0);  // killed with the new content written and not yet renamed
    });
    ReplaceFileContentW(detail::WideFromPath(dir_.File("f")).c_str(), "new", 3);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(Names().size(), 2u) << "the killed write left its new file";

  EXPECT_EQ(DeleteAbandoned("f"), 1u);
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

// The files of a folder that were opened, as inotify saw it.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
  }
  ~OpenedFiles() { ::close(fd_); }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // The names opened since the watch began; the events are queued by the open itself.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    while ((length = ::read(fd_, buffer, sizeof(buffer))) > 0) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0)
          names.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names;
  }

 private:
  int fd_;
};

// Something with a leftover's name that is not a regular file of the user's.
struct StrangerCase {
  const char* name;
  bool needs_superuser;
  int (*make)(const std::string& path);
};

void PrintTo(const StrangerCase& c, std::ostream* os) {
  *os << c.name;
}

class LeftoverStrangerTest : public LeftoverFilesTest,
                             public ::testing::WithParamInterface<StrangerCase> {};

// It stays, and it is not even opened: a FIFO would block the start until someone writes to
// it, a device could act, another user's file in a shared folder is theirs. The user's own
// leftover beside it goes.
TEST_P(LeftoverStrangerTest, StaysUnopenedWhileTheUsersOwnLeftoverGoes) {
  if (GetParam().needs_superuser && ::geteuid() != 0) {
    GTEST_SKIP() << "needs the superuser";
  }
  ASSERT_EQ(GetParam().make(dir_.File("f.tmp-Strang")), 0);
  Put("f.tmp-OwnOne");
  const OpenedFiles opened(dir_.path().string());
  EXPECT_FALSE(DeleteAbandonedFileW(detail::WideFromPath(dir_.File("f.tmp-Strang")).c_str()));
  EXPECT_EQ(DeleteAbandoned("f"), 1u);
  EXPECT_EQ(Names(), std::vector<std::string>{"f.tmp-Strang"});
  const std::vector<std::string> names = opened.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "f.tmp-Strang"), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeftoverStrangerTest,
                         ::testing::Values(StrangerCase{"Fifo", false,
                                                        [](const std::string& path) {
                                                          return ::mkfifo(path.c_str(), 0600);
                                                        }},
                                           StrangerCase{"Device", true,
                                                        [](const std::string& path) {
                                                          return ::mknod(path.c_str(),
                                                                         S_IFCHR | 0600,
                                                                         ::makedev(1, 3));
                                                        }},
                                           StrangerCase{"AnotherUsersFile", true,
                                                        [](const std::string& path) {
                                                          std::ofstream(path) << "theirs";
                                                          return ::chown(path.c_str(), 65534,
                                                                         65534);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The private temporary folder is the programs' own: leftovers of any file in it go when a
// process first finds it, and only those.
TEST_F(LeftoverFilesTest, TheTemporaryFolderIsClearedOfLeftoversWhenFound) {
  const std::string folder = dir_.File("lingvaro-" + std::to_string(::geteuid()));
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const char* name : {"speech.htm", "speech.htm.tmp-AbC123", "offADen21.htm.tmp-zzzzzz",
                           "history.partial-0123456789abcdef", "notes.tmp"}) {
    std::ofstream(folder + "/" + name) << "x";
  }
  testing::SetTempFolderBase(dir_.path().string());
  char16_t buffer[4096];
  ASSERT_GT(GetTempPathW(4096, buffer), 0u);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"notes.tmp", "speech.htm"}));
}

}  // namespace
}  // namespace win
