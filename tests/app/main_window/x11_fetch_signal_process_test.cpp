// The translator program ended by a termination signal while it waits for the translation
// service, which took the request and never answers: the program gives the exchange up and ends
// as it does for the signal at any other moment, with 0 and its settings kept, long before the
// translation's own time limit.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "platform/net/connectivity.h"
#include "tests/app/main_window/x11_translator_process.h"

namespace app::testing {
namespace {

constexpr char kTranslationPath[] = "/translate_t";
// Far over what the program's end takes, far under the translation's time limit (20 s).
constexpr int kEndGiveUpMs = 8000;

class FetchSignalTest : public TranslatorProcessTest {
 protected:
  void SetUp() override {
    TranslatorProcessTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    // The translator asks the system as this test does, and sends nothing when it is offline.
    if (!win::InternetGetConnectedStateExA(nullptr, nullptr, 0, 0))
      GTEST_SKIP() << "the machine is offline: the translator would ask the service nothing";
    service_.SetHandler(kTranslationPath, [](const test_support::RecordedRequest&) {
      test_support::CannedReply silent;
      silent.stall_before_reply = true;
      return silent;
    });
  }

  bool TranslationAsked() const {
    for (const auto& request : service_.Requests()) {
      if (request.path == kTranslationPath)
        return true;
    }
    return false;
  }
};

TEST_F(FetchSignalTest, ASignalDuringATranslationEndsTheProgramAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTranslator());
  ASSERT_NO_FATAL_FAILURE(ChooseEnglish());
  // The clipboard monitor translates what another program copies.
  peer_->Copy("good morning");
  ASSERT_TRUE(WaitFor([&] { return TranslationAsked(); })) << "no translation was asked for";

  ASSERT_EQ(kill(translator_.pid(), SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return translator_.EndStatus().has_value(); }, kEndGiveUpMs))
      << "the program still waits for the reply";
  ExpectEndsWithZero();
  EXPECT_EQ(StoredLanguage(), u"1");
}

}  // namespace
}  // namespace app::testing
