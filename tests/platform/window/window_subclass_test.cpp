// SetWindowSubclass entries: their order and data, removal in any order and while they run,
// living with procedures installed through SetWindowLongPtrW, and the window's destruction.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/last_error.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

constexpr UINT kProbe = WM_USER + 1;
// Differs from the 0 that an unanswered message usually yields, so a matching result shows that
// the probe reached the base procedure and its answer came back up the chain.
constexpr LRESULT kBaseAnswer = 42;

// Names in the order in which the procedures ran, separated by single spaces. All procedures write
// to it, so a test must clear it before the messages it wants to see.
std::string g_entry_trace;

void Note(const std::string& name) {
  if (!g_entry_trace.empty())
    g_entry_trace += ' ';
  g_entry_trace += name;
}

// What an entry does, reached through its reference data.
struct Behaviour {
  std::string name;
  std::function<void(HWND)> on_probe;  // runs before the probe is passed on
  // When false, the entry answers WM_NCDESTROY itself and does not call DefSubclassProc.
  bool passes_ncdestroy = true;
};

// The reference data is the address of a Behaviour, which must stay valid for as long as the entry
// is set. It is read anew for each message, so a test can change an entry's behaviour without
// setting it again.
LRESULT TracingEntry(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                     DWORD_PTR ref_data) {
  const Behaviour& behaviour = *reinterpret_cast<const Behaviour*>(ref_data);
  if (msg == kProbe) {
    Note(behaviour.name);
    if (behaviour.on_probe)
      behaviour.on_probe(hwnd);
  }
  if (msg == WM_NCDESTROY) {
    Note(behaviour.name);
    if (!behaviour.passes_ncdestroy)
      return 0;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// A second procedure: the same id with another procedure is another entry.
LRESULT OtherEntry(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR) {
  if (msg == kProbe)
    Note("other" + std::to_string(id));
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// The end of the chain: it answers the probe and WM_NCDESTROY itself, so "base" in a trace means
// that everything above passed the message on.
LRESULT EntryBaseProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kProbe || msg == WM_NCDESTROY) {
    Note("base");
    return msg == kProbe ? kBaseAnswer : 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// A window procedure has no reference data, so the procedure to call next sits in a global. One is
// enough because the tests install OldStyleProc once at a time and put the previous procedure back
// before installing it again.
WNDPROC g_old_style_previous = nullptr;
LRESULT OldStyleProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kProbe)
    Note("old");
  return CallWindowProcW(g_old_style_previous, hwnd, msg, wparam, lparam);
}

class WindowSubclassTest : public LayerTest {
 protected:
  // The window class must be registered before MakeWindow can use it. The behaviours are named
  // "e0" to "e3" after their index, which is what the expected traces spell out.
  void SetUp() override {
    LayerTest::SetUp();
    g_entry_trace.clear();
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
      behaviours_[i].name = "e" + std::to_string(i);
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &EntryBaseProc;
    wc.lpszClassName = u"SubclassEntryBase";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    hwnd_ = MakeWindow();
    ASSERT_TRUE(hwnd_);
  }

  static HWND MakeWindow() {
    return CreateWindowExW(0, u"SubclassEntryBase", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  }

  // Sets entry `id` of TracingEntry with behaviour `behaviours_[id]`.
  BOOL Set(UINT_PTR id) {
    // The id doubles as the index into behaviours_, so it must lie between 0 and 3. Setting the
    // same id again with another behaviour needs a direct call to SetWindowSubclass.
    return SetWindowSubclass(hwnd_, &TracingEntry, id,
                             reinterpret_cast<DWORD_PTR>(&behaviours_[id]));
  }
  BOOL Remove(UINT_PTR id) { return RemoveWindowSubclass(hwnd_, &TracingEntry, id); }

  // Clears the trace first, so the result holds this probe alone. The expectation on the answer
  // also checks that the entries hand the base procedure's result back unchanged.
  std::string Probe() {
    g_entry_trace.clear();
    EXPECT_EQ(SendMessageW(hwnd_, kProbe, 0, 0), kBaseAnswer);
    return g_entry_trace;
  }

  WNDPROC CurrentProc() const {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC));
  }

  HWND hwnd_ = nullptr;
  // Entries hold raw addresses of these elements; a fixed array never moves them.
  std::array<Behaviour, 4> behaviours_;
};

