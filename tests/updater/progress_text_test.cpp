/*
 * Checks how byte counts become the progress label and the bar position. The decimal sign comes
 * from a replaceable source, which the fixture sets to a point before each test so that the
 * expected texts hold on every machine.
 */
#include "updater/progress_text.h"

#include <gtest/gtest.h>

#include "framework/basic_format.h"
#include "framework/utf8.h"
#include "platform/testing/layer_test.h"

namespace updater {
namespace {

class ProgressTextTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    framework::SetDecimalSeparatorSource([] { return std::u16string(u"."); });
  }
};

TEST_F(ProgressTextTest, SizesSwitchFromKilobytesToMegabytesAtOneMebibyte) {
  // 51/1024 is 0.0498 and shows as 0.0, 52/1024 is 0.0508 and shows as 0.1. One byte below 1048576
  // is still given in KB.
  const struct {
    std::uint64_t bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0.0 KB"},          {51, u"0.0 KB"},       {52, u"0.1 KB"},       {1536, u"1.5 KB"},
      {1048575, u"1024.0 KB"}, {1048576, u"1.00 MB"}, {3145728, u"3.00 MB"}, {5347738, u"5.10 MB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(ProgressTextTest, SizesUseTheUsersDecimalSign) {
  framework::SetDecimalSeparatorSource([] { return std::u16string(u","); });
  EXPECT_EQ(SizeText(1536), u"1,5 KB");
  EXPECT_EQ(SizeText(2097152), u"2,00 MB");
}

TEST_F(ProgressTextTest, LabelNamesTotalShareAndRest) {
  EXPECT_EQ(ProgressText(1048576, 3145728), u"大小: 3.00 MB;  下载:33%;  剩余: 2.00 MB");
  EXPECT_EQ(ProgressText(5000, 5000), u"大小: 4.9 KB;  下载:100%;  剩余: 0.0 KB");
  EXPECT_EQ(ProgressText(0, 1024), u"大小: 1.0 KB;  下载:0%;  剩余: 1.0 KB");
}

TEST_F(ProgressTextTest, MoreBytesThanAnnouncedLeaveNothingToGo) {
  // The rest is 0 and not 1024 - 2048, which would wrap around in unsigned numbers.
  EXPECT_EQ(ProgressText(2048, 1024), u"大小: 1.0 KB;  下载:200%;  剩余: 0.0 KB");
}

TEST_F(ProgressTextTest, BarPositionRoundsHalvesToTheEvenNeighbour) {
  // 1/8 is 12.5 and goes to 12, 3/8 is 37.5 and goes to 38. A total of 0 gives 0 instead of a
  // division by zero.
  const struct {
    std::uint64_t received, total;
    int position;
  } cases[] = {
      {0, 5000, 0}, {1, 8, 12}, {3, 8, 38},        {5, 8, 62},
      {1, 3, 33},   {2, 3, 67}, {5000, 5000, 100}, {0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressPosition(c.received, c.total), c.position) << c.received << "/" << c.total;
}

}  // namespace
}  // namespace updater
