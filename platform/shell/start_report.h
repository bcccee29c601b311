// A started program's report that its start has finished, for a starter that keeps something
// (the updater keeps the old translator's backup) until the program it starts shows that it runs.
//
// A program started by CreateProcessArgvW with STARTF_REPORTSTART in the start-up information's
// dwFlags holds, as the descriptor whose number the environment variable LINGVARO_START_REPORT
// names (always 3, so that a shell script can write to it too), one end of a stream socket whose
// other end the starter keeps; ReportStartFinished writes one byte into it and closes it. The layer
// makes that descriptor close-on-exec at its first look, takes the variable out of its own
// environment then, and leaves it out of the environment of every program it starts, so that no
// grandchild reports in the program's place. A program that knows nothing of the report (a
// script, an older version) never reports: its starter learns only of its end.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/base/win_types.h"

namespace win {

// The layer's own flag for STARTUPINFOW::dwFlags.
inline constexpr DWORD STARTF_REPORTSTART = 0x40000000;

// What is known of a start.
inline constexpr DWORD START_PENDING = 0;   // the program runs and has not reported yet
inline constexpr DWORD START_REPORTED = 1;  // it reported that its start has finished
inline constexpr DWORD START_ENDED = 2;  // it ended without a report (GetExitCodeProcess says how)

// The state of the start of hProcess, a program started with STARTF_REPORTSTART. While the
// state is START_PENDING, a message loop of the thread that started the program waits for a
// change whenever it has nothing else to do (as for another thread's work: it reports no stall
// and moves no virtual clock), and a change posts WM_NULL to that thread, which wakes the loop.
// The watch ends when the program's handles are closed. FALSE with ERROR_INVALID_HANDLE for a
// handle that is no process, ERROR_INVALID_PARAMETER for one started without the flag.
BOOL GetProcessStartState(HANDLE hProcess, DWORD* lpState);

// Takes the report this process was started with: the first thing a program that reports does,
// before anything opens a descriptor. A program started with the variable but without the
// descriptor (a script that reported and then ran the program in its place) would otherwise find
// under that number whatever it opened since, its display connection for one. Only one end of an
// unnamed pair of stream sockets, as a starter makes it, is taken (and made close-on-exec); any
// other descriptor under that number is left as it is. The variable goes from the environment
// either way. Later calls do nothing.
void TakeStartReport();

// In a program started with STARTF_REPORTSTART: tells the starter that the start has finished.
// Does nothing in a program started otherwise, and after the first call. Takes the report first
// when TakeStartReport has not.
void ReportStartFinished();

namespace detail {

inline constexpr char kStartReportVariable[] = "LINGVARO_START_REPORT";
inline constexpr int kStartReportDescriptor = 3;

// The descriptor of the report this process was started with, taken at the first call as
// TakeStartReport does; -1 when there is none (no variable, or one that names no end of an
// unnamed stream socket pair) or once the report was made.
int TakeInheritedStartReport();

struct ChildState;

// What is known of one child's start, shared by its process handles: settled from the outset
// for a recorded start, else watched by a thread of its own until the child reports or ends.
class StartWatch {
 public:
  static std::shared_ptr<StartWatch> Settled(DWORD state);
  // Watches a child spawned with a start report; the calling thread is the one woken. Without the
  // means to watch (no descriptor left), the start stays pending: the exit code tells the rest.
  static std::shared_ptr<StartWatch> Begin(std::shared_ptr<ChildState> child);
  ~StartWatch();
  StartWatch(const StartWatch&) = delete;
  StartWatch& operator=(const StartWatch&) = delete;

  DWORD State() const { return state_.load(); }

 private:
  explicit StartWatch(DWORD state) : state_(state) {}
  void Watch(const std::shared_ptr<ChildState>& child, DWORD starter);
  void EndWork();

  std::atomic<DWORD> state_;
  int stop_fd_ = -1;
  std::atomic<bool> work_announced_{false};
  std::thread thread_;
};

}  // namespace detail

}  // namespace win
