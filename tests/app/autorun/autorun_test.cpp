// Start at logon: the menu item, the stored entry as the desktop's autostart file, the next
// start's tick, and the registry values read as text.
#include "app/autorun/autorun.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/app.h"
#include "framework/utf8.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_testing.h"
#include "platform/system/last_error.h"
#include "tests/app/main_window/main_window_test.h"

namespace app::testing {
namespace {

// Each test gets a config home inside its own temporary folder, so the autostart files can be read
// back from there.
class AutoRunTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    win::testing::SetConfigHome(temp_base_.File("config"));
  }
  // Reads the tick from the same menu item, menuS0, that the tests choose to switch the setting.
  bool Ticked() { return form_->cmdBar().Buttons()->Item(std::u16string(u"menuS0"))->Checked(); }
  // Writes through the registry functions rather than the program, so a test can plant a value of
  // any type before the program starts. `size` counts bytes. The ASSERT needs a void function and
  // leaves only this helper when it fails.
  static void StoreValue(win::DWORD type, const void* data, win::DWORD size) {
    win::HKEY key = nullptr;
    ASSERT_EQ(
        win::RegCreateKeyW(win::HKEY_LOCAL_MACHINE, std::u16string(kRunKeyPath).c_str(), &key),
        win::ERROR_SUCCESS);
    win::RegSetValueExW(key, std::u16string(kAutoRunValue).c_str(), 0, type,
                        static_cast<const win::BYTE*>(data), size);
    win::RegCloseKey(key);
  }
  // The size covers the terminating NUL: a text of 3 characters is stored as 8 bytes.
  static void StoreText(const std::u16string& text) {
    StoreValue(win::REG_SZ, text.c_str(),
               static_cast<win::DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  static std::u16string Stored() {
    return GetRegValue(win::HKEY_LOCAL_MACHINE, kRunKeyPath, kAutoRunValue, u"<none>");
  }
  // The desktop entries in the autostart folder, with their content.
  std::vector<std::string> AutostartEntries() {
    std::vector<std::string> entries;
    const std::filesystem::path folder = temp_base_.path() / "config" / "autostart";
    // Iterating over a missing folder would throw, so a folder that was never made counts as no
    // entries.
    if (!std::filesystem::exists(folder))
      return entries;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(file.path());
      entries.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return entries;
  }
};

// Needs no started program. The quotes keep a path with spaces together as one argument, and the
// leading slash shows the path is absolute.
TEST_F(AutoRunTest, TheCommandIsTheQuotedAbsolutePathWithMini) {
  const std::u16string command = AutoRunCommand();
  const std::u16string program = framework::App::Path() + u"/" + framework::App::EXEName();
  EXPECT_EQ(command, u"\"" + program + u"\" mini");
  EXPECT_EQ(program.front(), u'/');
}

// On writes the entry, the next start ticks the item, off removes the entry.
TEST_F(AutoRunTest, TickingStoresTheEntryAndTheNextStartShowsIt) {
  Start();
  EXPECT_FALSE(Ticked());
  Choose(u"menuS0");
  EXPECT_TRUE(Ticked());
  EXPECT_EQ(Stored(), AutoRunCommand());
  const auto entries = AutostartEntries();
  ASSERT_EQ(entries.size(), 1u);
  const std::string program = framework::ToUtf8(framework::App::Path());
  EXPECT_NE(entries[0].find("Exec=" + program), std::string::npos) << entries[0];
  // The line break after the argument shows that it ends its line in the entry.
  EXPECT_NE(entries[0].find(" mini\n"), std::string::npos) << entries[0];

  // A new start has to find the tick from the stored entry, not from what the earlier run
  // remembered.
  Exit();
  Start(u"mini");
  EXPECT_TRUE(Ticked());
  Choose(u"menuS0");
  EXPECT_FALSE(Ticked());
  EXPECT_EQ(Stored(), u"<none>");
  EXPECT_TRUE(AutostartEntries().empty());
}

// The entry of a program that lived elsewhere is not this program's: no tick, and ticking
// writes this program's command over it.
TEST_F(AutoRunTest, AMovedProgramIsNotTickedAndTickingRewritesTheEntry) {
  StoreText(u"\"/opt/old place/lingvaro\" mini");
  Start();
  EXPECT_FALSE(Ticked());
  Choose(u"menuS0");
  EXPECT_TRUE(Ticked());
  EXPECT_EQ(Stored(), AutoRunCommand());
  EXPECT_EQ(AutostartEntries().size(), 1u);
}

// The tick shows what is stored, not what the click wished.
TEST_F(AutoRunTest, AKeyTheUserMayNotChangeKeepsTheTickAsStored) {
  Start();
  // The root is locked only after the start, so it is the click's own write that is refused.
  win::testing::SetRegistryRootWritable(win::HKEY_LOCAL_MACHINE, false);
  Choose(u"menuS0");
  EXPECT_FALSE(Ticked());
  EXPECT_EQ(Stored(), u"<none>");
}

// The number reads back as the text 258, which differs from the command, so the item stays
// unticked.
TEST_F(AutoRunTest, AStoredNumberIsNotTheCommand) {
  const std::uint32_t number = 258;
  StoreValue(win::REG_DWORD, &number, sizeof number);
  Start();
  EXPECT_FALSE(Ticked());
}

// One stored value: its type, its raw bytes and the text expected back. PrintTo makes googletest
// show the case's name instead of a dump of the record.
struct ValueCase {
  const char* name;
  win::DWORD type;
  std::string bytes;
  std::u16string text;
  friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }
};

// Two bytes for each character, then two zero bytes for the NUL: the 8 characters of %HOME%/x
// become 18 bytes.
std::string WideBytes(std::u16string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2) +
         std::string(2, '\0');
}

