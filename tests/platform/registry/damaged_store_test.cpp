// A store that cannot be read is set aside: a store larger than any the programs write is not read
// at all, the file set aside is the one read (never another that took its name meanwhile), it is
// renamed in the folder it was read from, and it never takes the name of an earlier one.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/registry/atomic_file.h"
#include "platform/system/path_text.h"
#include "tests/platform/registry/registry_fixture.h"

namespace win {
namespace {

constexpr char kAsidePrefix[] = "user.registry.corrupt-";

// A store holding N = 5 under Software\Lingvaro, as the programs write it.
const std::string kGoodStore =
    "lingvaro-registry 1\nkey =Software%5cLingvaro\nvalue =N 4 05000000\nend\n";

// The names in `folder` of the stores set aside there, sorted.
std::vector<std::string> AsideNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with(kAsidePrefix))
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The contents of the stores set aside in `folder`, sorted.
std::vector<std::string> AsideContents(const std::string& folder) {
  std::vector<std::string> contents;
  for (const auto& name : AsideNames(folder))
    contents.push_back(FileContent(folder + "/" + name));
  std::sort(contents.begin(), contents.end());
  return contents;
}

// The name a store set aside `seconds` from now would first be given.
std::string AsideNameAt(int seconds) {
  const time_t at = ::time(nullptr) + seconds;
  struct tm parts;
  ::localtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
  return kAsidePrefix + std::string(text);
}

class DamagedStoreTest : public StoreFileTest {
 protected:
  void SetUp() override {
    StoreFileTest::SetUp();
    std::filesystem::create_directories(Folder());
    ASSERT_EQ(::chmod(Folder().c_str(), 0700), 0);
  }
  void TearDown() override {
    testing::SetFileOperationObserver(nullptr);
    StoreFileTest::TearDown();
  }

  std::string Folder() const { return dir_.File("lingvaro"); }
  void PutStore(const std::string& content) const {
    std::ofstream(StoreFile(), std::ios::binary) << content;
  }
  // Another program's replacement of the store: a whole new file renamed into place.
  void ReplaceStore(const std::string& content) const {
    std::ofstream(StoreFile() + ".theirs", std::ios::binary) << content;
    std::filesystem::rename(StoreFile() + ".theirs", StoreFile());
  }
  // Calls `step` once, when the store is about to be set aside.
  void BeforeSetAside(std::function<void()> step) {
    const std::u16string store = detail::WideFromPath(StoreFile());
    testing::SetFileOperationObserver(
        [store, step = std::move(step), done = false](testing::FileOperation operation,
                                                      const std::u16string& path) mutable {
          if (operation == testing::FileOperation::kMove && path == store && !done) {
            done = true;
            step();
          }
        });
  }
};

// A store of a size no program writes is set aside as damaged without being read, whatever it
// holds; one at the bound is still read.
struct SizeCase {
  const char* name;
  std::size_t size;
  bool sparse;  // else a store the parser accepts, of exactly that size
  bool read;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

// A valid store holding N = 5 and a binary value that pads it to exactly `size` bytes.
std::string ValidStoreOfSize(std::size_t size) {
  const std::string start = kGoodStore.substr(0, kGoodStore.size() - 4);
  const std::string tail = "\nend\n";
  std::string head = start + "value =Pad 3 ";
  if ((size - head.size() - tail.size()) % 2 != 0)
    head = start + "value =Pads 3 ";  // the data's digits come in pairs
  return head + std::string(size - head.size() - tail.size(), '0') + tail;
}

class StoreSizeTest : public DamagedStoreTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(StoreSizeTest, AStoreLargerThanAnyWrittenIsSetAsideUnread) {
  const SizeCase& c = GetParam();
  if (c.sparse) {
    PutStore("lingvaro-registry 1\n");
    std::filesystem::resize_file(StoreFile(), c.size);
  } else {
    PutStore(ValidStoreOfSize(c.size));
  }
  ASSERT_EQ(std::filesystem::file_size(StoreFile()), c.size);

