// Values of the Run keys <-> XDG autostart entries.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/atomic_file.h"
#include "platform/registry/command_line.h"
#include "platform/registry/run_key_autostart.h"
#include "platform/system/code_pages.h"
#include "tests/platform/registry/registry_fixture.h"

namespace win {
namespace {

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class RunKeyTest : public RegistryTest {
 protected:
  // The name must come in the form the file carries: upper case, with bytes that need it escaped
  // as %XX. EntryFile("NUMBER", false) gives autostart/lingvaro-run-user-NUMBER.desktop in the
  // test's folder.
  std::string EntryFile(const std::string& folded_name, bool machine = true) const {
    return dir_.File(std::string("autostart/lingvaro-run-") + (machine ? "machine-" : "user-") +
                     folded_name + ".desktop");
  }
  static std::string ExecLine(const std::string& content) {
    // The match starts at the newline before the key and is 6 characters long, so the value starts
    // at at + 6, and the search for its end starts at at + 1 to step over that newline. In
    // "\nExec=/a b\n" the match is at 0 and the end at 10, which leaves 10 - 0 - 6 = 4 characters.
    // The content must hold an Exec line.
    auto at = content.find("\nExec=");
    return content.substr(at + 6, content.find('\n', at + 1) - at - 6);
  }
  // The program writes its start command as ANSI text with its NUL, the program path unquoted.
  void SetAutoRun(const std::string& command) {
    HKEY key;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kRunKey, &key), E(ERROR_SUCCESS));
    EXPECT_EQ(RegSetValueExA(key, "Quorvel-LVBOX", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(command.c_str()),
                             static_cast<DWORD>(command.size() + 1)),
              E(ERROR_SUCCESS));
    RegCloseKey(key);
  }
  // Reads it back as the program does: open with &H2003F, a 1024-byte buffer.
  std::optional<std::string> GetAutoRun() {
    HKEY key;
    // A key that does not open and a value that cannot be read both come back as nullopt, so
    // callers see just "no value".
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, 0x2003F, &key) != E(ERROR_SUCCESS)) {
      return std::nullopt;
    }
    char buffer[1024];
    // The size goes in as the room in the buffer, in bytes.
    DWORD size = sizeof(buffer), type = 0;
    LSTATUS status = RegQueryValueExA(key, "Quorvel-LVBOX", nullptr, &type,
                                      reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != E(ERROR_SUCCESS))
      return std::nullopt;
    EXPECT_EQ(type, REG_SZ);
    // The text ends at the first NUL, so this relies on the terminator that SetAutoRun stores and
    // returns the command without it.
    return std::string(buffer);
  }
};