TEST_F(WindowSubclassTest, EntriesRunNewestFirstWithTheirReferenceData) {
  ASSERT_TRUE(Set(1));
  ASSERT_TRUE(Set(2));
  // Id 1 is already in use with TracingEntry, but the procedure is part of the key, so this adds a
  // third entry on top.
  ASSERT_TRUE(SetWindowSubclass(hwnd_, &OtherEntry, 1, 0));
  EXPECT_EQ(Probe(), "other1 e2 e1 base");

  DWORD_PTR data = 0;
  ASSERT_TRUE(GetWindowSubclass(hwnd_, &TracingEntry, 2, &data));
  EXPECT_EQ(data, reinterpret_cast<DWORD_PTR>(&behaviours_[2]));
  EXPECT_FALSE(GetWindowSubclass(hwnd_, &TracingEntry, 3, &data));
  // The failed lookup must also overwrite the output, which still held the address found for entry
  // 2.
  EXPECT_EQ(data, 0u);

  // Setting a pair again changes its data and keeps its place.
  ASSERT_TRUE(
      SetWindowSubclass(hwnd_, &TracingEntry, 1, reinterpret_cast<DWORD_PTR>(&behaviours_[3])));
  // Behaviour 3 now shows up where "e1" stood, below e2. A new entry would have come first.
  EXPECT_EQ(Probe(), "other1 e2 e3 base");
}

TEST_F(WindowSubclassTest, EntriesComeOffInEveryOrder) {
  // std::next_permutation visits all six orders only when it starts from the ascending one.
  std::array<UINT_PTR, 3> order{1, 2, 3};
  do {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    for (UINT_PTR id : {1, 2, 3})
      ASSERT_TRUE(Set(id));
    // Ids are set in ascending order, so they run in descending order. For the removal order 2, 1,
    // 3 the traces are "e3 e1 base", "e3 base" and "base".
    std::vector<UINT_PTR> left{3, 2, 1};
    for (UINT_PTR id : order) {
      ASSERT_TRUE(Remove(id));
      EXPECT_FALSE(Remove(id)) << "gone already";
      std::erase(left, id);
      std::string expected;
      for (UINT_PTR l : left)
        expected += "e" + std::to_string(l) + " ";
      EXPECT_EQ(Probe(), expected + "base");
    }
    EXPECT_EQ(CurrentProc(), &EntryBaseProc) << "the window has its own procedure back";
  } while (std::next_permutation(order.begin(), order.end()));
}

// Entries a and b, a leaves, c comes (with a's procedure and id): b stays, and the window's own
// procedure runs again once all of them left.
TEST_F(WindowSubclassTest, AnEntrySetAfterAnEarlierOneLeftKeepsTheOthers) {
  ASSERT_TRUE(Set(1));  // a
  ASSERT_TRUE(Set(2));  // b
  ASSERT_TRUE(Remove(1));
  ASSERT_TRUE(SetWindowSubclass(hwnd_, &TracingEntry, 1,
                                reinterpret_cast<DWORD_PTR>(&behaviours_[3])));  // c
  // The removal gave up the old place, so the same procedure and id now come in as the newest
  // entry, above b.
  EXPECT_EQ(Probe(), "e3 e2 base");
  ASSERT_TRUE(Remove(2));
  EXPECT_EQ(Probe(), "e3 base");
  ASSERT_TRUE(Remove(1));
  EXPECT_EQ(Probe(), "base");
  EXPECT_EQ(CurrentProc(), &EntryBaseProc);
}

