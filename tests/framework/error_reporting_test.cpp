/*
 * Checks that CallHandler stops errors at the edge of an event handler. An exception is turned
 * into a RuntimeError, handed to the installed reporter, and CallHandler returns false so the
 * caller can go on. The fixture installs a reporter that collects errors, and the last test goes
 * back to the default one, which writes to the event log.
 */
#include "framework/error_reporting.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/reset.h"
#include "platform/system/event_log.h"
#include "platform/system/system_testing.h"

namespace framework {
namespace {

class ErrorReportingTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const RuntimeError& error) { reported_.push_back(error); });
  }
  // The installed reporter holds a pointer to this fixture, so it has to be dropped before the
  // fixture is destroyed.
  void TearDown() override { win::detail::RunResetHooks(); }

  std::vector<RuntimeError> reported_;
};

TEST_F(ErrorReportingTest, ErrorEscapingAHandlerIsReportedAndTheCallerGoesOn) {
  const bool completed = CallHandler([] { Raise(kErrObjectNotSet, u"lingvaro.FormMian"); });
  EXPECT_FALSE(completed);
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0].Number(), kErrObjectNotSet);
  EXPECT_EQ(reported_[0].Source(), u"lingvaro.FormMian");
}

TEST_F(ErrorReportingTest, HandlerThatCompletesReportsNothing) {
  int cancel = 0;
  // The argument reaches the handler by reference; if CallHandler copied it, cancel would still be
  // 0 afterwards.
  EXPECT_TRUE(CallHandler([](int& c) { c = -1; }, cancel));
  EXPECT_EQ(cancel, -1);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(ErrorReportingTest, StandardLibraryErrorsAreReportedToo) {
  EXPECT_FALSE(CallHandler([] { throw std::runtime_error("boom"); }));
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0].Number(), kErrInternal);
}

// The reporter runs while an error is already being handled, so its own exception must be
// swallowed too; letting it out would defeat the purpose of CallHandler.
TEST_F(ErrorReportingTest, FailingReporterDoesNotEndTheProgram) {
  SetErrorReporter([](const RuntimeError&) { throw std::runtime_error("reporter broke"); });
  EXPECT_FALSE(CallHandler([] { Raise(kErrOverflow); }));
}

TEST_F(ErrorReportingTest, DefaultReporterWritesAnEventLogErrorUnderTheProgramName) {
  // This also removes the collecting reporter set up by the fixture, which is why reported_ stays
  // empty below.
  win::detail::RunResetHooks();  // back to the default reporter
  win::testing::RecordEventLog(true);
  ReportUnhandledError(RuntimeError(kErrOverflow, u"lingvaro.ucComboBoxEx"));
  CallHandler([] { Raise(kErrObjectNotSet); });
  const auto entries = win::testing::RecordedEventLog();
  EXPECT_TRUE(reported_.empty());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].type, win::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(entries[0].source, u"framework_tests");
  EXPECT_EQ(entries[0].text, u"Run-time error 6 in lingvaro.ucComboBoxEx: Overflow");
  // The second error was raised without a source, so the part beginning with in is left out of the
  // text.
  EXPECT_EQ(entries[1].text, u"Run-time error 91: Object variable or With block variable not set");
}

}  // namespace
}  // namespace framework