  EXPECT_EQ(ReadN(), c.read ? std::optional<DWORD>(5) : std::nullopt);
  if (c.read) {
    EXPECT_TRUE(AsideNames(Folder()).empty());
    EXPECT_TRUE(testing::RecordedEventLog().empty());
    return;
  }
  const std::vector<std::string> aside = AsideNames(Folder());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(Folder() + "/" + aside[0]), c.size);
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
  ASSERT_EQ(testing::RecordedEventLog().size(), 1u);
  WriteN(1);
  Restart();
  EXPECT_EQ(ReadN(), 1u) << "the store starts anew";
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreSizeTest,
                         ::testing::Values(SizeCase{"SparseGiB", std::size_t{1} << 30, true, false},
                                           SizeCase{"ValidAndOneByteOverTheBound",
                                                    detail::kLargestPrivateFile + 1, false, false},
                                           SizeCase{"ValidAtTheBound", detail::kLargestPrivateFile,
                                                    false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store the programs would not read back is not written either: the change fails and the store
// keeps what it held, in memory too.
TEST_F(DamagedStoreTest, AStoreTooLargeToReadBackIsNotSaved) {
  WriteN(1);
  const std::string before = FileContent(StoreFile());
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
  const std::string pad(detail::kLargestPrivateFile / 2, '\0');
  EXPECT_EQ(RegSetValueExW(key, u"Pad", 0, REG_BINARY, reinterpret_cast<const BYTE*>(pad.data()),
                           static_cast<DWORD>(pad.size())),
            E(ERROR_FILE_TOO_LARGE));
  RegCloseKey(key);

  EXPECT_EQ(FileContent(StoreFile()), before);
  key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
  EXPECT_EQ(RegQueryValueExW(key, u"Pad", nullptr, nullptr, nullptr, nullptr),
            E(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
  EXPECT_EQ(ReadN(), 1u);
}

// Stores set aside within one second (or when a file already has the name) each get a name of
// their own: the time, then "-2", "-3"... Nothing set aside earlier is replaced.
TEST_F(DamagedStoreTest, EachStoreSetAsideKeepsItsContentUnderANameOfItsOwn) {
  // Whichever second the set-asides fall in (a slow machine may take a few), its first name is
  // taken already.
  std::vector<std::string> planted;
  for (int second = 0; second < 10; ++second) {
    planted.push_back(AsideNameAt(second));
    std::ofstream(Folder() + "/" + planted.back()) << "set aside earlier";
  }
  for (const char* damaged : {"damaged one", "damaged two"}) {
    PutStore(damaged);
    EXPECT_EQ(ReadN(), std::nullopt);
    EXPECT_EQ(testing::RecordedEventLog().size(), 1u);
    Restart();
  }

  std::vector<std::string> kept = {"damaged one", "damaged two"};
  kept.resize(kept.size() + planted.size(), "set aside earlier");
  EXPECT_EQ(AsideContents(Folder()), kept);
  const std::regex numbered(std::string(kAsidePrefix) + "[0-9]{8}-[0-9]{6}-[23]");
  for (const auto& name : AsideNames(Folder())) {
    if (std::find(planted.begin(), planted.end(), name) == planted.end()) {
      EXPECT_TRUE(std::regex_match(name, numbered)) << name;
    }
  }
}

// Another program changes the store while this one found it damaged: the file it put in place,
// or the name it removed, is left as it is, and the store is read again.
struct MeanwhileCase {
  const char* name;
  bool replaced;  // else removed
};

void PrintTo(const MeanwhileCase& c, std::ostream* os) {
  *os << c.name;
}

class StoreChangedMeanwhileTest : public DamagedStoreTest,
                                  public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(StoreChangedMeanwhileTest, OnlyTheFileReadIsSetAside) {
  const bool replaced = GetParam().replaced;
  PutStore("damaged");
  BeforeSetAside([&] {
    if (replaced) {
      ReplaceStore(kGoodStore);
    } else {
      std::filesystem::remove(StoreFile());
    }
  });

  EXPECT_EQ(ReadN(), replaced ? std::optional<DWORD>(5) : std::nullopt);
  testing::SetFileOperationObserver(nullptr);
  EXPECT_TRUE(AsideNames(Folder()).empty());
  EXPECT_TRUE(testing::RecordedEventLog().empty()) << "nothing was set aside";
  EXPECT_EQ(FileContent(StoreFile()), replaced ? kGoodStore : "");
  WriteN(6);
  Restart();
  EXPECT_EQ(ReadN(), 6u) << "the store read again is the one saved";
}

INSTANTIATE_TEST_SUITE_P(Changes, StoreChangedMeanwhileTest,
                         ::testing::Values(MeanwhileCase{"ReplacedByAGoodStore", true},
                                           MeanwhileCase{"Removed", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store that cannot be set aside (the rename is refused) is neither used nor written over: its
// settings stay for the user to recover.
TEST_F(DamagedStoreTest, AStoreThatCannotBeSetAsideIsNeverWrittenOver) {
  PutStore("damaged");
  BeforeSetAside(
      [] { testing::FailNextFileOperation(testing::FileOperation::kMove, ERROR_ACCESS_DENIED); });

  EXPECT_EQ(ReadN(), std::nullopt);
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Lingvaro", &key), E(ERROR_ACCESS_DENIED));
  EXPECT_EQ(FileContent(StoreFile()), "damaged");
  EXPECT_TRUE(AsideNames(Folder()).empty());
  const auto log = testing::RecordedEventLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find(u"left as it is"), std::u16string::npos);
}

// Another user's folder on the way to the settings folder ($XDG_CONFIG_HOME under it) is swapped
// for that user's link to the user's own configuration while the damaged store is read. The store
// is set aside in the folder it was read from; the user's real store, where the link leads, is
// untouched, and nothing of the other user's comes into the user's folder.
class DamagedStoreRaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    testing::SetFileOperationObserver(nullptr);
    detail::RunResetHooks();
  }

  test_support::ScopedTempDir dir_;
};

TEST_F(DamagedStoreRaceTest, ASwappedFolderOnTheWaySendsTheSetAsideNowhereElse) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "giving folders and links to another user needs the superuser";
  }
  constexpr uid_t kOtherUser = 65534;
  for (const char* folder :
       {"shared", "shared/theirs", "shared/theirs/lingvaro", "home", "home/lingvaro"}) {
    std::filesystem::create_directory(dir_.File(folder));
  }
  ASSERT_EQ(::chmod(dir_.File("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(dir_.File("shared/theirs").c_str(), 0777), 0);
  ASSERT_EQ(::chown(dir_.File("shared/theirs").c_str(), kOtherUser, kOtherUser), 0);
  for (const char* folder : {"shared/theirs/lingvaro", "home/lingvaro"})
    ASSERT_EQ(::chmod(dir_.File(folder).c_str(), 0700), 0);
  std::ofstream(dir_.File("shared/theirs/lingvaro/user.registry")) << "damaged";
  std::ofstream(dir_.File("home/lingvaro/user.registry")) << kGoodStore;
  testing::SetConfigHome(dir_.File("shared/theirs"));
  testing::RecordEventLog(true);

  const std::u16string store =
      detail::WideFromPath(dir_.File("shared/theirs/lingvaro/user.registry"));
  bool swapped = false;
  testing::SetFileOperationObserver(
      [&](testing::FileOperation operation, const std::u16string& path) {
        if (operation == testing::FileOperation::kCreate && path == store && !swapped) {
          std::filesystem::rename(dir_.File("shared/theirs"), dir_.File("shared/moved"));
          std::filesystem::create_symlink(dir_.File("home"), dir_.File("shared/theirs"));
          ASSERT_EQ(::lchown(dir_.File("shared/theirs").c_str(), kOtherUser, kOtherUser), 0);
          swapped = true;
        }
      });
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, KEY_READ, &key),
            E(ERROR_FILE_NOT_FOUND));
  testing::SetFileOperationObserver(nullptr);

  ASSERT_TRUE(swapped);
  EXPECT_EQ(FileContent(dir_.File("home/lingvaro/user.registry")), kGoodStore);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"home", "shared"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("home/lingvaro")), {}), 1)
      << "nothing was set aside or moved into the user's own folder";
  EXPECT_EQ(AsideContents(dir_.File("shared/moved/lingvaro")), std::vector<std::string>{"damaged"});
  EXPECT_FALSE(std::filesystem::exists(dir_.File("shared/moved/lingvaro/user.registry")));
}

}  // namespace
}  // namespace win