TEST_F(RunKeyTest, ValueWithBlanksInThePathBecomesAnAutostartEntryAndReadsBackExactly) {
  // The blank in "Program Files" belongs to the path, while the one before "mini" parts program
  // and argument. The command has no quotes to tell them apart, and the program file is put there
  // so that the longer path names something real.
  std::filesystem::create_directories(dir_.File("Program Files/Lingvaro"));
  const std::string program = dir_.File("Program Files/Lingvaro/lingvaro");
  std::ofstream(program) << "#!/bin/sh\n";
  const std::string command = program + " mini";

  SetAutoRun(command);
  EXPECT_EQ(GetAutoRun(), command);

  const std::string content = FileContent(EntryFile("QUORVEL-LVBOX"));
  ASSERT_FALSE(content.empty());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(content.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(content.find("\nType=Application\n"), std::string::npos);
  EXPECT_EQ(ExecLine(content), "\"" + program + "\" mini");
  // The quotes must also be undone on the way back: two arguments, with the blank still inside the
  // first.
  EXPECT_EQ(detail::ParseDesktopExecField(ExecLine(content)),
            (std::vector<std::string>{program, "mini"}));
  EXPECT_EQ(content.find("Hidden=true"), std::string::npos);

  // Not kept in the store: the entry is the value.
  Restart();
  EXPECT_EQ(GetAutoRun(), command);
}

TEST_F(RunKeyTest, DeletingTheValueRemovesTheEntryAndARemovedEntryRemovesTheValue) {
  SetAutoRun("/opt/lingvaro/lingvaro mini");
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kRunKey, &key), E(ERROR_SUCCESS));
  // Value names ignore case: the lower-case name removes what was stored as "Quorvel-LVBOX", whose
  // entry file is named in upper case.
  EXPECT_EQ(RegDeleteValueA(key, "quorvel-lvbox"), E(ERROR_SUCCESS));
  EXPECT_FALSE(std::filesystem::exists(EntryFile("QUORVEL-LVBOX")));
  // The second delete, now in the original spelling, finds nothing left.
  EXPECT_EQ(RegDeleteValueA(key, "Quorvel-LVBOX"), E(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
  EXPECT_EQ(GetAutoRun(), std::nullopt);

  SetAutoRun("/opt/lingvaro/lingvaro mini");
  std::filesystem::remove(EntryFile("QUORVEL-LVBOX"));  // switched off in the desktop's settings
  // There is no Restart between removing the file and this read, so the answer has to come from
  // the folder as it is now, not from a remembered value.
  EXPECT_EQ(GetAutoRun(), std::nullopt);
}

TEST_F(RunKeyTest, RootsHaveSeparateEntriesAndNonTextValuesAreHidden) {
  HKEY user;
  // The key path is all lower case here and still has to reach the Run key, which the entry file
  // checked below proves.
  ASSERT_EQ(
      RegCreateKeyW(HKEY_CURRENT_USER, u"software\\microsoft\\windows\\currentversion\\run", &user),
      E(ERROR_SUCCESS));
  // 258 is 0x0102, so two of its bytes are set: keeping only the low byte would read back as 2,
  // and swapped bytes would show as well.
  const DWORD number = 258;
  ASSERT_EQ(
      RegSetValueExW(user, u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
      E(ERROR_SUCCESS));
  const std::string content = FileContent(EntryFile("NUMBER", false));
  // A number is no command to start, so the entry that carries it is marked hidden from the
  // desktop.
  EXPECT_NE(content.find("\nHidden=true\n"), std::string::npos);
  DWORD read = 0, size = 4, type = 0;
  // The lookup uses another case than the stored name, while the enumeration below must still give
  // the name as it was first written.
  EXPECT_EQ(
      RegQueryValueExW(user, u"NUMBER", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
      E(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, 258u);
  char16_t name[16];
  DWORD name_size = 16;
  EXPECT_EQ(RegEnumValueW(user, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), u"Number");
  RegCloseKey(user);
  EXPECT_EQ(GetAutoRun(), std::nullopt);  // the machine root has no such value
}

TEST_F(RunKeyTest, NamesWithLoneSurrogatesAreSeparateEntriesThatReadBackExactly) {
  // Lone surrogates have no UTF-8 form. A plain conversion would turn the first two names into
  // U+FFFD, the same as the third, and three values would share one file.
  const std::u16string names[] = {u"Start\xD800", u"Start\xD801", u"Start\xFFFD"};
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kRunKey, &key), E(ERROR_SUCCESS));
  for (const auto& name : names) {
    const std::string command = Bytes(u"/opt/lingvaro/lingvaro mini");
    ASSERT_EQ(
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.data()),
                       static_cast<DWORD>(command.size())),
        E(ERROR_SUCCESS));
  }
  RegCloseKey(key);
  // After the restart the names can come only from the entry files.
  Restart();

  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_ALL_ACCESS, &key), E(ERROR_SUCCESS));
  std::vector<std::u16string> listed;
  // The whole list is gathered before anything is deleted, because a delete during the loop would
  // shift the indexes that follow.
  for (DWORD index = 0;; ++index) {
    char16_t name[32];
    // The call replaces the size with the length of the name it wrote, so it is set to the full
    // room again for each index.
    DWORD size = 32;
    if (RegEnumValueW(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        E(ERROR_SUCCESS))
      break;
    listed.emplace_back(name, size);
  }
  EXPECT_EQ(listed.size(), 3u);
  for (const auto& name : names) {
    // The order of the listing is not part of what is tested, so each name is searched for.
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
    // With no buffers the query only asks whether the value exists under exactly this name.
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr),
              E(ERROR_SUCCESS));
    EXPECT_EQ(RegDeleteValueW(key, name.c_str()), E(ERROR_SUCCESS));
  }
  RegCloseKey(key);
  // An empty folder shows that each delete found its own file and that the writes left nothing
  // behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.File("autostart")));
}

