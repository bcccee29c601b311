// Another X client for tests: it looks at the program's windows from outside, acts as the user
// through XTest, copies and pastes through the CLIPBOARD selection and grabs keys.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/surface.h"

struct _XDisplay;

namespace lingvaro::testing {

// X identifiers without the X headers (whose macros clash with other libraries' names).
using XId = unsigned long;

class X11Peer {
 public:
  // Opens its own connection to `display_name`; `ok()` says whether that worked.
  explicit X11Peer(const std::string& display_name);
  ~X11Peer();
  X11Peer(const X11Peer&) = delete;
  X11Peer& operator=(const X11Peer&) = delete;

  bool ok() const { return display_ != nullptr; }
  _XDisplay* display() const { return display_; }
  XId root() const { return root_; }
  XId atom(const char* name) const;

  // Windows as others see them.
  std::string Utf8Property(XId window, const char* property) const;
  std::string ClassHint(XId window) const;  // "name/class"
  bool IsMapped(XId window) const;
  bool IsOverrideRedirect(XId window) const;
  std::vector<XId> AtomList(XId window, const char* property) const;
  // Whether the window's _NET_WM_STATE holds `state` ("_NET_WM_STATE_MODAL").
  bool HasWmState(XId window, const char* state) const;
  // A property of 32-bit items (CARDINAL, WINDOW), empty when the window has none.
  std::vector<long> Longs(XId window, const char* property) const;
  // The window's _NET_WM_USER_TIME, nullopt when it has none.
  std::optional<unsigned long> UserTime(XId window) const;
  // Where the server shows the window, in root coordinates.
  struct Bounds {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  Bounds RootBounds(XId window) const;
  // The min and max sizes of WM_NORMAL_HINTS (width, height each), zero where not given.
  struct SizeHints {
    int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
    friend bool operator==(const SizeHints&, const SizeHints&) = default;
  };
  SizeHints NormalHints(XId window) const;

  // The user, through XTest (screen coordinates, key symbols).
  void MoveTo(int x, int y);
  void Click(int x, int y, unsigned button = 1);
  void PressKey(XId sym);
  // Presses the key while the modifier's key (XK_Alt_L, XK_Shift_L, XK_Control_L) is held.
  void PressKeyWith(XId modifier, XId sym);
  // Half a key press, for a chord whose keys go down and up at the user's pace.
  void KeyDown(XId sym);
  void KeyUp(XId sym);
  void DoubleClick(int x, int y);
  void TypeAscii(std::string_view text);
  // Types a character the keyboard has no key for: a spare key code is given its key symbol
  // (as an input method or a layout switch would), pressed, and given back.
  void TypeKeySym(XId sym);
  // Gives the keyboard focus to `window`, as a window manager does on a click.
  void Focus(XId window);
  // The window that has the keyboard focus.
  XId FocusedWindow() const;
  // The server's time now: an empty change of a property of the peer's own window comes back
  // stamped with it (a round trip).
  unsigned long ServerTime();
  // The close button of a window manager's frame: WM_DELETE_WINDOW sent to `window`.
  void AskToClose(XId window);
  // Whether `upper` is stacked above `lower` on the screen: in the window manager's stacking list
  // of the windows it frames (`managed`), else among the root's children.
  bool StackedAbove(XId upper, XId lower, bool managed) const;
  // Minimises `window` from outside: asks the window manager as a task bar does
  // (WM_CHANGE_STATE), or, without a manager, does what a manager would (WM_STATE iconic, the
  // window unmapped).
  void Iconify(XId window, bool manager_runs);
  // Asks the window manager to maximise `window` or to restore it, as a task bar does.
  void AskMaximized(XId window, bool maximized);
  // Asks the window manager to add or remove one or two _NET_WM_STATE states of `window`
  // ("_NET_WM_STATE_SHADED"), as a task bar does.
  void AskWmState(XId window, bool on, const char* state, const char* other_state = nullptr);
  // Workspaces, counted from 0, as a pager asks for them: the manager shows workspace `desktop`,
  // or moves `window` to it (without showing it).
  void ShowDesktop(long desktop);
  void SendToDesktop(XId window, long desktop);
  void Flush() const;

