// The program's end by a termination signal (SIGTERM, SIGINT, SIGHUP), taken the way the end of
// the desktop session is: the top-level windows are asked (WM_QUERYENDSESSION) and told
// (WM_ENDSESSION), so that the program unloads as usual and leaves its loop with its own exit
// code. A signal only marks the request; the thread that made the guard ends the session in its
// message loop, the next time it looks for a message.
#pragma once

namespace win {

class TerminationSignalsEndSession {
 public:
  // Takes the three signals for the calling thread's message loop. One guard at a time.
  TerminationSignalsEndSession();
  // Gives the signals back to what handled them before.
  ~TerminationSignalsEndSession();
  TerminationSignalsEndSession(const TerminationSignalsEndSession&) = delete;
  TerminationSignalsEndSession& operator=(const TerminationSignalsEndSession&) = delete;
};

namespace detail {

// Readable while a signal waits to be taken (-1 without a guard): a backend that blocks on
// descriptors waits on this one too.
int TerminationSignalFd();
// On the guard's thread, when a signal came since the last call: ends the session for every
// top-level window. From then on the signals have their default action again, so that another
// one ends a program that cannot unload. Leaves alone a program without a guard.
void EndSessionIfSignalled();

}  // namespace detail
}  // namespace win