TEST_F(WindowSubclassTest, EntriesRemovedOrSetWhileOneRunsChangeOnlyLaterMessages) {
  // Id 0 is set first and lies lowest, so the probe runs e2, then e1, then e0.
  for (UINT_PTR id : {0, 1, 2})
    ASSERT_TRUE(Set(id));
  // The middle entry takes itself and the one below out, and adds a new one on top.
  behaviours_[1].on_probe = [this](HWND) {
    behaviours_[1].on_probe = nullptr;
    EXPECT_TRUE(Remove(1));
    EXPECT_TRUE(Remove(0));
    EXPECT_TRUE(Set(3));
  };
  EXPECT_EQ(Probe(), "e2 e1 base") << "the running entry passes the message on past e0";
  // The new entry missed the first probe because that message had already passed the top when it
  // was set. The next probe starts above it.
  EXPECT_EQ(Probe(), "e3 e2 base");
}

// The outer probe notes "e1" and then sends an inner one, which runs "e1 e0 base" to its end. Only
// then does the outer probe go on with "e0 base", so each message must keep its own position in
// the chain.
TEST_F(WindowSubclassTest, AnEntryMaySendToItsWindowAgain) {
  ASSERT_TRUE(Set(0));
  ASSERT_TRUE(Set(1));
  behaviours_[1].on_probe = [this](HWND hwnd) {
    behaviours_[1].on_probe = nullptr;
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), kBaseAnswer);
  };
  EXPECT_EQ(Probe(), "e1 e1 e0 base e0 base");
}

TEST_F(WindowSubclassTest, EntriesLiveWithProceduresInstalledThroughTheWindowLong) {
  ASSERT_TRUE(Set(0));
  g_old_style_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OldStyleProc)));
  ASSERT_TRUE(Set(1));
  EXPECT_EQ(Probe(), "old e1 e0 base") << "entries stay where the first one went";
  ASSERT_TRUE(Remove(0));
  ASSERT_TRUE(Remove(1));
  // The procedure saved when OldStyleProc went in must still lead to the base procedure, although
  // no entry is left between them.
  EXPECT_EQ(Probe(), "old base");
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old_style_previous));
  EXPECT_EQ(Probe(), "base");
  EXPECT_EQ(CurrentProc(), &EntryBaseProc);

  // A procedure installed before the first entry goes on working below the entries.
  g_old_style_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OldStyleProc)));
  ASSERT_TRUE(Set(2));
  EXPECT_EQ(Probe(), "e2 old base");
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old_style_previous));
  // Writing the window's procedure while e2 is set takes OldStyleProc out from below the entry;
  // the entry itself stays on.
  EXPECT_EQ(Probe(), "e2 base");

  // That procedure installed again comes above the entries, and the entries still pass on to
  // the window's own procedure (not to the new one, which would call them again).
  g_old_style_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OldStyleProc)));
  EXPECT_EQ(Probe(), "old e2 base");
  ASSERT_TRUE(Remove(2));
  EXPECT_EQ(Probe(), "old base");
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old_style_previous));
  EXPECT_EQ(Probe(), "base");
  EXPECT_EQ(CurrentProc(), &EntryBaseProc);
}