  // Clipboard: asks the owner for `target`; the answer arrives in `clipboard_reply()` while
  // HandleEvents runs (nullopt until then; an empty optional string for a refusal is "").
  void RequestClipboard(const char* target);
  const std::optional<std::string>& clipboard_reply() const { return clipboard_reply_; }
  std::string clipboard_reply_type() const { return reply_type_; }
  // Takes the CLIPBOARD with `text` (UTF-8) and serves it from HandleEvents; a text of more
  // than kPartSize bytes goes in parts (INCR). Receiving takes parts too.
  static constexpr std::size_t kPartSize = 64 * 1024;
  void Copy(std::string text);
  // What the peer offers as the CLIPBOARD's owner, beyond its text.
  struct Offer {
    std::string text;  // UTF-8
    // Other targets with their 8-bit values: the peer then answers TARGETS too, listing them
    // after UTF8_STRING (without them it answers no TARGETS request, as some owners do).
    std::vector<std::pair<std::string, std::string>> targets;
    // The size the start of a transfer in parts tells, when not the text's own (the text then
    // goes in parts whatever its size).
    std::optional<long> announced_size;
    // The text goes whole, in one property made of appended pieces, however large it is.
    bool whole = false;
  };
  void Copy(Offer offer);
  // A text is going out in parts.
  bool sending() const { return sending_; }

  // A passive grab of the key on the root window; false when another client has it.
  bool GrabKey(XId sym, unsigned modifiers);
  void UngrabKey(XId sym, unsigned modifiers);

  // A pixel of the screen as 0xRRGGBB, and the whole screen.
  unsigned long ScreenPixel(int x, int y) const;
  win::detail::Surface Screenshot() const;

  // Handles what has arrived for the peer (selection requests and replies); other events go to
  // the handler set here (it gets an XEvent*).
  void HandleEvents();
  void SetOtherEventHandler(std::function<void(const void*)> handler) {
    other_events_ = std::move(handler);
  }
  int fd() const;

 private:
  void Serve(const void* request);  // an XSelectionRequestEvent
  // Puts the text on the requestor's property as the offer says.
  void ServeText(XId requestor, XId property);
  void OnProperty(const void* event);  // an XPropertyEvent
  void ReadReply(XId property);
  std::vector<long> ReadLongs(XId window, XId property, XId type) const;
  // A request to the window manager: a client message about `window` sent to the root.
  void SendToManager(XId window, const char* message, std::initializer_list<long> data);

  _XDisplay* display_ = nullptr;
  XId root_ = 0;
  XId window_ = 0;
  std::optional<std::string> clipboard_reply_;
  std::string reply_type_;
  Offer offer_;
  std::vector<int> borrowed_keys_;
  // Texts in parts (INCR), both ways.
  bool receiving_parts_ = false;
  std::string received_;
  XId sending_to_ = 0;
  XId sending_property_ = 0;
  std::size_t sent_ = 0;
  bool sending_ = false;
  std::function<void(const void*)> other_events_;
};

// Lets the layer (through its message pump) and the peer handle what arrives until `done`
// says so; false after `timeout_ms` of real time without it. It waits in poll() on both
// connections, a bounded wait on real events.
bool PumpUntil(X11Peer& peer, int layer_fd, const std::function<bool()>& done,
               int timeout_ms = 10000);
// The same, waiting on every descriptor `layer_fds` gives (asked anew each round).
bool PumpUntil(X11Peer& peer, const std::function<std::vector<int>()>& layer_fds,
               const std::function<bool()>& done, int timeout_ms = 10000);

}  // namespace lingvaro::testing
