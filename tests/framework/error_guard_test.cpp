#include "framework/error_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace framework {
namespace {

TEST(ResumeNextTest, FailingStepIsSkippedAndTheProcedureGoesOn) {
  std::vector<int> ran;
  ResumeNext guard;
  EXPECT_TRUE(guard.Run([&] { ran.push_back(1); }));
  EXPECT_FALSE(guard.Run([&] {
    ran.push_back(2);
    Raise(kErrFileNotFound);
    ran.push_back(99);
  }));
  EXPECT_TRUE(guard.Run([&] { ran.push_back(3); }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(guard.LastError().has_value());
  EXPECT_EQ(guard.LastError()->Number(), kErrFileNotFound);
}

TEST(ResumeNextTest, KeepsTheLatestErrorUntilCleared) {
  ResumeNext guard;
  guard.Run([] { Raise(kErrOverflow); });
  guard.Run([] { Raise(kErrTypeMismatch); });
  guard.Run([] {});
  EXPECT_EQ(guard.LastError()->Number(), kErrTypeMismatch);
  guard.Clear();
  EXPECT_FALSE(guard.LastError().has_value());
}

TEST(ResumeNextTest, ValueOrGivesTheFallbackOnError) {
  EXPECT_EQ(ValueOr([] { return 7; }, 0), 7);
  EXPECT_EQ(ValueOr([]() -> int { Raise(kErrOverflow); }, -1), -1);
}

struct ThrownCase {
  const char* name;
  void (*thrower)();
  std::int32_t number;
  const char16_t* description;
};

void PrintTo(const ThrownCase& c, std::ostream* os) {
  *os << c.name;
}

class CurrentErrorTest : public testing::TestWithParam<ThrownCase> {};

TEST_P(CurrentErrorTest, MapsTheExceptionInFlight) {
  try {
    GetParam().thrower();
  } catch (...) {
    const RuntimeError error = CurrentError();
    EXPECT_EQ(error.Number(), GetParam().number);
    EXPECT_EQ(error.Description(), GetParam().description);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CurrentErrorTest,
    testing::Values(ThrownCase{"RuntimeError", [] { Raise(91, u"s", u"custom"); }, 91, u"custom"},
                    ThrownCase{"BadAlloc", [] { throw std::bad_alloc(); }, 7, u"Out of memory"},
                    ThrownCase{"StandardError", [] { throw std::out_of_range("index 4"); }, 51,
                               u"index 4"},
                    ThrownCase{"Other", [] { throw 42; }, 51, u"Internal error"}),
    [](const testing::TestParamInfo<ThrownCase>& info) { return info.param.name; });

}  // namespace
}  // namespace framework
