/*
 * Covers the two ways of handling an exception as a numbered run-time error. SkipOnError runs a
 * step, swallows whatever it throws and tells by its result whether the step finished.
 * CurrentError turns the exception being handled into a RuntimeError. The event log is recorded in
 * memory so that the note left by a skipped step can be read back.
 */
#include "framework/error_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/base/reset.h"
#include "platform/system/event_log.h"
#include "platform/system/system_testing.h"

namespace framework {
namespace {

class SkipOnErrorTest : public testing::Test {
 protected:
  void SetUp() override { win::testing::RecordEventLog(true); }
  void TearDown() override { win::detail::RunResetHooks(); }
};

TEST_F(SkipOnErrorTest, FailingStepIsSkippedAndTheProcedureGoesOn) {
  std::vector<int> ran;
  EXPECT_TRUE(SkipOnError([&] { ran.push_back(1); }));
  // The throw ends the step at once, so 2 is recorded and 99 is not; what the step did before
  // failing remains.
  EXPECT_FALSE(SkipOnError([&] {
    ran.push_back(2);
    Raise(kErrFileNotFound);
    ran.push_back(99);
  }));
  EXPECT_FALSE(SkipOnError([] { throw 42; }));
  EXPECT_TRUE(SkipOnError([&] { ran.push_back(3); }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SkipOnErrorTest, RecordsWhatItSkippedInDebugBuilds) {
  SkipOnError([] {});
  SkipOnError([] { Raise(kErrOverflow, u"core.TranslationClient"); });
  const auto entries = win::testing::RecordedEventLog();
  // The constant decides whether skipped steps are logged, so the test accepts an empty log when
  // it is off. When it is on, the step that succeeds must leave no entry, which makes the count 1.
  if (!kRecordSkippedSteps) {
    EXPECT_TRUE(entries.empty());
    return;
  }
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, win::EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(entries[0].source, u"framework_tests");
  EXPECT_EQ(entries[0].text, u"Step skipped: Run-time error 6 in core.TranslationClient: Overflow");
}

struct ThrownCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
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
    // Must be called inside the catch block, because it takes no argument and works on the
    // exception in flight.
    const RuntimeError error = CurrentError();
    EXPECT_EQ(error.Number(), GetParam().number);
    EXPECT_EQ(error.Description(), GetParam().description);
  }
}

// A RuntimeError keeps its own number and description. Running out of memory becomes 7. Another
// standard exception becomes 51 with its what() text, and a thrown value of any other type gets 51
// with a fixed text.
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
