/*
 * Drives the registry functions against a store file in a temporary folder of each test's own, and
 * checks what they return, what the file holds and what the event log records. A typical test
 * makes a key through the fixture, sets values, closes the handle and calls Restart, so that the
 * next open has only the file to go by. Other tests write or replace the file themselves before
 * the registry is used, to play an interrupted write, a damaged store or another program. Handles
 * belong to one run, so they are closed before Restart and opened anew after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/code_pages.h"
#include "tests/platform/registry/registry_fixture.h"

namespace win {
namespace {

// `data` is a byte buffer rather than text: it may hold NUL bytes, and its size is passed on as
// the size of the value.
struct TypeCase {
  const char* name;
  DWORD type;
  std::string data;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in a failure,
// instead of a dump of the struct's bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.name;
}

class RegistryTypeTest : public RegistryTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(RegistryTypeTest, ValueSurvivesARestartByteForByte) {
  const TypeCase& c = GetParam();
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Setup");
  // The size counts bytes and includes a text's NUL: the Sz case has six UTF-16 units and the NUL,
  // so 7 * 2 = 14 bytes.
  ASSERT_EQ(RegSetValueExW(key, u"Value", 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                           static_cast<DWORD>(c.data.size())),
            E(ERROR_SUCCESS));
  RegCloseKey(key);
  // With the memory cleared, the open below can succeed only from what was saved in the file.
  Restart();

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Setup", 0, KEY_READ, &key),
            E(ERROR_SUCCESS));
  // 99 is the type of no case, so a query that leaves `type` alone is noticed. Starting from 0
  // would hide that for REG_NONE, which is 0.
  DWORD type = 99, size = 0;
  // Without a data buffer the query gives just the type and the size; the second query then gets a
  // buffer of exactly that size.
  ASSERT_EQ(RegQueryValueExW(key, u"Value", nullptr, &type, nullptr, &size), E(ERROR_SUCCESS));
  EXPECT_EQ(type, c.type);
  ASSERT_EQ(size, c.data.size());
  std::string data(size, '\0');
  ASSERT_EQ(
      RegQueryValueExW(key, u"Value", nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size),
      E(ERROR_SUCCESS));
  EXPECT_EQ(data, c.data);
  RegCloseKey(key);
}

// The lengths given with the Dword and Binary data are needed because a std::string made from a
// plain literal ends at its first NUL: Binary would be empty instead of 6 bytes. Its newline,
// percent sign and blank also have a meaning in the store's own text, so they show that data
// cannot break a line there.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistryTypeTest,
    ::testing::Values(TypeCase{"Sz", REG_SZ, Bytes(u"Text \u4e2d")},
                      // Kept as written: no expansion of %VARIABLES%.
                      TypeCase{"ExpandSz", REG_EXPAND_SZ, Bytes(u"%TEMP%\\x")},
                      TypeCase{"Dword", REG_DWORD, std::string("\x02\x01\x00\x00", 4)},
                      TypeCase{"Binary", REG_BINARY, std::string("\x00\xff\n% \\", 6)},
                      TypeCase{"NoneEmpty", REG_NONE, std::string()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, NamesMatchWithoutLetterCaseAndKeepTheirFirstSpelling) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Setup");
  const std::string one = Bytes(u"1"), two = Bytes(u"2");
  RegSetValueExW(key, u"Style", 0, REG_SZ, reinterpret_cast<const BYTE*>(one.data()), 4);
  // Differs from the first name in letter case alone, so it must replace that value's data without
  // adding a second value or changing the spelling. The size 4 is one digit and the NUL, two bytes
  // each.
  RegSetValueExW(key, u"sTYLE", 0, REG_SZ, reinterpret_cast<const BYTE*>(two.data()), 4);
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\lingvaro\\SETUP", 0, KEY_READ, &key),
            E(ERROR_SUCCESS));
  char16_t name[16];
  // Name sizes count characters, data sizes count bytes: 16 is the whole of `name`, while
  // sizeof(data) is 8. On return name_size leaves out the NUL, hence 5 for "Style".
  DWORD name_size = 16, type = 0;
  char16_t data[4];
  DWORD size = sizeof(data);
  ASSERT_EQ(
      RegEnumValueW(key, 0, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
      E(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), u"Style");
  EXPECT_EQ(name_size, 5u);
  EXPECT_EQ(std::u16string(data), u"2");
  // The call before wrote 5 here, so the capacity has to be set again. That index 1 has nothing
  // proves that both writes went to one value.
  name_size = 16;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_NO_MORE_ITEMS));
  RegCloseKey(key);

  // Listing the parent shows the key's stored spelling, which must be the one it was created with,
  // not the one used to open it above.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software", 0, KEY_READ, &key), E(ERROR_SUCCESS));
  name_size = 16;
  ASSERT_EQ(RegEnumKeyExW(key, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(name), u"Lingvaro");
  RegCloseKey(key);
}

// Names that UTF-8 cannot hold as they are, and texts that look like their escapes.
const std::u16string kUnusualNames[] = {
    u"\xD800",  // a lone high surrogate
    u"a\xDC00"
    u"b",                   // a lone low surrogate between letters
    u"\xDBFF\xDBFF\xDC00",  // a lone high surrogate before a pair
    u"end\xD83D",           // a high surrogate at the end
    u"%uD800 %41 %",        // escapes as plain text
    u"\U0001F600",          // a pair, whole
};

TEST_F(RegistryTest, EveryNameComesBackExactlyAfterARestart) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro\\\xD800Odd");
  DWORD number = 0;
  // Each name gets its position, counted from 1, as its data, so two names that were merged into
  // one would show up as a wrong number.
  for (const auto& name : kUnusualNames) {
    ++number;
    ASSERT_EQ(
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
        E(ERROR_SUCCESS));
  }
  RegCloseKey(key);
  Restart();

  // The handle needs more than KEY_READ because the values are deleted through it at the end.
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro\\\xD800Odd", 0, KEY_ALL_ACCESS, &key),
      E(ERROR_SUCCESS));
  DWORD expected = 0;
  for (const auto& name : kUnusualNames) {
    ++expected;
    DWORD value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                               &size),
              E(ERROR_SUCCESS));
    EXPECT_EQ(value, expected);  // two lone surrogates are two names, not one U+FFFD
    char16_t listed[32];
    DWORD listed_size = 32;
    // Values are expected in the order they were first set, even after the restart: the fourth
    // name holds 4 and is listed at index 3.
    ASSERT_EQ(
        RegEnumValueW(key, expected - 1, listed, &listed_size, nullptr, nullptr, nullptr, nullptr),
        E(ERROR_SUCCESS));
    // Built from the returned length, not up to a NUL, so that a wrong length fails too.
    EXPECT_EQ(std::u16string(listed, listed_size), name);
  }
  // Deleting waits until every name has been listed, since removing a value earlier would shift
  // the indexes used above.
  for (const auto& name : kUnusualNames)
    EXPECT_EQ(RegDeleteValueW(key, name.c_str()), E(ERROR_SUCCESS));
  RegCloseKey(key);
  // An empty log shows that the file with these names was read back as a good store and not set
  // aside as damaged.
  EXPECT_TRUE(testing::RecordedEventLog().empty());
}

TEST_F(RegistryTest, SmallBufferGivesMoreDataAndTheSizeNeeded) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
  const std::string text = Bytes(u"abcd");
  // Four letters and the NUL make five UTF-16 units, so 10 bytes.
  RegSetValueExW(key, u"T", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()), 10);
  BYTE small[4];
  DWORD size = sizeof(small);
  EXPECT_EQ(RegQueryValueExW(key, u"T", nullptr, nullptr, small, &size), E(ERROR_MORE_DATA));
  // On ERROR_MORE_DATA the size is overwritten with the bytes needed, 10 instead of the 4 offered,
  // so a caller can retry with a larger buffer.
  EXPECT_EQ(size, 10u);
  // Two characters are just enough for "T" and its NUL; "Longer" below would need seven.
  char16_t name[2];
  DWORD name_size = 2;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_SUCCESS));
  RegSetValueExW(key, u"Longer", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()), 10);
  // Set again because the successful call replaced the capacity with the length of the name it
  // returned.
  name_size = 2;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            E(ERROR_MORE_DATA));
  RegCloseKey(key);
}

TEST_F(RegistryTest, AccessRightsOfTheHandleAreHonoured) {
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Lingvaro"));
  const DWORD value = 7;
  struct Case {
    REGSAM access;
    LSTATUS set;
    LSTATUS query;
    LSTATUS create_sub_key;
  };
  // In this order: the first case writes the value the others read.
  const Case cases[] = {
      {0x2003F, E(ERROR_SUCCESS), E(ERROR_SUCCESS), E(ERROR_SUCCESS)},
      {KEY_READ, E(ERROR_ACCESS_DENIED), E(ERROR_SUCCESS), E(ERROR_ACCESS_DENIED)},
      {KEY_SET_VALUE, E(ERROR_SUCCESS), E(ERROR_ACCESS_DENIED), E(ERROR_ACCESS_DENIED)},
  };
  // Each case opens the same key with other rights and tries a write, a read and the making of a
  // sub key through that handle. The rights belong to the handle, so they must decide the results
  // although the key stays the same.
  for (const Case& c : cases) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, c.access, &key),
              E(ERROR_SUCCESS));
    EXPECT_EQ(RegSetValueExW(key, u"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              c.set)
        << c.access;
    DWORD size = 4, read = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"N", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
              c.query)
        << c.access;
    // Stays null when the creation is refused, which tells the code below whether there is a
    // handle to close.
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              c.create_sub_key)
        << c.access;
    if (sub) {
      RegCloseKey(sub);
    }
    // Removes the sub key through the root, whatever rights `key` has, so that the next case tries
    // to make a new key rather than open one already there. The result is not checked because
    // there is nothing to delete after a refused creation.
    RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Sub");
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, ReadOnlyRootRefusesWritesButServesReads) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Lingvaro");
  const DWORD value = 1;
  RegSetValueExW(key, u"Kept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  RegCloseKey(key);
  // Comes after the key and value are made, as the root refuses such changes from here on.
  testing::SetRegistryRootWritable(HKEY_LOCAL_MACHINE, false);

  EXPECT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\Other", &key), E(ERROR_ACCESS_DENIED));
  // Creating a key that exists only opens it, so it succeeds under a root that refuses new keys.
  // The refusals below then come from the write and the delete themselves.
  ASSERT_EQ(RegCreateKeyW(HKEY_LOCAL_MACHINE, u"Software\\Lingvaro", &key), E(ERROR_SUCCESS));
  EXPECT_EQ(RegSetValueExW(key, u"New", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            E(ERROR_ACCESS_DENIED));
  EXPECT_EQ(RegDeleteValueW(key, u"Kept"), E(ERROR_ACCESS_DENIED));
  // With all outputs null the query only asks whether the value exists, and so also proves that
  // the refused delete removed nothing.
  EXPECT_EQ(RegQueryValueExW(key, u"Kept", nullptr, nullptr, nullptr, nullptr), E(ERROR_SUCCESS));
  RegCloseKey(key);
}

TEST_F(RegistryTest, MissingKeysValuesAndBadHandles) {
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &key),
            E(ERROR_FILE_NOT_FOUND));
  key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Leaf");
  EXPECT_EQ(RegQueryValueExW(key, u"none", nullptr, nullptr, nullptr, nullptr),
            E(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegDeleteValueW(key, u"none"), E(ERROR_FILE_NOT_FOUND));

  // A key deleted through another handle.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro"), E(ERROR_ACCESS_DENIED));
  // The parent was refused because it still has this sub key; the leaf has none and goes, although
  // `key` is still open on it.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro\\Leaf"), E(ERROR_SUCCESS));
  EXPECT_EQ(RegQueryValueExW(key, u"none", nullptr, nullptr, nullptr, nullptr),
            E(ERROR_KEY_DELETED));
  // A handle to a deleted key still has to be closed, and closing works. Only the second close
  // finds the handle invalid.
  EXPECT_EQ(RegCloseKey(key), E(ERROR_SUCCESS));
  EXPECT_EQ(RegCloseKey(key), E(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, nullptr),
            E(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x1234), u"x", 0, KEY_READ, &key),
            E(ERROR_INVALID_HANDLE));
}

TEST_F(RegistryTest, AnsiFormsConvertTextThroughTheAnsiCodePage) {
  testing::SetAnsiCodePage(936);
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Lingvaro", &key), E(ERROR_SUCCESS));
  const char gbk[] = "\xD6\xD0\xCE\xC4";  // 中文 with its NUL
  // 5 bytes: two characters of two bytes each in code page 936, and the NUL.
  ASSERT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(gbk), 5),
            E(ERROR_SUCCESS));
  char16_t wide[8];
  DWORD size = sizeof(wide);
  ASSERT_EQ(RegQueryValueExW(key, u"name", nullptr, nullptr, reinterpret_cast<BYTE*>(wide), &size),
            E(ERROR_SUCCESS));
  // The same text read in the wide form: two UTF-16 units and the NUL, 6 bytes.
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::u16string(wide), u"\u4e2d\u6587");
  char ansi[8];
  size = sizeof(ansi);
  ASSERT_EQ(RegQueryValueExA(key, "NAME", nullptr, nullptr, reinterpret_cast<BYTE*>(ansi), &size),
            E(ERROR_SUCCESS));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::string(ansi), gbk);

  testing::SetAnsiCodePage(1252);
  // The last query left 5 here; the full capacity is offered again.
  size = sizeof(ansi);
  ASSERT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(ansi), &size),
            E(ERROR_SUCCESS));
  // The conversion uses the code page set at the time of the read. Code page 1252 has neither
  // character, so each becomes one question mark.
  EXPECT_EQ(std::string(ansi), "??");
  EXPECT_EQ(RegDeleteValueA(key, "NAME"), E(ERROR_SUCCESS));
  RegCloseKey(key);
}

// The next run reads the store as it was and removes the leftover; files of other names stay.
TEST_F(StoreFileTest, LeftoverTemporaryFileOfAnInterruptedWriteIsIgnoredAndRemoved) {
  WriteN(1);
  const std::string before = FileContent(StoreFile());
  // A write that stopped halfway: its temporary file holds a part of the next store.
  std::ofstream(StoreFile() + ".tmp-a1b2c3") << before.substr(0, before.size() / 2);
  // Has the same ending as the leftover but not the store's name in front, so a cleanup that
  // looked at the ending alone would wrongly delete it.
  std::ofstream(dir_.File("lingvaro/notes.tmp-a1b2c3")) << "not the store's";
  Restart();

  // The folder is listed only after this read, because the leftover is removed when the next run
  // reads the store.
  EXPECT_EQ(ReadN(), 1u);
  EXPECT_TRUE(testing::RecordedEventLog().empty());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("lingvaro")))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"notes.tmp-a1b2c3", "user.registry"}));
}

// A store file that is a link to a file not made yet (a settings folder kept elsewhere): the
// first write creates that file, and the link stays.
TEST_F(StoreFileTest, AStoreLinkedToAFileNotMadeYetCreatesIt) {
  std::filesystem::create_directories(dir_.File("lingvaro"));
  std::filesystem::create_directories(dir_.File("kept"));
  // A relative target is resolved from the folder holding the link, so `..` leads from lingvaro up
  // to the temporary folder and on to kept.
  std::filesystem::create_symlink("../kept/user.registry", StoreFile());
  WriteN(1);
  // A new file renamed over the link itself would turn it into a regular file and leave the folder
  // kept empty; the write has to go to where the link points.
  EXPECT_TRUE(std::filesystem::is_symlink(StoreFile()));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.File("kept/user.registry")));
  Restart();

  EXPECT_EQ(ReadN(), 1u);
}

struct CorruptCase {
  const char* name;
  std::string content;
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
  *os << c.name;
}

class CorruptStoreTest : public RegistryTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
  std::filesystem::create_directories(dir_.File("lingvaro"));
  std::ofstream(StoreFile(), std::ios::binary) << GetParam().content;

  HKEY key;
  // The first use of the store finds the damage. The caller sees an ordinary missing key, as in an
  // empty store, and not an error about the file.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, KEY_READ, &key),
            E(ERROR_FILE_NOT_FOUND));
  // Making the key writes a new store under the usual name, which the open after the restart
  // depends on.
  key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
  RegCloseKey(key);

  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("lingvaro"))) {
    if (entry.path().filename().string().starts_with("user.registry.corrupt-")) {
      ++aside;
      // The file set aside must hold the damaged bytes unchanged, so that nothing in it is lost.
      EXPECT_EQ(FileContent(entry.path().string()), GetParam().content);
    }
  }
  EXPECT_EQ(aside, 1);
  auto log = testing::RecordedEventLog();
  // One entry, although the registry was used twice: the damage is reported when found and not
  // again by the creation.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, 2);  // a warning
  EXPECT_NE(log[0].text.find(u"moved"), std::u16string::npos);
  Restart();
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, KEY_READ, &key),
            E(ERROR_SUCCESS));
  RegCloseKey(key);
}

// Each content breaks one rule of the format. CutShort has no closing "end" line, BadHex has an x
// among the digits, %u0041 names a plain letter where only a surrogate may stand, and %uD8 has two
// of its four digits. RawNulInAValueName needs its length, 20 + 6 + 15 + 4 = 45 bytes for its four
// lines, or the string would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Stores, CorruptStoreTest,
    ::testing::Values(
        CorruptCase{"Garbage", "\x01\x02 not a store"},
        CorruptCase{"CutShort", "lingvaro-registry 1\nkey =\nkey =Software\n"},
        CorruptCase{"BadHex", "lingvaro-registry 1\nkey =\nvalue =N 4 0x\nend\n"},
        // Names no program can pass, which could be listed but never read.
        CorruptCase{"EscapedNulInAValueName",
                    "lingvaro-registry 1\nkey =\nvalue =a%00b 4 -\nend\n"},
        CorruptCase{"RawNulInAValueName",
                    std::string("lingvaro-registry 1\nkey =\nvalue =a\0b 4 -\nend\n", 45)},
        CorruptCase{"NulInAKeyName", "lingvaro-registry 1\nkey =Soft%00ware\nend\n"},
        CorruptCase{"NotUtf8", "lingvaro-registry 1\nkey =\nvalue =%ff 4 -\nend\n"},
        CorruptCase{"EscapedLetterAsSurrogate",
                    "lingvaro-registry 1\nkey =\nvalue =%u0041 4 -\nend\n"},
        CorruptCase{"CutEscape", "lingvaro-registry 1\nkey =\nvalue =%uD8 4 -\nend\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, StoreThatCannotBeReadIsNeverWrittenOver) {
  // A folder where the store file should be: it exists, but cannot be read as a store.
  std::filesystem::create_directories(StoreFile());
  HKEY key;
  // A store that exists but cannot be read must fail the call. Taking it for a missing one would
  // start an empty store in its place.
  EXPECT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro", &key), E(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(std::filesystem::is_directory(StoreFile()));
  // Nothing is logged because nothing was set aside, unlike with a file whose content is damaged.
  EXPECT_TRUE(testing::RecordedEventLog().empty());
}

TEST_F(RegistryTest, AnotherProcessesWriteIsSeen) {
  // Puts the store on disk and in this program's memory. There is no Restart afterwards, so the
  // key added below is found only if the change of the file is noticed.
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
  RegCloseKey(key);
  // What another instance of the program leaves behind: a complete store with one more key.
  std::string store = FileContent(StoreFile());
  // The new key goes in front of the last "end" line, whose 4 characters are replaced and written
  // again after it; a store without that closing line would count as cut short.
  store.replace(store.rfind("end\n"), 4, "key =Software\\Other\nend\n");
  std::ofstream(StoreFile() + ".new", std::ios::binary) << store;
  // Renaming a finished file within the folder swaps the store in one step, so a reader meets the
  // old store or the new one, never a part.
  std::filesystem::rename(StoreFile() + ".new", StoreFile());
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, KEY_READ, &key),
            E(ERROR_SUCCESS));
  RegCloseKey(key);
}

}  // namespace
}  // namespace win
