#include "framework/error_reporting.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/reset.h"

namespace framework {
namespace {

class ErrorReportingTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const RuntimeError& error) { reported_.push_back(error); });
  }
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
  EXPECT_TRUE(CallHandler([](int& c) { c = -1; }, cancel));
  EXPECT_EQ(cancel, -1);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(ErrorReportingTest, StandardLibraryErrorsAreReportedToo) {
  EXPECT_FALSE(CallHandler([] { throw std::runtime_error("boom"); }));
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0].Number(), kErrInternal);
}

TEST_F(ErrorReportingTest, FailingReporterDoesNotEndTheProgram) {
  SetErrorReporter([](const RuntimeError&) { throw std::runtime_error("reporter broke"); });
  EXPECT_FALSE(CallHandler([] { Raise(kErrOverflow); }));
}

TEST_F(ErrorReportingTest, ResetRestoresTheDefaultReporter) {
  win::detail::RunResetHooks();
  testing::internal::CaptureStderr();
  ReportUnhandledError(RuntimeError(kErrOverflow, u"app"));
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reported_.empty());
  EXPECT_NE(written.find("Run-time error 6 in app: Overflow"), std::string::npos);
}

}  // namespace
}  // namespace framework
