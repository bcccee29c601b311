/*
 * Covers Event, its connections and the raising of events on objects. Handlers run in the order
 * they were connected and share by-reference arguments, and an error in one goes to the error
 * reporter without stopping the next. Much of the rest concerns lifetime: handlers may disconnect,
 * connect, or destroy the event or its owner in the middle of a raise. The Form class shows the
 * pattern an owner follows to survive that.
 */
#include "framework/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/object.h"
#include "platform/base/reset.h"

namespace framework {
namespace {

class EventTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const RuntimeError& error) { reported_.push_back(error.Number()); });
  }
  void TearDown() override { win::detail::RunResetHooks(); }

  std::vector<std::int32_t> reported_;
};

TEST_F(EventTest, ByReferenceArgumentsReachTheRaiser) {
  Event<int& /*cancel*/, int /*unloadMode*/> queryUnload;
  std::vector<int> modes;
  // The mode is passed by value and cancel by reference, so what the handler writes to cancel is
  // seen by the code that raised the event.
  queryUnload.Connect([&](int& cancel, int mode) {
    modes.push_back(mode);
    if (mode == 0)
      cancel = -1;
  });
  int cancel = 0;
  queryUnload.Raise(cancel, 1);
  EXPECT_EQ(cancel, 0);
  queryUnload.Raise(cancel, 0);
  EXPECT_EQ(cancel, -1);
  EXPECT_EQ(modes, (std::vector<int>{1, 0}));
}

TEST_F(EventTest, HandlersRunInConnectionOrderAndSeeEarlierChanges) {
  Event<std::u16string&> changed;
  changed.Connect([](std::u16string& text) { text += u"a"; });
  changed.Connect([](std::u16string& text) { text += u"b"; });
  std::u16string text;
  changed.Raise(text);
  EXPECT_EQ(text, u"ab");
}

TEST_F(EventTest, ConnectionsMadeOrBrokenDuringARaise) {
  Event<> click;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference; it is filled in once the
  // second handler is connected, before the first raise.
  Connection second;
  Connection first = click.Connect([&] {
    calls.push_back("first");
    first.Disconnect();   // itself
    second.Disconnect();  // a later handler: not called in this raise
    click.Connect([&] { calls.push_back("added"); });
  });
  second = click.Connect([&] { calls.push_back("second"); });
  click.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  // The first raise skips both the handler just disconnected and the one just added. By now the
  // added handler is the only one left, so it runs once.
  click.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventTest, ErrorInAHandlerIsReportedAndTheRaiseGoesOn) {
  Event<int&> resize;
  resize.Connect([](int&) { Raise(kErrInvalidPropertyValue); });
  resize.Connect([](int& calls) { ++calls; });
  int calls = 0;
  resize.Raise(calls);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(reported_, (std::vector<std::int32_t>{kErrInvalidPropertyValue}));
}

// Resetting the pointer destroys the event while its Raise is still running, along with the
// handler list. Raise therefore may not touch the event after a handler returns without knowing
// that it still exists, and the second handler must not run.
TEST_F(EventTest, HandlerThatDestroysTheEventEndsTheRaise) {
  auto timer = std::make_unique<Event<>>();
  int later = 0;
  timer->Connect([&] { timer.reset(); });
  timer->Connect([&] { ++later; });
  timer->Raise();
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(later, 0);
}

// The event goes out of scope first here. Disconnecting afterwards must do nothing, and so must
// doing it twice.
TEST_F(EventTest, ConnectionsOutliveTheEventSafely) {
  Connection connection;
  {
    Event<> gone;
    connection = gone.Connect([] {});
    EXPECT_EQ(gone.HandlerCount(), 1u);
  }
  connection.Disconnect();
  connection.Disconnect();
}

TEST_F(EventTest, ScopedConnectionDisconnectsAtScopeEnd) {
  Event<> click;
  int calls = 0;
  {
    // The connection lasts until the closing brace, so the click inside the block is counted and
    // the one after it is not.
    ScopedConnection scoped = click.Connect([&] { ++calls; });
    click.Raise();
  }
  click.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(click.HandlerCount(), 0u);
}

// An object whose handler may drop the last outside reference to it.
class Form : public Object {
 public:
  // The flag belongs to the test and is held by reference, so it can still be read after the form
  // is gone.
  explicit Form(bool& destroyed) : destroyed_(destroyed) {}
  ~Form() override { destroyed_ = true; }
  std::u16string TypeName() const override { return u"Form"; }

  void ClickAndCount() {
    // Holds a reference for the length of this call. Without it, a handler that drops the last
    // outside reference would destroy the form, and the increment below would write to freed
    // memory.
    const auto alive = KeepAlive();
    RaiseEvent(Click);
    ++clicksAfterRaise_;  // touches the object after its handlers ran
  }
  int clicksAfterRaise() const { return clicksAfterRaise_; }

  Event<> Click;

 private:
  bool& destroyed_;
  int clicksAfterRaise_ = 0;
};

TEST_F(EventTest, ObjectDestroyedByAHandlerLivesUntilTheRaisingFrameReturns) {
  bool destroyed = false;
  auto form = std::make_shared<Form>(destroyed);
  // The handler empties the shared pointer, so the call is made through a plain one that owns
  // nothing.
  Form* raw = form.get();
  bool aliveInsideHandler = false;
  form->Click.Connect([&] {
    form.reset();  // the program's last reference: unloads the form
    aliveInsideHandler = !destroyed;
  });
  raw->ClickAndCount();
  EXPECT_TRUE(aliveInsideHandler);
  // The form is gone as soon as ClickAndCount has returned, because the reference held in that
  // call was the last.
  EXPECT_TRUE(destroyed);
}

// A form on the stack has no shared owner to hold on to, so KeepAlive must cope with that and let
// the event run as usual.
TEST_F(EventTest, ObjectNotOwnedBySharedPointerRaisesNormally) {
  bool destroyed = false;
  Form form(destroyed);
  int clicks = 0;
  form.Click.Connect([&] { ++clicks; });
  form.ClickAndCount();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.clicksAfterRaise(), 1);
}

}  // namespace
}  // namespace framework
