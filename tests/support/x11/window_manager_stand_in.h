// A small reparenting window manager for tests, on its own connection and thread: it announces
// itself (_NET_SUPPORTING_WM_CHECK), frames each managed window with fixed borders and a title
// bar (_NET_FRAME_EXTENTS), places the frame's corner where the client asked (north-west
// gravity), gives the focus on a click (WM_TAKE_FOCUS when the client takes part), and lets
// the test act as the user on the frames: close, minimise, restore, maximise, move.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/task_queue.h"
#include "tests/support/x11/x11_peer.h"

namespace lingvaro::testing {

class WindowManagerStandIn {
 public:
  static constexpr int kBorder = 4;
  static constexpr int kTitle = 24;

  explicit WindowManagerStandIn(const std::string& display_name);
  ~WindowManagerStandIn();  // gives the screen up; the frames go, the clients stay
  WindowManagerStandIn(const WindowManagerStandIn&) = delete;
  WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

  // True when it could become the screen's manager.
  bool ok() const { return ok_; }

  struct Managed {
    XId client = 0;
    XId frame = 0;
    int x = 0, y = 0;           // the frame's corner
    int width = 0, height = 0;  // the client's size
    bool iconic = false;
    bool maximized = false;
    std::vector<std::string> protocols;  // WM_PROTOCOLS of the client
    bool input_hint = false;
    int takes_focus = 0;    // WM_TAKE_FOCUS messages sent
    int ignore_unmaps = 0;  // unmaps the manager made itself
    int saved_x = 0, saved_y = 0, saved_width = 0, saved_height = 0;  // before maximising
  };
  // The managed window of `client`, if any.
  std::optional<Managed> Find(XId client);

  // The user, through the frame.
  void Close(XId client);                    // the close button: WM_DELETE_WINDOW
  void Iconify(XId client);                  // the minimise button
  void Deiconify(XId client);                // a click on the task bar
  void Maximize(XId client, bool on);        // the maximise button
  void MoveFrame(XId client, int x, int y);  // dragging the title bar
  void ClickFrame(XId client);               // a click on the title bar: raise and focus

 private:
  void Serve();
  void Run(const std::function<void()>& fn);
  void OnEvent(const void* event);
  void Manage(XId client);
  void Unmanage(XId client);
  void PlaceClient(Managed& m);  // frame and client after a change; tells the client
  void Focus(Managed& m, unsigned long time);
  void SetState(Managed& m);

  _XDisplay* display_ = nullptr;
  XId root_ = 0;
  XId check_ = 0;
  bool ok_ = false;
  std::recursive_mutex mutex_;  // held while the manager works
  std::map<XId, Managed> managed_;
  test_support::TaskQueue tasks_;
  std::thread thread_;
};

}  // namespace lingvaro::testing
