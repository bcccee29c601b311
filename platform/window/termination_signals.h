// The program's end by a termination signal (SIGTERM, SIGINT, SIGHUP), taken the way the end of
// the desktop session is: the top-level windows are asked (WM_QUERYENDSESSION) and told
// (WM_ENDSESSION), so that the program unloads as usual and leaves its loop with its own exit
// code. A signal only marks the request; the thread that made the guard ends the session in its
// message loop, the next time it looks for a message.
#pragma once

namespace win {

class TerminationSignalsEndSession {
 public:
  // Takes the three signals for the calling thread's message loop. One guard at a time. A signal
  // the program was started with ignored (nohup, the background job of a script) stays ignored.
  TerminationSignalsEndSession();
  // Gives the signals it took back to what handled them before.
  ~TerminationSignalsEndSession();
  TerminationSignalsEndSession(const TerminationSignalsEndSession&) = delete;
  TerminationSignalsEndSession& operator=(const TerminationSignalsEndSession&) = delete;
};

namespace detail {

// Readable while a signal waits to be taken (-1 without a guard): a backend that blocks on
// descriptors waits on this one too. The descriptor stays open for the process's life.
int TerminationSignalFd();
// True on the guard's thread from a signal's arrival until its message loop takes it (false on
// any other thread, and without a guard). A wait of that thread outside the message loop (a
// synchronous transfer) gives up then, so that the loop takes the signal at once.
bool TerminationSignalWaits();
// On the guard's thread, when a signal came since the last call: ends the session for every
// top-level window and posts WM_QUIT (0, unless the program posts its own code as it unloads),
// so that every modal loop then running (a message box, a dialog, a menu, a modal form), or
// opened while the program unloads, ends. From then on the signals do what they did before the
// guard, so that another one ends a program that cannot unload when that was the default. Leaves
// alone a program without a guard.
void EndSessionIfSignalled();

}  // namespace detail
}  // namespace win
