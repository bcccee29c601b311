// The X11 clipboard against another program that the peer plays: a copy beyond the bound is
// refused without ending anything, a password manager's copy keeps its mark, memory running out
// while a copy arrives loses that copy only, and a transfer whose receiver stops is given up.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/x11/x11_backend.h"
#include "platform/window/clipboard.h"
#include "platform/window/global_memory.h"
#include "tests/platform/backend/x11/x11_fixture.h"

namespace win::testing {
namespace {

using lingvaro::testing::X11Peer;
using Backend = detail::X11Backend;

class X11ClipboardTest : public X11BackendTest {
 protected:
  void SetUp() override {
    X11BackendTest::SetUp();
    if (!IsSkipped() && !HasFatalFailure()) {
      viewer_ = CreateShown(u"Viewer", {0, 0, 50, 50});
      SetClipboardViewer(viewer_);
    }
  }
  // The peer copies; returns when the layer's viewers heard of it.
  ::testing::AssertionResult PeerCopies(X11Peer::Offer offer) {
    const int before = seen_.clipboard_changes;
    peer_->Copy(std::move(offer));
    if (!PumpUntil([&] { return seen_.clipboard_changes > before; }))
      return ::testing::AssertionFailure() << "the copy never arrived";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult PeerCopies(std::string text) {
    X11Peer::Offer offer;
    offer.text = std::move(text);
    return PeerCopies(std::move(offer));
  }

  HWND viewer_ = nullptr;
};

// --- A bound on what is received -----------------------------------------------------------------

struct OversizedCase {
  const char* name;
  X11Peer::Offer offer;
};

std::ostream& operator<<(std::ostream& out, const OversizedCase& c) {
  return out << c.name;
}

X11Peer::Offer Oversized(std::optional<long> announced, bool whole) {
  X11Peer::Offer offer;
  offer.text.assign(Backend::kMaxReceivedBytes + 1, 'x');
  offer.announced_size = announced;
  offer.whole = whole;
  return offer;
}

class X11OversizedCopyTest : public X11ClipboardTest,
                             public ::testing::WithParamInterface<OversizedCase> {};

// A text beyond the bound, however it comes, is not taken: the clipboard holds no text (never the
// one before), the sender's parts are taken off its hands to their end, and the next copy arrives.
TEST_P(X11OversizedCopyTest, IsRefusedAndTheNextCopyArrives) {
  ASSERT_TRUE(PeerCopies("the copy before"));
  ASSERT_TRUE(PeerCopies(GetParam().offer));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(PumpUntil([&] { return !peer_->sending(); })) << "the sender is left hanging";

  ASSERT_TRUE(PeerCopies("the copy after"));
  EXPECT_EQ(PastedText(), u"the copy after");
}

INSTANTIATE_TEST_SUITE_P(
    Copies, X11OversizedCopyTest,
    ::testing::Values(OversizedCase{"InPartsAsAnnounced", Oversized(std::nullopt, false)},
                      OversizedCase{"InPartsBeyondWhatWasAnnounced", Oversized(1000, false)},
                      OversizedCase{"WholeInOneProperty", Oversized(std::nullopt, true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11ClipboardTest, ATextOfTheBoundIsTaken) {
  X11Peer::Offer offer;
  offer.text.assign(Backend::kMaxReceivedBytes - 3, 'y');
  offer.text += "\xE2\x82\xAC";  // the bound is counted in bytes: a euro sign of three ends it
  ASSERT_TRUE(PeerCopies(std::move(offer)));
  const std::u16string text = PastedText();
  ASSERT_EQ(text.size(), Backend::kMaxReceivedBytes - 2);
  EXPECT_EQ(text.back(), u'€');
}

// --- The password managers' mark ---------------------------------------------------------------

struct MarkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> targets;
  bool secret;
};

std::ostream& operator<<(std::ostream& out, const MarkCase& c) {
  return out << c.name;
}

class X11SecretMarkTest : public X11ClipboardTest,
                          public ::testing::WithParamInterface<MarkCase> {};

// A copy whose owner marks it as a secret comes with the format that keeps clipboard monitors
// away; its text is on the clipboard all the same. Other copies come without it.
TEST_P(X11SecretMarkTest, TheMarkComesWithTheText) {
  const UINT exclusion = RegisterClipboardFormatW(kExcludeClipboardContentFromMonitorProcessing);
  X11Peer::Offer offer;
  offer.text = "correct horse battery staple";
  offer.targets = GetParam().targets;
  ASSERT_TRUE(PeerCopies(std::move(offer)));
  EXPECT_EQ(PastedText(), u"correct horse battery staple");
  EXPECT_EQ(IsClipboardFormatAvailable(exclusion) != FALSE, GetParam().secret);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, X11SecretMarkTest,
    ::testing::Values(
        MarkCase{"Secret", {{"text/plain", "x"}, {"x-kde-passwordManagerHint", "secret"}}, true},
        MarkCase{"AnotherValue", {{"x-kde-passwordManagerHint", "public"}}, false},
        MarkCase{"NoMark", {{"text/plain", "x"}}, false}, MarkCase{"NoTargetsAnswered", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A secret copied after it is no longer marked: the mark belongs to its copy only.
TEST_F(X11ClipboardTest, TheMarkGoesWithTheNextCopy) {
  const UINT exclusion = RegisterClipboardFormatW(kExcludeClipboardContentFromMonitorProcessing);
  X11Peer::Offer secret;
  secret.text = "hunter2";
  secret.targets = {{"x-kde-passwordManagerHint", "secret"}};
  ASSERT_TRUE(PeerCopies(std::move(secret)));
  ASSERT_TRUE(IsClipboardFormatAvailable(exclusion));
  ASSERT_TRUE(PeerCopies("an ordinary text"));
  EXPECT_FALSE(IsClipboardFormatAvailable(exclusion));
}

// --- Memory running out ------------------------------------------------------------------------

int g_viewer_calls = 0;
bool g_out_of_memory = false;

// A viewer that runs out of memory when it hears of a change while g_out_of_memory is set.
LRESULT RunsOutOfMemory(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DRAWCLIPBOARD) {
    ++g_viewer_calls;
    if (std::exchange(g_out_of_memory, false))
      throw std::bad_alloc();
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Memory running out while another program's copy is handled loses nothing but that handling:
// the program goes on, and later copies arrive as ever.
TEST_F(X11ClipboardTest, RunningOutOfMemoryWhileACopyArrivesEndsNothing) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &RunsOutOfMemory;
  wc.lpszClassName = u"OutOfMemoryViewer";
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND viewer = CreateWindowExW(0, u"OutOfMemoryViewer", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ChangeClipboardChain(viewer_, nullptr);
  SetClipboardViewer(viewer);
  g_viewer_calls = 0;

  g_out_of_memory = true;
  peer_->Copy("lost in the handling");
  ASSERT_TRUE(PumpUntil([] { return g_viewer_calls >= 1; }));
  EXPECT_EQ(PastedText(), u"lost in the handling");
  peer_->Copy("the next copy");
  ASSERT_TRUE(PumpUntil([] { return g_viewer_calls >= 2; }));
  EXPECT_EQ(PastedText(), u"the next copy");
}

// --- Transfers that their receivers abandon --------------------------------------------------

// Another client asks for the program's large text in parts, then stops taking them: once the
// layer's clock has passed the time allowed, the transfer is given up and sends nothing more.
TEST_F(X11ClipboardTest, ATransferWhoseReceiverStopsIsGivenUp) {
  ASSERT_TRUE(CopyText(std::u16string(600'000, u'z')));
  Display* display = peer_->display();
  const Window receiver = XCreateSimpleWindow(display, peer_->root(), -10, -10, 1, 1, 0, 0, 0);
  const Atom property = peer_->atom("ABANDONED");
  const Atom incr = peer_->atom("INCR");
  auto type_on_receiver = [&] {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, receiver, property, 0, 0, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data)
      XFree(data);
    return type;
  };
  // Every event the layer had before the peer's own request has been handled once its answer is
  // in: the layer handles events in order.
  auto layer_caught_up = [&] {
    peer_->RequestClipboard("TARGETS");
    return PumpUntil([&] { return peer_->clipboard_reply().has_value(); });
  };

  XConvertSelection(display, peer_->atom("CLIPBOARD"), peer_->atom("UTF8_STRING"), property,
                    receiver, CurrentTime);
  ASSERT_TRUE(PumpUntil([&] { return type_on_receiver() == incr; }));
  // Taking the first part brings the next.
  XDeleteProperty(display, receiver, property);
  ASSERT_TRUE(PumpUntil([&] { return type_on_receiver() == peer_->atom("UTF8_STRING"); }));

  AdvanceClock(static_cast<std::uint32_t>(Backend::kTransferTimeoutMs) + 1);
  XDeleteProperty(display, receiver, property);
  ASSERT_TRUE(layer_caught_up());
  EXPECT_EQ(type_on_receiver(), static_cast<Atom>(None)) << "a part came after the time allowed";
  XDestroyWindow(display, receiver);
}

}  // namespace
}  // namespace win::testing