TEST_F(RunKeyTest, DamagedEntriesAreNotListed) {
  SetAutoRun("/opt/lingvaro/lingvaro mini");
  const std::string good = FileContent(EntryFile("QUORVEL-LVBOX"));
  // Puts another escaped name into a copy of the good entry. The key with its "=" is 21 characters
  // long, so at is where the name starts, and the text up to the line's end is replaced. All other
  // lines stay valid, which leaves the name as the only damage.
  auto with_name = [&](const std::string& escaped) {
    std::string content = good;
    const auto at = content.find("X-Lingvaro-Run-Value=") + 21;
    content.replace(at, content.find('\n', at) - at, escaped);
    return content;
  };
  // A NUL in the name, a name that is not UTF-8, and an entry under another value's file name:
  // each could be listed but never read or deleted.
  std::ofstream(EntryFile("A%00B"), std::ios::binary) << with_name("A%00B");
  std::ofstream(EntryFile("%FF"), std::ios::binary) << with_name("%ff");
  std::ofstream(EntryFile("COPY"), std::ios::binary) << good;
  // An entry larger than any the programs write is not read at all.
  std::ofstream(EntryFile("HUGE"), std::ios::binary) << with_name("Huge");
  // The file grows by zero bytes to one byte past the limit. Its name, "Huge", does match the file
  // name, so the size alone is the reason to leave it out.
  std::filesystem::resize_file(EntryFile("HUGE"), detail::kLargestPrivateFile + 1);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key), E(ERROR_SUCCESS));
  char16_t name[32];
  DWORD size = 32;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), u"Quorvel-LVBOX");
  // The first call left 13 here, the length of "Quorvel-LVBOX", so the room is set again.
  size = 32;
  // Index 1 is already past the end, so none of the four files added above counts as a value.
  EXPECT_EQ(RegEnumValueW(key, 1, name, &size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_NO_MORE_ITEMS));
  RegCloseKey(key);
}