class RegValueTest : public AutoRunTest, public ::testing::WithParamInterface<ValueCase> {};

// Stores the bytes as they are, with no terminator added, so each case decides exactly what the
// reader finds.
TEST_P(RegValueTest, ReadsTheValueAsText) {
  const ValueCase& c = GetParam();
  StoreValue(c.type, c.bytes.data(), static_cast<win::DWORD>(c.bytes.size()));
  EXPECT_EQ(Stored(), c.text);
}

// The number's bytes 02 01 00 00 are little-endian 0x0102, which is 258. The byte strings carry
// explicit lengths because a plain literal would end at its first NUL. Binary data reads as empty
// text, while a text that is too long gives the caller's default.
INSTANTIATE_TEST_SUITE_P(
    Types, RegValueTest,
    ::testing::Values(
        ValueCase{"Text", win::REG_SZ, WideBytes(u"\"/a b/c\" mini"), u"\"/a b/c\" mini"},
        ValueCase{"ExpandableTextNotExpanded", win::REG_EXPAND_SZ, WideBytes(u"%HOME%/x"),
                  u"%HOME%/x"},
        ValueCase{"Number", win::REG_DWORD, std::string("\x02\x01\0\0", 4), u"258"},
        ValueCase{"Binary", win::REG_BINARY, std::string("\x01\x02", 2), u""},
        // 1024 characters with the terminating NUL fit, one more does not.
        ValueCase{"LongestThatFits", win::REG_SZ, WideBytes(std::u16string(1023, u'x')),
                  std::u16string(1023, u'x')},
        ValueCase{"TooLong", win::REG_SZ, WideBytes(std::u16string(1024, u'x')), u"<none>"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// Covers a value that was not stored and a key path that does not exist. The second uses another
// default, to show that the caller's own text comes back.
TEST_F(AutoRunTest, AMissingValueOrKeyGivesTheDefault) {
  EXPECT_EQ(Stored(), u"<none>");
  EXPECT_EQ(GetRegValue(win::HKEY_CURRENT_USER, u"Software\\No\\Such\\Key", u"x", u"dflt"),
            u"dflt");
}

}  // namespace
}  // namespace app::testing