TEST_F(WindowSubclassTest, DestructionReachesEveryEntryOnceAndEndsThem) {
  struct Case {
    const char* name;
    bool middle_passes_it_on;
    const char* expected;
  };
  const Case cases[] = {
      {"all pass it on", true, "e2 e1 e0 base"},
      {"the middle one answers it", false, "e2 e1 e0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case destroys its window, so each needs a fresh one.
    hwnd_ = MakeWindow();
    behaviours_[1].passes_ncdestroy = c.middle_passes_it_on;
    for (UINT_PTR id : {0, 1, 2})
      ASSERT_TRUE(Set(id));
    g_entry_trace.clear();
    ASSERT_TRUE(DestroyWindow(hwnd_));
    // In the second case e1 does not pass the message on, yet e0 still has to receive it once, so
    // that every entry can clean up. The base procedure is then not reached.
    EXPECT_EQ(g_entry_trace, c.expected);
    EXPECT_FALSE(GetWindowSubclass(hwnd_, &TracingEntry, 0, nullptr));
    // The handle is stale by now, so no new entry can be set on it.
    EXPECT_FALSE(Set(3));
  }
}

TEST_F(WindowSubclassTest, AnEntryMayDestroyItsWindowWhileItRuns) {
  for (UINT_PTR id : {0, 1, 2})
    ASSERT_TRUE(Set(id));
  // WM_NCDESTROY comes back through this same entry but does not run on_probe, so the window is
  // destroyed once. In the trace below, the first "e2 e1" and the last "base" belong to the probe,
  // and "e2 e1 e0 base" between them to the destruction.
  behaviours_[1].on_probe = [](HWND hwnd) { DestroyWindow(hwnd); };
  g_entry_trace.clear();
  SendMessageW(hwnd_, kProbe, 0, 0);
  // WM_NCDESTROY went through every entry inside the probe; the probe itself then found the
  // entries below gone with the window.
  EXPECT_EQ(g_entry_trace, "e2 e1 e2 e1 e0 base base");
  EXPECT_FALSE(IsWindow(hwnd_));
}

TEST_F(WindowSubclassTest, RefusalsSayWhy) {
  const HWND stale = MakeWindow();
  DestroyWindow(stale);
  HWND foreign = nullptr;
  // A window belongs to the thread that creates it. Joining makes sure that the handle is written
  // before it is read here.
  std::thread([&] { foreign = MakeWindow(); }).join();
  ASSERT_TRUE(foreign);

  struct Case {
    const char* name;
    HWND hwnd;
    SUBCLASSPROC proc;
    DWORD error;
  };
  const Case cases[] = {
      {"stale handle", stale, &TracingEntry, ERROR_INVALID_WINDOW_HANDLE},
      {"null window", nullptr, &TracingEntry, ERROR_INVALID_WINDOW_HANDLE},
      {"desktop", GetDesktopWindow(), &TracingEntry, ERROR_INVALID_WINDOW_HANDLE},
      {"another thread's window", foreign, &TracingEntry, ERROR_ACCESS_DENIED},
      {"no procedure", hwnd_, nullptr, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the code left by the preceding case, which may be the same one and would hide a call
    // that sets none.
    SetLastError(0);
    EXPECT_FALSE(SetWindowSubclass(c.hwnd, c.proc, 1, 0));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_FALSE(RemoveWindowSubclass(c.hwnd, c.proc, 1));
  }
  // The result is 0 and not kBaseAnswer: with no subclass call running there is no position in a
  // chain to go on from, so the base procedure is not called.
  EXPECT_EQ(DefSubclassProc(hwnd_, kProbe, 0, 0), 0) << "outside a subclass procedure";
  EXPECT_EQ(Probe(), "base");
}

TEST_F(WindowSubclassTest, ExhaustedMemoryRefusesNewEntriesUntilSomeAreGone) {
  // Room for two entries, which ids 0 and 1 use up.
  LimitSubclassEntries(2);
  ASSERT_TRUE(Set(0));
  ASSERT_TRUE(Set(1));
  SetLastError(0);
  EXPECT_FALSE(Set(2));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_TRUE(Set(1)) << "new data for an entry needs no memory";
  EXPECT_EQ(Probe(), "e1 e0 base");

  ASSERT_TRUE(Remove(0));
  EXPECT_TRUE(Set(2));
  // Entries 1 and 2 are still set and fill the limit. They are not removed by hand, so both calls
  // below succeed only if the destruction gives both places back.
  DestroyWindow(hwnd_);
  hwnd_ = MakeWindow();
  EXPECT_TRUE(Set(0)) << "a destroyed window's entries are freed";
  EXPECT_TRUE(Set(1));
}

}  // namespace
}  // namespace win::testing