// The autostart folder is shared: reading a root's values removes the leftovers of writes of
// that root's entries, and nothing of the other root's or of other programs.
TEST_F(RunKeyTest, ReadingTheValuesRemovesLeftoversOfTheirWritesOnly) {
  SetAutoRun("/opt/lingvaro/lingvaro mini");
  // Each of these misses the pattern in one way: the other root's entry, another program's file,
  // and a suffix of five characters instead of six.
  const std::vector<std::string> others = {"lingvaro-run-user-X.desktop.tmp-AbC123",
                                           "other-program.desktop.tmp-AbC123",
                                           "lingvaro-run-machine-Y.desktop.tmp-AbC12"};
  for (const std::string& name : others)
    std::ofstream(dir_.File("autostart/" + name)) << "[Desktop Entry]\n";
  // This one fits the pattern: a machine entry with a six-character suffix, cut off in the middle
  // of its first line.
  std::ofstream(EntryFile("QUORVEL-LVBOX") + ".tmp-AbC123") << "[Desktop";
  Restart();

  // The read itself does the clearing, so it has to come before the folder is listed.
  EXPECT_EQ(GetAutoRun(), "/opt/lingvaro/lingvaro mini");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("autostart")))
    names.push_back(entry.path().filename().string());
  std::vector<std::string> expected = others;
  expected.push_back("lingvaro-run-machine-QUORVEL-LVBOX.desktop");
  // A directory is listed in no fixed order, so both lists are sorted before they are compared.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(RunEntryTest, AValueReadsBackFromItsEntry) {
  // The edge cases of the format: a lone surrogate beside "%" and a backslash, an empty name, data
  // with NUL bytes (hence the explicit length of 4), and data of no length at all.
  const detail::RegistryValue values[] = {
      {u"Plain", REG_SZ, Bytes(u"/usr/bin/x --flag")},
      {u"Lone \xDBFF and %u and \\", REG_SZ, Bytes(u"/a b/c")},
      {u"", REG_DWORD, std::string("\x01\x00\x00\x00", 4)},
      {u"Empty", REG_BINARY, std::string()},
  };
  for (const auto& value : values) {
    const auto back =
        detail::ParseRunEntry(detail::RunEntryContent(detail::RegistryRoot::kCurrentUser, value));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, value.name);
    EXPECT_EQ(back->type, value.type);
    EXPECT_EQ(back->data, value.data);
  }
  // A name without type and data is not enough to make a value.
  EXPECT_FALSE(detail::ParseRunEntry("[Desktop Entry]\nX-Lingvaro-Run-Value=a\n").has_value());
}

TEST_F(RunKeyTest, RunKeyExistsWithoutBeingCreatedAndCannotBeDeleted) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ, &key), E(ERROR_SUCCESS));
  RegCloseKey(key);
  // The key is there without any entry and refuses deletion, so programs can open it without
  // creating it first.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
            E(ERROR_ACCESS_DENIED));
}

// An autostart folder that other users may change (one made in a shared place) is left alone: its
// entries are not taken for the user's, and a link put there in place of an entry does not send
// the write into the file it names. Standard error names the folder once.
TEST_F(RunKeyTest, AnAutostartFolderOthersMayChangeIsLeftAlone) {
  const std::string command = "/opt/lingvaro/lingvaro mini";
  SetAutoRun(command);
  const std::string folder = dir_.File("autostart");
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  std::ofstream(dir_.File("profile")) << "the user's own";
  std::filesystem::create_symlink(dir_.File("profile"), EntryFile("QUORVEL-LVBOX", false));
  // The entry is copied while the folder already has its open mode, to show later that nothing
  // touched it.
  const std::string entry = FileContent(EntryFile("QUORVEL-LVBOX"));
  Restart();

  ::testing::internal::CaptureStderr();
  // The machine entry is still there with its good content; the folder's mode alone makes the
  // value disappear. The capture starts before this read because the folder is named only once.
  EXPECT_EQ(GetAutoRun(), std::nullopt);
  HKEY key;
  // The key still opens, and only the changes to its values are refused.
  ASSERT_EQ(
      RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\CurrentVersion\\Run", &key),
      E(ERROR_SUCCESS));
  EXPECT_EQ(RegSetValueExA(key, "Quorvel-LVBOX", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>(command.size() + 1)),
            E(ERROR_ACCESS_DENIED));
  EXPECT_EQ(RegDeleteValueA(key, "Quorvel-LVBOX"), E(ERROR_ACCESS_DENIED));
  RegCloseKey(key);
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(FileContent(dir_.File("profile")), "the user's own");
  EXPECT_TRUE(std::filesystem::is_symlink(EntryFile("QUORVEL-LVBOX", false)));
  EXPECT_EQ(FileContent(EntryFile("QUORVEL-LVBOX")), entry);
  // A read, a write and a delete have all met the folder by now, under both roots, and together
  // they give one message.
  EXPECT_EQ(TimesNamed(said, folder), 1u) << said;
}

}  // namespace
}  // namespace win
