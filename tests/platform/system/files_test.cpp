/*
 * Tests the Windows-style file calls of the platform layer on real files: opening, reading,
 * writing, moving, copying, deleting, replacing content and passing on permissions, along with the
 * last error that refusals leave. A test plants its files with the standard library or POSIX
 * calls, calls the layer, and then looks at content, names, modes and links from outside it. The
 * fault tests also install an observer that hears of the layer's steps before they take effect,
 * and arm faults that make a chosen step fail. Observer and faults live in the layer and not in
 * the fixture, so they have to be set before the step they aim at, and the reset hooks run after
 * each test.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/system_testing.h"
#include "platform/system/unique_fd.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {
namespace {

// Shared by the plain tests and, as a base, by the parameterized suites below, which add nothing
// but their parameter.
class FilesTest : public ::testing::Test {
 protected:
  // Observers capture locals of the test body by reference, and those are gone by now. The reset
  // removes an observer that an early return from a failed ASSERT left in place, before another
  // file call could reach it.
  void TearDown() override { detail::RunResetHooks(); }

  // Tests name files in UTF-8, relative to the temporary folder, and a name may contain
  // subfolders; the layer takes the full path in UTF-16.
  std::u16string Path(const std::string& name) const {
    return detail::WideFromPath(dir_.File(name));
  }
  // Put on an existing file empties it first but keeps its permissions and its other names, which
  // is why tests that need a certain mode set it after Put.
  void Put(const std::string& name, const std::string& content) const {
    std::ofstream(dir_.File(name), std::ios::binary) << content;
  }
  std::string Get(const std::string& name) const {
    // A missing file gives an empty string here, just as an empty file does, so tests where this
    // matters check the names or the existence as well.
    std::ifstream in(dir_.File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  BOOL Replace(const std::string& name, const std::string& content) const {
    // The size goes along explicitly, so the content may be empty and needs no terminator.
    return ReplaceFileContentW(Path(name).c_str(), content.data(),
                               static_cast<DWORD>(content.size()));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so expected lists are written in sorted order.
    std::sort(names.begin(), names.end());
    return names;
  }
  unsigned ModeOf(const std::string& name) const {
    struct stat st {};
    ::stat(dir_.File(name).c_str(), &st);
    // Only the permission, set-ID and sticky bits are compared; the file type is masked out.
    return st.st_mode & 07777;
  }

  test_support::ScopedTempDir dir_;
};

struct DispositionCase {
  const char* name;
  DWORD disposition;
  bool file_exists;
  bool succeeds;
  // Checked after successful calls too, since opening an existing file can succeed and still
  // report ERROR_ALREADY_EXISTS.
  DWORD last_error;
  const char* content_after;  // nullptr: no file after the call
};

// GoogleTest finds this by argument type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const DispositionCase& c, std::ostream* os) {
  *os << c.name;
}

class DispositionTest : public FilesTest, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(DispositionTest, OpensOrCreatesAsWindowsDoes) {
  const DispositionCase& c = GetParam();
  if (c.file_exists)
    Put("f", "old");
  // No case expects this value, so a successful open that leaves the last error alone, instead of
  // setting it to ERROR_SUCCESS, fails the test.
  SetLastError(12345);
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.succeeds);
  EXPECT_EQ(GetLastError(), c.last_error);
  if (h != INVALID_HANDLE_VALUE) {
    EXPECT_TRUE(CloseHandle(h));
  }
  // Get cannot tell a missing file from an empty one, so the cases that expect no file ask for its
  // existence instead.
  if (c.content_after) {
    EXPECT_EQ(Get("f"), c.content_after);
  } else {
    EXPECT_FALSE(std::filesystem::exists(dir_.File("f")));
  }
}

// The two calls that may either create or open differ in what they keep: on an existing "old",
// CREATE_ALWAYS leaves "" and OPEN_ALWAYS leaves "old", and both succeed with
// ERROR_ALREADY_EXISTS.
INSTANTIATE_TEST_SUITE_P(
    Tables, DispositionTest,
    ::testing::Values(
        DispositionCase{"CreateNewMissing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"CreateNewExisting", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"CreateAlwaysExisting", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS,
                        ""},
        DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND,
                        nullptr},
        DispositionCase{"OpenExistingExisting", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        DispositionCase{"OpenAlwaysExisting", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        DispositionCase{"TruncateExistingMissing", TRUNCATE_EXISTING, false, false,
                        ERROR_FILE_NOT_FOUND, nullptr},
        DispositionCase{"TruncateExistingExisting", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS,
                        ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, MissingFolderAndFolderItselfAreRefused) {
  // A missing folder on the way is told apart from a missing file in an existing folder, which
  // gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(CreateFileW(Path("no/such/file").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  std::filesystem::create_directory(dir_.File("sub"));
  EXPECT_EQ(CreateFileW(Path("sub").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// A file opened to be read must be a regular file: a FIFO, a socket or a device is refused as a
// file that cannot be opened, without being opened, so the call never waits for a FIFO's writer.
// A link to a regular file is followed.
TEST_F(FilesTest, OnlyARegularFileIsOpenedToBeRead) {
  test_support::FifoWithWaitingWriter fifo(dir_.File("fifo"));
  ASSERT_TRUE(test_support::MakeSocketFile(dir_.File("socket")));
  for (const std::u16string& path : {Path("fifo"), Path("socket"), std::u16string(u"/dev/null")}) {
    // Cleared on each pass, so the ERROR_ACCESS_DENIED of the path before cannot count for this
    // one.
    SetLastError(ERROR_SUCCESS);
    const OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE) << detail::PathFromWide(path.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << detail::PathFromWide(path.c_str());
  }
  // Opening a FIFO for writing blocks until a reader opens it, so a writer still waiting at this
  // point shows that no reader came.
  EXPECT_FALSE(fifo.ReleaseWriter()) << "the FIFO was opened";

  Put("real", "text");
  std::filesystem::create_symlink(dir_.File("real"), dir_.File("link"));
  const OwnedHandle file(CreateFileW(Path("link").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
  char buffer[8] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr));
  // ReadFile adds no terminator; the count says how much of the buffer is content.
  EXPECT_EQ(std::string(buffer, read), "text");
}

TEST_F(FilesTest, ReadStopsAtEndAndReportsTheShortCount) {
  Put("f", "hello");
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts out nonzero, so the 0 expected below has to come from the call.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 5u);
  EXPECT_EQ(high, 0u);
  char buffer[16] = {};
  DWORD read = 0;
  // From position 1 four of the five bytes remain, so a read that asks for 16 returns 4.
  EXPECT_EQ(SetFilePointer(h, 1, nullptr, FILE_BEGIN), 1u);
  ASSERT_TRUE(ReadFile(h, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(read, 4u);
  EXPECT_EQ(std::string(buffer, read), "ello");
  ASSERT_TRUE(ReadFile(h, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(read, 0u);  // end of file: success with nothing read
  CloseHandle(h);
}

TEST_F(FilesTest, AnOwnedHandleClosesItsFileAndLeavesAFailedOpenAlone) {
  Put("f", "x");
  // Taken as a baseline because other kernel objects may exist already; only the difference
  // counts.
  const std::size_t before = detail::KernelObjectCount();
  {
    const OwnedHandle file(CreateFileW(Path("f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
    // Checked inside the scope, while the handle is open; the count must fall back once the scope
    // ends.
    EXPECT_EQ(detail::KernelObjectCount(), before + 1);
  }
  EXPECT_EQ(detail::KernelObjectCount(), before);
  {
    const OwnedHandle missing(
        CreateFileW(Path("none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
  }
  // CloseHandle on INVALID_HANDLE_VALUE fails, and a destructor that called it could have replaced
  // the error of the failed open.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);  // nothing was closed in its name
}

TEST_F(FilesTest, WriteThroughAReadOnlyHandleIsRefused) {
  Put("f", "keep");
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A nonzero start shows that a refused write sets the count to 0 itself.
  DWORD written = 7;
  EXPECT_FALSE(WriteFile(h, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(written, 0u);
  // The position is still 0, so a cut that went through would empty the file and the content check
  // below would catch it.
  EXPECT_FALSE(SetEndOfFile(h));
  CloseHandle(h);
  EXPECT_EQ(Get("f"), "keep");
}

TEST_F(FilesTest, WriteOnAFullDeviceReportsFailureAndCount) {
  // Linux's /dev/full fails each write for want of space. It is no regular file, but the rule that
  // refuses such files is for opening to read, and this opens to write.
  HANDLE h = CreateFileA("/dev/full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "no /dev/full";
  DWORD written = 7;
  EXPECT_FALSE(WriteFile(h, "abc", 3, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(written, 0u);
  CloseHandle(h);
}

TEST_F(FilesTest, SetEndOfFileCutsAtThePositionAndPointerErrors) {
  Put("f", "0123456789");
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Three bytes back from the end of ten is position 7; the cut there keeps the bytes "0" to "6".
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
  EXPECT_TRUE(SetEndOfFile(h));
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 7);
  // From position 7 this would lead to -93. The failure shows in the return value and in the last
  // error.
  EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_TRUE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(Get("f"), "0123456");
}

TEST_F(FilesTest, StaleHandlesFailWithoutACrash) {
  Put("f", "x");
  HANDLE h = CreateFileW(Path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The handle value is kept after the close, so the calls below use a value that no longer names
  // an open file; each has to report that instead of touching the closed object.
  ASSERT_TRUE(CloseHandle(h));
  char c;
  DWORD read;
  EXPECT_FALSE(ReadFile(h, &c, 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseHandle(h));
  // A null handle is refused like a stale one, and GetFileSize shows it with its own failure value
  // rather than with FALSE.
  EXPECT_EQ(GetFileSize(nullptr, nullptr), INVALID_FILE_SIZE);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(FilesTest, MoveWithReplaceIsAtomicAndPlainMoveRefusesAnExistingTarget) {
  Put("new", "new content");
  Put("target", "old content");
  // Without the replace flag an existing target is an error, and source and target both stay as
  // they were.
  EXPECT_FALSE(MoveFileW(Path("new").c_str(), Path("target").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(Get("target"), "old content");

  // A reader that holds the old file keeps reading it whole; the name shows the new one.
  HANDLE reader =
      CreateFileW(Path("target").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The rename gives the name to the new file, while the old one lives on without a name for as
  // long as the reader has it open.
  ASSERT_TRUE(MoveFileExW(Path("new").c_str(), Path("target").c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  char buffer[32];
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(reader, buffer, sizeof(buffer), &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "old content");
  CloseHandle(reader);
  EXPECT_EQ(Get("target"), "new content");
  // A move leaves nothing under the source name; a copy would.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("new")));

  // The error is about the source; the target's existence is no obstacle here because replacing
  // was asked for.
  EXPECT_FALSE(
      MoveFileExW(Path("missing").c_str(), Path("target").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, CopyDeleteAndAttributes) {
  Put("a", "data");
  // The last argument is "fail if exists": TRUE succeeds only while "b" is missing, as the second
  // call shows.
  EXPECT_TRUE(CopyFileW(Path("a").c_str(), Path("b").c_str(), TRUE));
  EXPECT_EQ(Get("b"), "data");
  EXPECT_FALSE(CopyFileW(Path("a").c_str(), Path("b").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  Put("a", "more data");
  // With FALSE the existing "b" is replaced, and the longer content shows that the whole of it
  // arrived.
  EXPECT_TRUE(CopyFileW(Path("a").c_str(), Path("b").c_str(), FALSE));
  EXPECT_EQ(Get("b"), "more data");

  // FILE_ATTRIBUTE_NORMAL stands alone: it says that no other attribute is set.
  EXPECT_EQ(GetFileAttributesW(Path("b").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(CreateDirectoryW(Path("dir").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(Path("dir").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributesW(Path("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Deleting a file does not extend to folders, not even to an empty one like this.
  EXPECT_FALSE(DeleteFileW(Path("dir").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  EXPECT_TRUE(DeleteFileW(Path("b").c_str()));
  // INVALID_FILE_ATTRIBUTES is the failure value, so the last error has to say why: the file is
  // gone.
  EXPECT_EQ(GetFileAttributesW(Path("b").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileW(Path("b").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, UnicodePathsReachTheFileTheyName) {
  // The name is spelled as UTF-8 bytes so that it does not depend on the source file's encoding.
  const std::u16string name = Path("\xe7\xbf\xbb\xe8\xaf\x91 \xc3\xa9.txt");  // 翻译 é.txt
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(h, "ok", 2, &written, nullptr));
  EXPECT_EQ(written, 2u);
  CloseHandle(h);
  // The standard library opens the same bytes here, so the path must have come through UTF-16 and
  // back unchanged.
  EXPECT_EQ(Get("\xe7\xbf\xbb\xe8\xaf\x91 \xc3\xa9.txt"), "ok");
}

// Linux itself would let a running program's file be unlinked or renamed over, so the refusal has
// to come from the layer.
TEST_F(FilesTest, ExecutableOfARunningProgramCannotBeDeletedOrReplaced) {
  // A copy of the shell, running until its input gate opens.
  std::string program = dir_.File("translator");
  std::filesystem::copy_file("/bin/sh", program);
  std::string gate = dir_.File("gate");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  Put("new", "new program");
  // The shell blocks while opening the FIFO until someone opens it for writing. read is a shell
  // builtin, so the copied program itself is the process that stays running.
  std::string script = "read line < \"$1\"";
  // After -c and the script the next word becomes $0 and the one after it $1, so the gate's path
  // is what the script reads from. The list must end with a null pointer.
  char* argv[] = {program.data(), const_cast<char*>("-c"),
                  script.data(),  const_cast<char*>("sh"),
                  gate.data(),    nullptr};
  pid_t pid;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, nullptr), 0);
  // The program runs once its executable shows in /proc.
  for (;;) {
    struct stat running, file;
    // Until the new program has been loaded, the exe link would lead to the test's own executable,
    // so the inode is compared with that of the copy.
    if (::stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &running) == 0 &&
        ::stat(program.c_str(), &file) == 0 && running.st_ino == file.st_ino) {
      break;
    }
    std::this_thread::yield();
  }

  // All three ways to take the file away or change it, by deleting, moving over it and replacing
  // its content, must give the same error.
  EXPECT_FALSE(DeleteFileW(Path("translator").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(
      MoveFileExW(Path("new").c_str(), Path("translator").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReplaceFileContentW(Path("translator").c_str(), "new", 3));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // Opening the gate for writing releases the shell's open, and the line ends its read, so the
  // program runs out of script and exits.
  std::ofstream(gate) << "go\n";
  int status;
  // The delete below can succeed only when the program has ended, so the child is waited for
  // first.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(DeleteFileW(Path("translator").c_str()));
}

// Replacing a file's content as a whole, and the full-disk and flush faults of the test API.

TEST_F(FilesTest, CreatesOrReplacesTheWholeContent) {
  // Creating, shrinking and emptying are tried in a row on one name, so each step has to deal with
  // what the step before left.
  ASSERT_TRUE(Replace("f", "first"));
  EXPECT_EQ(Get("f"), "first");
  ASSERT_TRUE(Replace("f", "2"));
  EXPECT_EQ(Get("f"), "2");
  ASSERT_TRUE(Replace("f", ""));
  EXPECT_EQ(Get("f"), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});  // no temporary file stays behind
}

TEST_F(FilesTest, AFileWithTheLongestNameIsReplacedToo) {
  // Linux file systems commonly allow 255 bytes in a name, so a temporary name made by adding to
  // this one would be too long to create.
  const std::string name(255, 'n');
  Put(name, "old");
  ASSERT_TRUE(Replace(name, "new"));
  EXPECT_EQ(Get(name), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

TEST_F(FilesTest, TheNewContentKeepsTheOldFilesPermissions) {
  // Each mode is set on the old file, so finding it afterwards means that it was carried over to
  // the new content and not taken from the umask.
  for (unsigned mode : {0640u, 0755u, 0600u}) {
    Put("f", "old");
    ASSERT_EQ(::chmod(dir_.File("f").c_str(), mode), 0);
    ASSERT_TRUE(Replace("f", "new"));
    EXPECT_EQ(ModeOf("f"), mode) << std::oct << mode;
  }
}

TEST_F(FilesTest, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  Put("real", "old");
  std::filesystem::create_symlink(dir_.File("real"), dir_.File("link"));
  ASSERT_TRUE(Replace("link", "new"));
  // The name must still be a link: content put in place at "link" itself would cut its tie to
  // "real".
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link")));
  EXPECT_EQ(Get("real"), "new");
}

TEST_F(FilesTest, FoldersAndMissingFoldersAreRefused) {
  std::filesystem::create_directory(dir_.File("folder"));
  EXPECT_FALSE(Replace("folder", "x"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Besides being refused, the folder must not have been moved away or replaced.
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("folder")));
  EXPECT_FALSE(Replace("missing/f", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A file without write permission for anyone is read-only for every user, the superuser too
// (whom the system itself would let write it); with one link or several.
TEST_F(FilesTest, AReadOnlyFileIsRefusedWhoeverAsks) {
  // None of these modes has a write bit for owner, group or others, which is what counts as
  // read-only here.
  for (unsigned mode : {0444u, 0400u, 0555u}) {
    for (bool linked : {false, true}) {
      SCOPED_TRACE(::testing::Message() << std::oct << mode << (linked ? " linked" : ""));
      // Removing a file needs write permission on its folder, not on the file. The read-only file
      // of the pass before has to go, because Put could not open it as an ordinary user.
      std::filesystem::remove(dir_.File("f"));
      std::filesystem::remove(dir_.File("other name"));
      Put("f", "old");
      if (linked)
        std::filesystem::create_hard_link(dir_.File("f"), dir_.File("other name"));
      ASSERT_EQ(::chmod(dir_.File("f").c_str(), mode), 0);
      EXPECT_FALSE(Replace("f", "new"));
      EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
      EXPECT_EQ(Get("f"), "old");
      EXPECT_EQ(ModeOf("f"), mode);
    }
  }
  // The last pass was a linked one, so both names are left, and nothing else after six refused
  // replacements.
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "other name"}));
}

TEST_F(FilesTest, AFileTheUserMayNotChangeIsRefused) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may change every file with a write permission";
  Put("f", "old");
  // The group's write bit keeps this from being a read-only file, so the refusal rests on who
  // asks: the owner gets the owner's bits alone, even as a member of the group.
  ASSERT_EQ(::chmod(dir_.File("f").c_str(), 0464), 0);  // only the group may write
  EXPECT_FALSE(Replace("f", "new"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get("f"), "old");
}

// A symbolic link to a file that does not exist yet: the write creates that file and the link
// stays, whether the link names it absolutely, relatively or through another link.
TEST_F(FilesTest, ALinkToAFileNotMadeYetCreatesThatFile) {
  std::filesystem::create_directory(dir_.File("data"));
  struct LinkCase {
    const char* link;
    std::string target;  // as the link holds it
    const char* created;
  };
  // A relative target counts from the folder of the link, not from the working folder. The third
  // link leads to "relative-too" and from there to "data/c".
  const LinkCase cases[] = {{"absolute", dir_.File("data/a"), "data/a"},
                            {"relative", "data/b", "data/b"},
                            {"chained", "relative-too", "data/c"}};
  std::filesystem::create_symlink("data/c", dir_.File("relative-too"));
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.link);
    std::filesystem::create_symlink(c.target, dir_.File(c.link));
    ASSERT_TRUE(Replace(c.link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.File(c.link)));
    // The text of the link must be unchanged too; a link rewritten to its resolved path would
    // still pass the check above.
    EXPECT_EQ(std::filesystem::read_symlink(dir_.File(c.link)).string(), c.target);
    EXPECT_EQ(Get(c.created), "new");
    // The target exists by now, so the second call goes through the link to replace a file instead
    // of creating one.
    ASSERT_TRUE(Replace(c.link, "newer"));
    EXPECT_EQ(Get(c.created), "newer");
  }
  std::vector<std::string> made;
  // Names lists only the top folder, and a temporary file would lie in "data" beside the file
  // made, so that folder is listed by itself.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("data")))
    made.push_back(entry.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"a", "b", "c"})) << "no temporary file stays";
}

TEST_F(FilesTest, LinksThatLeadNowhereAreRefused) {
  std::filesystem::create_symlink("loop-b", dir_.File("loop-a"));
  // The two links name each other, so following either never arrives at a file.
  std::filesystem::create_symlink("loop-a", dir_.File("loop-b"));
  EXPECT_FALSE(Replace("loop-a", "x"));
  std::filesystem::create_symlink("missing/f", dir_.File("into-missing-folder"));
  EXPECT_FALSE(Replace("into-missing-folder", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Listing a folder does not follow links, so links that lead nowhere show up as well, and any
  // file made by mistake would too.
  EXPECT_EQ(Names(), (std::vector<std::string>{"into-missing-folder", "loop-a", "loop-b"}));
}

// The link of an open file in /proc/self/fd is followed as the system follows it or not at all:
// the link of a file that was deleted reads "<path> (deleted)", and no file of that name is made
// through it; the link of a file that keeps its name replaces that file.
TEST_F(FilesTest, TheLinkOfAnOpenFileInProcReachesThatFileOrNothing) {
  for (const bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "deleted" : "named");
    Put("open", "old");
    // The descriptor keeps the file alive after its name is removed, and its number gives the link
    // under /proc/self/fd.
    const detail::UniqueFd fd(::open(dir_.File("open").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    if (deleted)
      std::filesystem::remove(dir_.File("open"));
    const std::u16string link = detail::WideFromPath("/proc/self/fd/" + std::to_string(fd.get()));
    SetLastError(ERROR_SUCCESS);

    EXPECT_EQ(ReplaceFileContentW(link.c_str(), "new", 3) != FALSE, !deleted);
    if (deleted) {
      EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
      // An empty folder means that neither "open" nor "open (deleted)" was created.
      EXPECT_EQ(Names(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(Get("open"), "new");
      EXPECT_EQ(Names(), std::vector<std::string>{"open"});
      std::filesystem::remove(dir_.File("open"));
    }
  }
}

// A part of a path that is a file is no folder, even when ".." follows it: the path names no file,
// as the system itself says, and nothing is written.
TEST_F(FilesTest, APathThroughAFileNamesNothing) {
  Put("f", "old");
  // Working on the text alone would turn "f/../g" and "f/x/../../g" into plain "g" and create that
  // file; the check of the names below would show it.
  for (const char* path : {"f/../g", "f/", "f/.", "f/x", "f/x/../../g"}) {
    SCOPED_TRACE(path);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(Replace(path, "new"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  }
  EXPECT_EQ(Get("f"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

// Another user's file with two names is never written in place, wherever it lies and whatever
// permissions it has: its owner would read the user's content back through the other name.
TEST_F(FilesTest, AnotherUsersFileWithSeveralNamesIsNotWrittenInPlace) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs the superuser";
  // A folder where everyone may create files but only owners may remove them, and an ordinary one:
  // the refusal must not depend on the folder.
  for (const mode_t folder_mode : {01777u, 0755u}) {
    SCOPED_TRACE(::testing::Message() << std::oct << folder_mode);
    std::filesystem::remove_all(dir_.File("folder"));
    std::filesystem::create_directory(dir_.File("folder"));
    ASSERT_EQ(::chmod(dir_.File("folder").c_str(), folder_mode), 0);
    Put("folder/theirs", "their content");
    // Everyone may write the file, so its permission bits cannot be the reason for the refusal.
    ASSERT_EQ(::chmod(dir_.File("folder/theirs").c_str(), 0666), 0);
    // The test runs as user 0 here, so this id makes the file someone else's.
    ASSERT_EQ(::chown(dir_.File("folder/theirs").c_str(), 65534, 65534), 0);
    std::filesystem::create_hard_link(dir_.File("folder/theirs"), dir_.File("folder/their-name"));

    EXPECT_FALSE(Replace("folder/theirs", "the user's content"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Get("folder/their-name"), "their content");
    EXPECT_EQ(Get("folder/theirs"), "their content");
    EXPECT_EQ(std::filesystem::hard_link_count(dir_.File("folder/theirs")), 2u);
    // Two entries are the two names; a leftover copy would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("folder")), {}), 2);
  }
}

// A copy is a new file: what had its name before, a link or a FIFO, is replaced and never written
// through or waited on; a copy that may not replace anything leaves it as it was.
struct CopyTargetCase {
  const char* name;
  // Puts something at target before the copy. victim is a file that must come through untouched,
  // whatever target leads to.
  void (*plant)(const std::string& target, const std::string& victim);
};

void PrintTo(const CopyTargetCase& c, std::ostream* os) {
  *os << c.name;
}

class CopyTargetTest : public FilesTest, public ::testing::WithParamInterface<CopyTargetCase> {};

TEST_P(CopyTargetTest, ACopyIsANewFileWhateverHadItsName) {
  // The two contents differ, so a copy written through a link would show up in "victim".
  Put("source", "the copy");
  Put("victim", "the victim's own");
  // The refusing pass runs first and the replacing pass after it, each on a freshly planted
  // target.
  for (const bool fail_if_exists : {true, false}) {
    SCOPED_TRACE(fail_if_exists ? "fail if exists" : "replace");
    // remove takes away the link itself and not the file it names, so "victim" survives the
    // cleanup.
    std::filesystem::remove(dir_.File("target"));
    GetParam().plant(dir_.File("target"), dir_.File("victim"));
    // symlink_status describes the name itself; status would follow a link and find nothing behind
    // the one whose file is missing.
    const auto planted = std::filesystem::symlink_status(dir_.File("target")).type();

    const BOOL copied =
        CopyFileW(Path("source").c_str(), Path("target").c_str(), fail_if_exists ? TRUE : FALSE);
    EXPECT_EQ(copied != FALSE, !fail_if_exists);
    if (fail_if_exists) {
      EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
      EXPECT_EQ(std::filesystem::symlink_status(dir_.File("target")).type(), planted);
    } else {
      // A link to a regular file would pass a check that follows links, so the type is again taken
      // from the name itself.
      EXPECT_TRUE(
          std::filesystem::is_regular_file(std::filesystem::symlink_status(dir_.File("target"))));
      EXPECT_EQ(Get("target"), "the copy");
    }
    EXPECT_EQ(Get("victim"), "the victim's own");
    // Only the case of the link to a missing file uses this name: copying through that link would
    // have created the file.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("victim-made")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Planted, CopyTargetTest,
    ::testing::Values(CopyTargetCase{"LinkToAFile",
                                     [](const std::string& target, const std::string& victim) {
                                       std::filesystem::create_symlink(victim, target);
                                     }},
                      CopyTargetCase{"LinkToAMissingFile",
                                     [](const std::string& target, const std::string& victim) {
                                       std::filesystem::create_symlink(victim + "-made", target);
                                     }},
                      CopyTargetCase{"Fifo",
                                     [](const std::string& target, const std::string&) {
                                       // ASSERT_EQ returns from the lambda alone, which is allowed
                                       // because it returns void; the test body goes on, but the
                                       // failure is recorded.
                                       ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
                                     }},
                      CopyTargetCase{"OldCopy",
                                     [](const std::string& target, const std::string&) {
                                       std::ofstream(target) << "an old copy";
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a regular file is copied: a FIFO or a device is refused without being opened, so the copy
// neither waits for a writer nor reads a device.
TEST_F(FilesTest, ACopyOfAnythingButARegularFileIsRefused) {
  // Nobody ever opens this FIFO for writing, so a copy that opened it to read would hang the test.
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(CopyFileW(Path("fifo").c_str(), Path("copy").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // /dev/zero has no end, so a copy that read it would not finish.
  EXPECT_FALSE(CopyFileA("/dev/zero", dir_.File("copy").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // "copy" is missing from the list: the refusal comes before any target is made.
  EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

// A file with several names stays one file: every name sees the new content, shorter or
// longer than the old, and the file keeps its identity and permissions.
TEST_F(FilesTest, AFileWithSeveralLinksIsWrittenInPlace) {
  Put("f", "the old, rather long content");
  ASSERT_EQ(::chmod(dir_.File("f").c_str(), 0640), 0);
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  const auto links = std::filesystem::hard_link_count(dir_.File("f"));
  // The inode number is kept to show later that the same file was written rather than a new one
  // put under the name.
  struct stat before {};
  ::stat(dir_.File("f").c_str(), &before);
  // From 28 bytes to 5, then 41, then none: the file must be cut as well as extended, and each
  // pass starts from the length of the one before.
  for (const std::string content : {"short", "a new content longer than the old one was", ""}) {
    ASSERT_TRUE(Replace("f", content));
    // The write went through "f", so reading "g" shows whether both names still share one file.
    EXPECT_EQ(Get("g"), content);
    EXPECT_EQ(Get("f"), content);
  }
  struct stat after {};
  ::stat(dir_.File("f").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(std::filesystem::hard_link_count(dir_.File("f")), links);
  EXPECT_EQ(ModeOf("g"), 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "g"}));
}

// A write into a file with two names that fails at any step (a full disk before or during the
// write, a file system that cannot reserve space, a flush that fails) leaves the old content and
// permissions under both names, the file one file, and nothing beside it.
struct InPlaceFaultCase {
  const char* name;
  // Called the first time each step runs on the file, to arm the fault at that step.
  void (*arm)(testing::FileOperation step);
  DWORD error;
};

void PrintTo(const InPlaceFaultCase& c, std::ostream* os) {
  *os << c.name;
}

class InPlaceFaultTest : public FilesTest,
                         public ::testing::WithParamInterface<InPlaceFaultCase> {};

// The call goes through "g" while "f" is the second name; both are compared afterwards, so a
// repair of the written name alone would not pass.
TEST_P(InPlaceFaultTest, LeavesTheOldContentUnderEveryName) {
  // The old content has 4017 bytes and the new one 9038. A write stopped after 5000 has
  // overwritten all of the old bytes and made the file longer, so recovery must write them back
  // and also cut the file.
  const std::string old_content = "the old content, " + std::string(4000, 'o');
  const std::string new_content = "the new content, longer than the old, " + std::string(9000, 'n');
  Put("f", old_content);
  ASSERT_EQ(::chmod(dir_.File("f").c_str(), 0640), 0);
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  struct stat before {};
  ::stat(dir_.File("f").c_str(), &before);

  const std::u16string target = Path("g");
  std::set<testing::FileOperation> steps;
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& file) {
        // Steps on files of other names, such as the copy of the old content, are let through.
        // insert reports true only the first time, so the later write that puts the old content
        // back is not made to fail again.
        if (file == target && steps.insert(operation).second)
          GetParam().arm(operation);
      });
  EXPECT_FALSE(ReplaceFileContentW(target.c_str(), new_content.data(),
                                   static_cast<DWORD>(new_content.size())));
  EXPECT_EQ(GetLastError(), GetParam().error);
  // Removed before the checks, since the observer refers to locals of this test.
  testing::SetFileOperationObserver(nullptr);

  EXPECT_EQ(Get("f"), old_content);
  EXPECT_EQ(Get("g"), old_content);
  struct stat after {};
  ::stat(dir_.File("g").c_str(), &after);
  // The same inode and a link count of 2 show that the content was restored inside the file, not
  // by putting a copy under one name.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "g"}));
}

using Step = testing::FileOperation;

INSTANTIATE_TEST_SUITE_P(
    Faults, InPlaceFaultTest,
    ::testing::Values(InPlaceFaultCase{"OpenRefused",
                                       [](Step step) {
                                         // Opening the existing file is reported as kCreate. The
                                         // observer runs before the step takes effect, so a fault
                                         // armed in it hits the very step being reported.
                                         if (step == Step::kCreate)
                                           testing::FailNextFileOperation(step,
                                                                          ERROR_ACCESS_DENIED);
                                       },
                                       ERROR_ACCESS_DENIED},
                      InPlaceFaultCase{"NoSpaceToReserve",
                                       [](Step step) {
                                         // The space is reserved before the first byte is written,
                                         // so at this point the old content has not been touched.
                                         if (step == Step::kReserve)
                                           testing::FailNextFileOperation(step, ERROR_DISK_FULL);
                                       },
                                       ERROR_DISK_FULL},
                      InPlaceFaultCase{"DiskFullBeforeTheFirstByte",
                                       [](Step step) {
                                         if (step == Step::kWrite)
                                           testing::FailNextFileOperation(step, ERROR_DISK_FULL);
                                       },
                                       ERROR_DISK_FULL},
                      // Space was reserved, but a copy-on-write file system still runs out midway.
                      InPlaceFaultCase{"DiskFullMidway",
                                       [](Step step) {
                                         // The first 5000 of the 9038 new bytes reach the file
                                         // before the error, so both names show a mix until the
                                         // old content is back.
                                         if (step == Step::kWrite)
                                           testing::FailNextWriteAfter(5000, ERROR_DISK_FULL);
                                       },
                                       ERROR_DISK_FULL},
                      InPlaceFaultCase{"NoReservationThenDiskFullMidway",
                                       [](Step step) {
                                         // ERROR_NOT_SUPPORTED from the reservation must not end
                                         // the write: the error expected is that of the later
                                         // write, which proves that the write was still tried.
                                         if (step == Step::kReserve)
                                           testing::FailNextFileOperation(step,
                                                                          ERROR_NOT_SUPPORTED);
                                         if (step == Step::kWrite)
                                           testing::FailNextWriteAfter(5000, ERROR_DISK_FULL);
                                       },
                                       ERROR_DISK_FULL},
                      InPlaceFaultCase{"FlushFails",
                                       [](Step step) {
                                         // The new content is complete in the file by then, but
                                         // without the flush it does not count as written and has
                                         // to be undone.
                                         if (step == Step::kFlush)
                                           testing::FailNextFileOperation(step, ERROR_WRITE_FAULT);
                                       },
                                       ERROR_WRITE_FAULT}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy of the old content is made before the file changes: no room for it fails the write
// with the file untouched.
TEST_F(FilesTest, NoRoomForTheOldContentsCopyLeavesTheFileUntouched) {
  Put("f", "the old content");
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& file) {
        // The copy's name contains ".old-", which singles out its write; it breaks off after 3 of
        // 15 bytes, before the file itself is changed.
        if (operation == testing::FileOperation::kWrite && file.find(u".old-") != file.npos)
          testing::FailNextWriteAfter(3, ERROR_DISK_FULL);
      });
  EXPECT_FALSE(Replace("g", "the new content"));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  testing::SetFileOperationObserver(nullptr);
  EXPECT_EQ(Get("f"), "the old content");
  // The half-written copy has been removed again.
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "g"}));
}

// When even writing the old content back fails (a failing disk), the name written gets the copy
// of the old content: the names no longer share one file, but none of them lost its content to
// a mix unless the disk destroyed it.
TEST_F(FilesTest, WhenTheOldContentCannotBeWrittenBackTheCopyTakesTheNamesPlace) {
  Put("f", "the old content");
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  int writes = 0;
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& file) {
        // Each write to "g" breaks off after 4 bytes: the first, of the new content, with
        // ERROR_DISK_FULL, and the second, which puts the old content back, with
        // ERROR_WRITE_FAULT. Different errors show which one the caller gets.
        if (operation == testing::FileOperation::kWrite && file == Path("g"))
          testing::FailNextWriteAfter(4, ++writes == 1 ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      });
  EXPECT_FALSE(Replace("g", "the new content"));
  // The caller learns why the replacement failed, not that the recovery met trouble as well.
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  testing::SetFileOperationObserver(nullptr);
  EXPECT_EQ(writes, 2) << "the new content, then the old one back";
  EXPECT_EQ(Get("g"), "the old content");
  // "g" is now the former copy, a file of its own. What "f" holds is not checked, since both
  // writes to that file broke off.
  EXPECT_FALSE(std::filesystem::equivalent(dir_.File("f"), dir_.File("g")));
  // The copy was moved to "g", so its temporary name is gone.
  EXPECT_EQ(Names(), (std::vector<std::string>{"f", "g"}));
}

// Readers that take the shared lock wait while the file changes: the writer holds it exclusively
// from before the first byte changes until the new content is on disk.
TEST_F(FilesTest, AWriteInPlaceHoldsTheFilesLockWhileTheFileChanges) {
  Put("f", "the old content");
  std::filesystem::create_hard_link(dir_.File("f"), dir_.File("g"));
  std::vector<testing::FileOperation> locked_at;
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& file) {
        if (file != Path("g"))
          return;
        // A lock taken with flock belongs to the open file, so a second open conflicts with the
        // writer's lock even inside one process.
        const int probe = ::open(dir_.File("g").c_str(), O_RDONLY | O_CLOEXEC);
        // LOCK_NB is essential: the writer waits for this observer to return, so a blocking
        // request would never end. A shared request fails only against an exclusive lock.
        if (::flock(probe, LOCK_SH | LOCK_NB) != 0)
          locked_at.push_back(operation);
        ::close(probe);
      });
  ASSERT_TRUE(Replace("g", "the new content"));
  testing::SetFileOperationObserver(nullptr);
  using Op = testing::FileOperation;
  // The opening is reported too but comes before the lock, so kCreate is not in the list.
  EXPECT_EQ(locked_at, (std::vector<Op>{Op::kReserve, Op::kWrite, Op::kFlush}));
  const int probe = ::open(dir_.File("g").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(::flock(probe, LOCK_SH | LOCK_NB), 0) << "and lets go of it when done";
  ::close(probe);
}

// Whatever step of a replacement fails, the file keeps its old content and no temporary file
// stays behind.
struct FaultCase {
  const char* name;
  // The step to fail. A file with one name is replaced through a temporary file and a rename, so
  // kMove appears here and kReserve does not.
  testing::FileOperation operation;
  DWORD error;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplacementFaultTest : public FilesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReplacementFaultTest, TheOldContentStaysWhole) {
  const FaultCase& c = GetParam();
  Put("f", "the old content");
  // Armed ahead of the call, without an observer: each of these steps happens once in such a
  // replacement, so the next one of its kind is the right one.
  testing::FailNextFileOperation(c.operation, c.error);
  EXPECT_FALSE(Replace("f", "the new content"));
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(Get("f"), "the old content");
  // With a refused rename the temporary file is already complete, and it must still be removed.
  EXPECT_EQ(Names(), std::vector<std::string>{"f"});
}

// One case for each of the four steps of a replacement, in the order in which they run.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReplacementFaultTest,
    ::testing::Values(
        FaultCase{"CreateRefused", testing::FileOperation::kCreate, ERROR_ACCESS_DENIED},
        FaultCase{"DiskFull", testing::FileOperation::kWrite, ERROR_DISK_FULL},
        FaultCase{"FlushFails", testing::FileOperation::kFlush, ERROR_WRITE_FAULT},
        FaultCase{"RenameRefused", testing::FileOperation::kMove, ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

// What a process killed at each step of a replacement leaves behind: the whole old content until
// the rename, the whole new content after it.
TEST_F(FilesTest, AReplacementKilledAtAnyStepLeavesOneWholeContent) {
  Put("f", "the old content");
  std::vector<testing::FileOperation> steps;
  testing::SetFileOperationObserver([&](testing::FileOperation operation, const std::u16string&) {
    steps.push_back(operation);
    // Get reads past the layer, so it sees what would be on hand if the process ended just before
    // this step. Even before the move the name must still show the old content.
    EXPECT_EQ(Get("f"), "the old content");
  });
  ASSERT_TRUE(Replace("f", "the new content"));
  testing::SetFileOperationObserver(nullptr);
  using Op = testing::FileOperation;
  // The flush has to come before the move; otherwise the new name could reach the disk ahead of
  // its content, and a crash would leave a broken file.
  EXPECT_EQ(steps, (std::vector<Op>{Op::kCreate, Op::kWrite, Op::kFlush, Op::kMove}));
  EXPECT_EQ(Get("f"), "the new content");
}

TEST_F(FilesTest, PermissionsAreCopiedOrAProgramsWhenThereIsNoTemplate) {
  using std::filesystem::perms;
  Put("old", "old program");
  Put("new", "new program");
  // Mode 0550, with no write bit at all, which a newly written file would hardly have by chance.
  const perms kOld = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec;
  std::filesystem::permissions(dir_.File("old"), kOld);

  ASSERT_TRUE(CopyFilePermissionsW(Path("old").c_str(), Path("new").c_str()));
  EXPECT_EQ(std::filesystem::status(dir_.File("new")).permissions(), kOld);

  // A missing template is no error: the file gets 0755, the usual mode of a program, in place of
  // the 0550 from the call before.
  ASSERT_TRUE(CopyFilePermissionsW(Path("missing").c_str(), Path("new").c_str()));
  EXPECT_EQ(std::filesystem::status(dir_.File("new")).permissions(),
            perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                perms::others_exec);

  // A missing target, unlike a missing template, is an error.
  EXPECT_FALSE(CopyFilePermissionsW(Path("old").c_str(), Path("missing").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A link or a FIFO put where the new program was is refused: the file the link names keeps its
// permissions, and nothing waits on the FIFO.
TEST_F(FilesTest, PermissionsAreGivenOnlyToTheRegularFileNamed) {
  using std::filesystem::perms;
  Put("victim", "someone's file");
  // Mode 0600 differs from the 0755 given without a template, so a change made through the link
  // would show.
  std::filesystem::permissions(dir_.File("victim"), perms::owner_read | perms::owner_write);
  std::filesystem::create_symlink(dir_.File("victim"), dir_.File("link"));
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0600), 0);

  // With no template the call would go straight to setting the default mode, so only the kind of
  // target can stop it.
  EXPECT_FALSE(CopyFilePermissionsW(nullptr, Path("link").c_str()));
  EXPECT_EQ(std::filesystem::status(dir_.File("victim")).permissions(),
            perms::owner_read | perms::owner_write);
  EXPECT_FALSE(CopyFilePermissionsW(nullptr, Path("fifo").c_str()));
  // The type and mode are read from the name itself, without opening the FIFO.
  EXPECT_EQ(std::filesystem::symlink_status(dir_.File("fifo")).permissions(),
            perms::owner_read | perms::owner_write);
}

TEST_F(FilesTest, TestsCanWatchEveryOperationAndFailTheNextOneOfAKind) {
  std::vector<std::pair<testing::FileOperation, std::u16string>> seen;
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& path) {
        seen.emplace_back(operation, path);
      });
  // Faults of different kinds can wait side by side: the one for kMove stays armed while the file
  // is created, written and flushed.
  testing::FailNextFileOperation(testing::FileOperation::kWrite, ERROR_DISK_FULL);
  testing::FailNextFileOperation(testing::FileOperation::kMove, ERROR_ACCESS_DENIED);

  HANDLE file = CreateFileW(Path("f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Nonzero, so the 0 after the failed write has to be set by the call.
  DWORD written = 7;
  EXPECT_FALSE(WriteFile(file, "abc", 3, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(written, 0u);
  EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr)) << "only the next call fails";
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);
  // Uses up the second fault, so the same move succeeds further down.
  EXPECT_FALSE(MoveFileExW(Path("f").c_str(), Path("g").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Get("f"), "abc") << "a failed call leaves the file alone";
  EXPECT_TRUE(MoveFileExW(Path("f").c_str(), Path("g").c_str(), MOVEFILE_REPLACE_EXISTING));

  using Op = testing::FileOperation;
  // Failed calls are reported like successful ones, which gives two writes and two moves. A move
  // is reported under its source path, and closing the file is not reported.
  const std::vector<std::pair<Op, std::u16string>> expected = {
      {Op::kCreate, Path("f")}, {Op::kWrite, Path("f")}, {Op::kWrite, Path("f")},
      {Op::kFlush, Path("f")},  {Op::kMove, Path("f")},  {Op::kMove, Path("f")}};
  EXPECT_EQ(seen, expected);

  detail::RunResetHooks();
  // Emptied after the reset, so an entry found below could come only from an observer that is
  // still installed.
  seen.clear();
  EXPECT_TRUE(DeleteFileW(Path("g").c_str()));
  EXPECT_TRUE(seen.empty()) << "the reset removes the observer";
}

}  // namespace
}  // namespace win
