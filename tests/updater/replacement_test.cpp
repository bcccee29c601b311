// The backup of the old translator that the replacement keeps until the new one runs: a new file
// of the updater's own, whatever another user put under its name in the program folder.
#include "updater/replacement.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/updater/updater_test_support.h"

namespace updater {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

const std::string kOldProgram = "old translator";
const std::string kNewProgram = "new translator";

struct PlantedBackupCase {
  const char* name;
  void (*plant)(const std::string& backup, const std::string& victim);
};

void PrintTo(const PlantedBackupCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantedBackupTest : public testing::UpdaterTestBase,
                          public ::testing::WithParamInterface<PlantedBackupCase> {
 protected:
  testing::TestMaker maker_;
};

// A link planted as the backup never gets the translator copied into the file it names (the
// user's own), and a FIFO there never holds the updater up: the backup is made anew.
TEST_P(PlantedBackupTest, TheBackupIsANewFileOfItsOwn) {
  const test_support::ScopedTempDir elsewhere;
  const std::string victim = elsewhere.File("profile");
  WriteFileBytes(victim, "the user's own");
  WriteFileBytes(folder_.File("lingvaro"), kOldProgram);
  WriteFileBytes(folder_.File("tmp.tmp"), kNewProgram);
  WriteFileBytes(folder_.File("tmp.sig"), maker_.Sign(kNewProgram));
  GetParam().plant(folder_.File("lingvaro.backup"), victim);
  const UpdateFiles files = FilesOfUpdate(Folder(), u"lingvaro");

  const auto failure = PrepareReplacement(files, kNewProgram.size(), maker_.PublicKeyText());

  EXPECT_FALSE(failure.has_value());
  EXPECT_EQ(ReadFileBytes(victim), "the user's own");
  EXPECT_TRUE(std::filesystem::is_regular_file(
      std::filesystem::symlink_status(folder_.File("lingvaro.backup"))));
  EXPECT_EQ(ReadFileBytes(folder_.File("lingvaro.backup")), kOldProgram);
  EXPECT_FALSE(CommitReplacement(files).has_value());
  EXPECT_EQ(ReadFileBytes(folder_.File("lingvaro")), kNewProgram);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, PlantedBackupTest,
    ::testing::Values(PlantedBackupCase{"LinkToAFile",
                                        [](const std::string& backup, const std::string& victim) {
                                          std::filesystem::create_symlink(victim, backup);
                                        }},
                      PlantedBackupCase{"Fifo",
                                        [](const std::string& backup, const std::string&) {
                                          ASSERT_EQ(::mkfifo(backup.c_str(), 0600), 0);
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace updater
