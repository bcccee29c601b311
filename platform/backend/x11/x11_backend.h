// The X11 backend: the layer's top-level windows become X windows fed from their surfaces, X
// events become input and messages, the CLIPBOARD selection and hot-key grabs follow the layer's
// clipboard and hot keys. The display belongs to the thread that installed the backend; the
// waiting thread sleeps in poll() on the X connection and a wake-up descriptor.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/backend/x11/x11_unmapped_window.h"
#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/window/backend.h"

namespace win::dbus {
class Bus;
class NameWatch;
}  // namespace win::dbus

namespace win::detail {

struct Window;
class SharedImage;
class X11SessionClient;
class StatusNotifierItems;
class DesktopNotifications;
struct NotifyIcon;

// Popups without a caption that belong to another window (menus, drop-down lists, tool tips)
// are placed by the program itself, never by the window manager.
bool IsOverrideRedirect(const Window& w);

class X11Backend : public Backend {
 public:
  // Null when the display cannot be opened (`display_name` null: $DISPLAY).
  static std::unique_ptr<X11Backend> Open(const char* display_name);
  ~X11Backend() override;

  std::uint64_t NowMs() const override;
  bool HasVirtualClock() const override { return false; }
  // Jumps the real clock ahead to `ms` (tests move it so); it runs on from there.
  void MoveClockTo(std::uint64_t ms) override;
  void Sleep(std::uint32_t ms) override;

  std::vector<MonitorLayout> Monitors() const override;
  void SetWorkArea(std::size_t monitor, const RECT& work) override;

  void WindowChanged(HWND top_level) override;
  void TopLevelCreated(HWND hwnd) override;
  void TopLevelDestroyed(HWND hwnd) override;
  void TopLevelPlaced(HWND hwnd) override;
  void TopLevelTextChanged(HWND hwnd) override;
  void TopLevelIconChanged(HWND hwnd) override;

  bool GrabHotKey(UINT modifiers, UINT vk) override;
  void ReleaseHotKey(UINT modifiers, UINT vk) override;
  void ClipboardChanged() override;
  void CursorChanged(HCURSOR cursor) override;
  void TrayIconsChanged() override;
  bool ComposesLayeredWindows() const override { return CompositorRunning(); }

  bool DispatchDisplayEvents() override;
  bool WaitForDisplay(std::optional<std::uint64_t> due_ms) override;
  void WakeUp() override;

  // Back to the initial state: the drawn balloons are closed, then as ReleaseDesktop; the
  // program is starting again, as far as the keyboard is concerned.
  void Reset() override;

  Display* display() const { return display_; }
  // The X window that shows a top-level window (0 while it has none).
  ::Window XWindowOf(HWND hwnd) const;
  // Sends everything queued to the X server and waits until it has handled it.
  void Flush();

 private:
  struct Mirror {
    ::Window xid = 0;
    bool mapped = false;
    bool iconic = false;
    bool ever_mapped = false;
    // The manager unmapped the window while the layer shows it (a workspace not shown, or a
    // minimise it has not said yet); it is mapped again by the manager.
    bool unmapped_by_manager = false;
    // Where the X window is, or is about to be once the requests in `requested` are answered
    // (the client area at the frame's corner for a framed window; see XPlacement).
    RECT placed{};
    // The size the program last gave the window, which its size hints follow.
    SIZE asked{};
    // Placements asked of the server (through the window manager, when one runs) whose answer
    // has not come yet, oldest first, with the serial of their request; and the answer just
    // taken, which a window manager may confirm twice (a real and a synthetic ConfigureNotify,
    // one after the other in either order).
    struct Request {
      RECT place{};
      unsigned long serial = 0;
    };
    std::deque<Request> requested;
    struct Answer {
      RECT place{};
      bool synthetic = false;  // sent by the window manager rather than by the server
    };
    std::optional<Answer> last_answer;
    // The size hints last given, so that they are given again only when they change.
    struct SizeHints {
      bool fixed = false;  // no sizing border: the size stays from `min` to `max`
      SIZE min{};
      SIZE max{};
      friend bool operator==(const SizeHints&, const SizeHints&) = default;
    };
    std::optional<SizeHints> size_hints;
    std::string title;
    HICON icon = nullptr;
    bool activation_requested = false;
    // The layer made the window active while the user was in another program: the keyboard was
    // not asked for it, and is once the user acts in the window (KeyboardStaysElsewhere).
    bool keyboard_withheld = false;
    std::optional<Time> user_time;  // the _NET_WM_USER_TIME last given, nullopt for none
    bool painted = false;           // the layer has drawn the window since it got its X window
    // The shapes last given to the server: reshaping exposes the window, so it is done only on
    // a change (an exposure asks for a repaint, which would reshape again).
    std::optional<std::optional<Region>> bounding;
    std::optional<bool> click_through;
    std::shared_ptr<SharedImage> shared;  // the pixels in shared memory, when the server can
    // A layered window shown while a compositing manager runs has a 32-bit visual with alpha,
    // its own colormap and a GC of that depth.
    bool argb = false;
    Visual* argb_visual = nullptr;
    Colormap colormap = 0;
    GC argb_gc = nullptr;
    // Framed by the window manager (x11_frames.cpp): the X window is the client area.
    bool desktop_frame = false;
    bool maximized = false;  // as the window manager was last told or showed
    // What the manager was told the window is (AnnounceKind): its _NET_WM_WINDOW_TYPE, the X
    // window of its owner (WM_TRANSIENT_FOR, 0 for none) and whether it is modal.
    Atom type = 0;
    ::Window transient_for = 0;
    bool modal = false;
  };

  // The layer shows the window (visible, not minimised) and its X window is mapped.
  static bool OnScreen(const Window& w, const Mirror& mirror);

  explicit X11Backend(Display* display);
  // Gives back what the program holds of the desktop (X windows, grabs, the clipboard, tray
  // icons, the session bus's objects) without touching the window layer, which may be gone
  // already when the backend goes at the program's end.
  void ReleaseDesktop();
  bool OnOwnerThread() const { return std::this_thread::get_id() == owner_thread_; }
  void InternAtoms();
  void LoadMonitors();

  // Windows (x11_windows.cpp).
  void Sync(HWND hwnd);
  ::Window CreateXWindow(HWND hwnd);
  void SetWindowProperties(HWND hwnd, Mirror& mirror);
  void SetInitialState(HWND hwnd, const Mirror& mirror);
  void SetTitle(HWND hwnd, Mirror& mirror);
  void PutSurface(HWND hwnd, const RECT* area);
  void FollowActivation(HWND hwnd, Mirror& mirror);
  void ApplyShape(HWND hwnd, Mirror& mirror);
  Atom WindowTypeOf(const Window& w) const;
  void AnnounceKind(HWND hwnd, Mirror& mirror);
  std::vector<HWND> OwnedMirrors(HWND owner) const;
  void FollowOwner(HWND owner, bool raise);

  // Placement (x11_placement.cpp). The size hints of a window without a sizing border follow
  // every size the program gives it, before the window is asked to take that size, so that a
  // window manager that honours the hints never pushes the window back to an older size. While
  // earlier sizes are still on their way the hints admit them too (a manager reads the hints
  // when it gets to them, and fits the window it has into them); they come down to the one size
  // once every request is answered. A size the layer takes from the manager never becomes a
  // hint: the manager, reading it late, would size the window to it again while other sizes
  // are on their way, and the two would take turns for ever.
  void SetSizeHints(HWND hwnd, Mirror& mirror, const RECT& placement);
  // Asks the server (through the manager, when one runs) for the program's placement `r`, the
  // size hints first.
  void AskForPlacement(HWND hwnd, Mirror& mirror, const RECT& r);
  static void Admit(Mirror::SizeHints& hints, SIZE size);
  // The X window's size for a placement (at least 1 by 1).
  static SIZE SizeOfPlacement(const RECT& placement);
  void RequestPlacement(Mirror& mirror, const RECT& placement);
  // Whether a ConfigureNotify placing the window at `now`, made when the server had handled the
  // program's requests up to `serial`, is only the answer to the program's own requests (or the
  // other notice of one), which the layer already has, or out of date; consumes the requests
  // it answers. A request the manager never answers stays until an answer to a later one comes.
  static bool AnswersOwnRequest(Mirror& mirror, const RECT& now, bool synthetic,
                                unsigned long serial);

  // Layered windows (x11_layered.cpp).
  std::shared_ptr<Surface> ShownPixels(HWND hwnd) const;
  std::optional<Region> ShownShape(HWND hwnd) const;
  void SetOpacity(HWND hwnd, Mirror& mirror);
  HWND WindowOfX(::Window xid) const;

  // Per-pixel alpha (x11_argb.cpp).
  bool CompositorRunning() const;
  // Gives `mirror` a 32-bit visual when the window should show its alpha; false otherwise.
  bool ChooseArgbVisual(HWND hwnd, Mirror& mirror, XVisualInfo& visual) const;
  void PutArgbPixels(HWND hwnd, Mirror& mirror, const Surface& pixels, const RECT& part);
  void ReleaseArgb(Mirror& mirror);
  // A hidden window about to be shown again whose visual no longer fits (a compositing manager
  // came or went) is given a new X window.
  bool NeedsOtherVisual(HWND hwnd, const Mirror& mirror) const;
  void DropXWindow(HWND hwnd, Mirror& mirror);
  mutable Atom compositor_selection_ = 0;  // _NET_WM_CM_S<screen>, interned when first needed

  // The session manager (x11_backend_session.cpp).
  void JoinSession();
  int SessionFd() const;  // -1 without a session manager
  bool HandleSession();
  std::shared_ptr<X11SessionClient> session_;

  // Events (x11_events.cpp, x11_input.cpp).
  void HandleEvent(XEvent& event);
  void HandlePointer(const XEvent& event);
  void HandleKey(XKeyEvent& event, bool press);
  // The layer's modifiers follow an event's `state`.
  void FollowModifiers(unsigned state);
  // The layer's key state follows the whole keyboard as the server has it now (a round trip);
  // the keys held then were pressed before the program had the keyboard.
  void FollowKeyboard();
  // A grab took the keyboard: the keys held were pressed for it (Alt of Alt+F4).
  void KeyboardTaken();
  // By key code: the keys held as the program saw them, and those of them pressed elsewhere or
  // for a grab, whose release is no keystroke of the program's.
  std::bitset<256> keys_down_;
  std::bitset<256> pressed_elsewhere_;
  void HandleFocus(const XFocusChangeEvent& event);
  // The window that the layer makes active because the server reports that it has the keyboard
  // focus (null otherwise): it is not asked for the focus again. A focus event may tell of a
  // state older than the program's last activation; asking for that window again would take the
  // keyboard from the window the program activated since.
  HWND focus_from_display_ = nullptr;
  // The program's X window that has the keyboard focus, as the focus events read so far tell;
  // 0 while another client's window has it.
  ::Window keyboard_window_ = 0;
  void FollowKeyboardFocus(const XFocusChangeEvent& event);
  // Before the program withdraws `w` (X window `xid`) while it has the keyboard, gives the
  // keyboard to w's owner, as a client with the focus may: X would put the focus on w's parent
  // (the manager's frame) and what the user types would be lost until the manager focuses
  // another window. Leaves the focus to X and the manager when w has no owner on the screen.
  void PassKeyboardToOwner(const Window& w, ::Window xid);
  void HandleClientMessage(const XClientMessageEvent& event);
  void HandleExpose(const XExposeEvent& event);
  void HandleConfigure(const XConfigureEvent& event);
  void HandleMapChange(const XEvent& event);
  void FollowManagerHiding(HWND hwnd);
  // What the desktop says now of X window `xid`, which the window manager has unmapped.
  UnmappedWindow DescribeUnmapped(::Window xid) const;

  // Clipboard: the program's copy served to others (x11_clipboard.cpp) and another program's copy
  // fetched (x11_clipboard_receive.cpp).
  void HandleSelectionRequest(const XSelectionRequestEvent& event);
  void HandleSelectionNotify(const XSelectionEvent& event);
  void HandleSelectionOwnerChange(const XEvent& event);
  void HandleSelectionClear(const XSelectionClearEvent& event);
  // Parts of large texts (INCR), both ways: the next part of a text sent when the receiver
  // deleted the one before, and each part of a text received.
  void HandleClipboardProperty(const XPropertyEvent& event);

  // Sending. A text larger than one request goes in parts; the bytes of the program's clipboard
  // are encoded once and shared by every transfer of them. A transfer whose receiver takes no
  // part for kTransferTimeoutMs is given up.
  static constexpr std::size_t kMaxPartSize = 256 * 1024;
  struct OutgoingTransfer {
    ::Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    DWORD sequence = 0;  // the clipboard's sequence number when the bytes were taken
    std::shared_ptr<const std::string> bytes;
    std::size_t sent = 0;
    std::uint64_t due_ms = 0;  // given up at this time unless the receiver takes a part
  };
  std::size_t PartSize() const;
  // The program's clipboard text in UTF-8 or Latin-1 with LF line ends; null when it has none.
  std::shared_ptr<const std::string> ClipboardBytes(Atom type);
  void SendText(::Window requestor, Atom property, Atom type,
                std::shared_ptr<const std::string> bytes);
  void SendNextPart(::Window requestor, Atom property);
  void ForgetTransfer(std::vector<OutgoingTransfer>::iterator transfer);
  // When the first transfer in progress is given up (nullopt: none is in progress).
  std::optional<std::uint64_t> NextTransferDue() const;
  std::vector<OutgoingTransfer> outgoing_;

  // Gives up the transfers whose receivers took no part in time (the event loop runs this with
  // the layer's clock).
  void ExpireOutgoingTransfers(std::uint64_t now_ms);

 public:
  // How long a receiver of a text in parts may take for a part before the transfer is given up.
  static constexpr std::uint64_t kTransferTimeoutMs = 10'000;
  // The most bytes of another program's text that are taken; a larger text is refused.
  static constexpr std::size_t kMaxReceivedBytes = 32 * 1024 * 1024;

 private:
  // Receiving: the targets the owner offers (TARGETS), then the password managers' mark when it
  // offers that, then the text as UTF-8 (Latin-1 when it has none), whole or in parts. A refused
  // text's parts still coming are deleted unread until the sender ends.
  struct IncomingCopy {
    enum class Step { kIdle, kTargets, kSecretMark, kText, kParts, kDraining };
    Step step = Step::kIdle;
    Time time = CurrentTime;  // when the owner took the selection: every request names it
    Atom target = None;       // asked for, its answer awaited
    bool secret = false;      // the owner marked the copy as a password manager's secret
    Atom type = None;         // of the text's parts
    std::string bytes;        // of the text received so far
  };
  void Fetch(IncomingCopy::Step step, Atom target, Atom property);
  void TakeTargets(Atom property);
  void TakeSecretMark(Atom property);
  void TakeTextReply(const XSelectionEvent& event);
  void TakeIncomingPart();
  void DrainIncomingPart();
  // The copy is not taken: the clipboard is emptied (a text too large, or memory short).
  void RefuseIncoming(bool parts_follow);
  void TakeIncomingText(Atom type, std::string_view bytes);
  IncomingCopy incoming_;

  // Hot keys (x11_hotkeys.cpp).
  bool HandleHotKey(const XKeyEvent& event);

  // The pointer and keyboard held for the program while a menu window shows (x11_menu_grab.cpp).
  void UpdateMenuGrab();
  void ReleaseMenuGrab();
  ::Window menu_grab_ = 0;  // the X window holding the grab, 0 when none

  // Notification area (x11_tray.cpp): each icon is a StatusNotifierItem on the session bus
  // while a watcher runs there, else an XEmbed window docked into the tray manager.
  enum class TrayRoute { kUndecided, kXEmbed, kStatusNotifier };
  struct TrayEntry {
    HWND window = nullptr;
    UINT id = 0;
    std::uint64_t key = 0;  // names the icon to the bus services
    ::Window xid = 0;       // the XEmbed window, 0 on the other routes
    HICON icon = nullptr;   // the picture shown
    bool presented = false;
    std::u16string tip;
    UINT callback_message = 0;
    int size = 0;
    bool docked = false;    // asked the tray manager to take it
    bool embedded = false;  // the tray took it in: it has its place on the screen
    ::Window holder = 0;    // the tray's window that holds it: moving it moves the icon
    unsigned last_press_button = 0;
    Time last_press_time = 0;
    std::uint64_t balloon_number = 0;  // the balloon shown or last shown (see NotifyIcon)
    HWND balloon = nullptr;            // a drawn balloon
    bool notified = false;             // the balloon is a desktop notification
  };
  void SyncTray();
  void FindTrayManager(bool announce);
  void Dock(TrayEntry& entry);
  TrayEntry CreateTrayEntry(HWND window, UINT id);
  void PresentTrayIcon(TrayEntry& entry, const NotifyIcon& icon);
  void WithdrawTrayIcon(TrayEntry& entry);
  void CreateTrayWindow(TrayEntry& entry);
  void DrawTrayIcon(TrayEntry& entry);
  void FollowHolder(TrayEntry& entry, ::Window parent);
  void DockAgain(TrayEntry& entry);
  void FollowIconSize(TrayEntry& entry, const XConfigureEvent& configure);
  void TakeOwnSize(TrayEntry& entry);
  TrayEntry* TrayEntryOfX(::Window xid);
  TrayEntry* TrayEntryOfKey(std::uint64_t key);
  bool HandleTrayEvent(const XEvent& event);
  void PostTrayClick(TrayEntry& entry, const XButtonEvent& button);
  void PostTrayMouse(const TrayEntry& entry, std::initializer_list<UINT> mouse_messages) const;
  std::atomic<bool> tray_changed_{true};
  TrayRoute tray_route_ = TrayRoute::kUndecided;
  std::uint64_t next_tray_key_ = 0;

  // The session bus side of the tray (x11_status_notifier.cpp).
  void ChooseTrayRoute();
  void OnWatcherChanged(const std::string& owner);
  void OnStatusNotifierClick(std::uint64_t key, int click, int x, int y);
  void DropTrayBus();
  DesktopNotifications* Notifications();
  void OnNotificationOutcome(std::uint64_t key, int outcome);
  std::shared_ptr<dbus::Bus> tray_bus_;
  std::unique_ptr<dbus::NameWatch> watcher_watch_;
  std::unique_ptr<StatusNotifierItems> status_items_;
  std::unique_ptr<DesktopNotifications> notifications_;
  bool notifications_failed_ = false;

  // Balloons (x11_balloon.cpp): a desktop notification when the session has a notification
  // service, else a popup drawn by the layer.
  void SyncBalloon(TrayEntry& entry, const NotifyIcon& icon);
  void ShowDrawnBalloon(TrayEntry& entry, const NotifyIcon& icon);
  void CloseBalloon(TrayEntry& entry);
  // Closes a desktop notification; a drawn balloon's window is only forgotten (its X window goes
  // with the mirrors), as when the backend goes after the window layer.
  void CloseNotification(TrayEntry& entry);
  // Where the icon is on the screen; while the tray has not taken it in, the corner of the work
  // area nearest the tray (a 1 x 1 rectangle).
  RECT TrayIconArea(const TrayEntry& entry) const;
  // The middle of the tray manager's window while it shows on the screen.
  std::optional<POINT> TrayMiddle() const;
  // Where a drawn balloon of `size` goes for the icon.
  POINT BalloonPlace(const TrayEntry& entry, SIZE size) const;
  // Moves a drawn balloon to where the icon is now (it took its place in the tray, or moved).
  void PlaceDrawnBalloon(const TrayEntry& entry);

  // Pointer shape (x11_cursor.cpp).
  static constexpr unsigned kNoCursorShape = ~0u;
  static unsigned CursorShapeOf(HCURSOR cursor);
  void ApplyCursor();
  Cursor BlankCursor();

  // Window icons (x11_windows.cpp).
  void SetIcon(HWND hwnd, Mirror& mirror);

  // The window group and the user's last input (x11_window_group.cpp).
  void CreateLeader();
  // Names the program on one of its X windows: its class, its process and its client leader.
  void MarkAsProgramWindow(::Window xid);
  // A key or button press of the user's (`time` from the server), in X window `xid` of the
  // program (0 when in none of its top-level windows, as a hot key), or any event that is one.
  void NoteUserInput(Time time, ::Window xid);
  void NoteUserInput(const XEvent& event);
  // Gives a managed window the time of the user's last input, when it has a newer one to get.
  // Nothing before the user's first input: a manager then decides as for a new program.
  void StampUserTime(HWND hwnd, Mirror& mirror);
  // Gives a managed window _NET_WM_USER_TIME `time` (0: not to be focused when it is mapped).
  void SetUserTime(HWND hwnd, Mirror& mirror, Time time);
  ::Window leader_ = 0;
  Time last_user_time_ = CurrentTime;

  // Whether a window the program opens or activates takes the keyboard (x11_keyboard_claim.cpp).
  // It does not while the user is in another program: another client has the keyboard, and the
  // user's last act that the program knows of was not in the program. Such a window is mapped
  // raised with _NET_WM_USER_TIME 0 (the manager then leaves the focus where it is), and gets the
  // keyboard once the user acts in it. The program's launch counts as the user's act while it
  // starts (until it first looks for events), so that its first window takes the keyboard.
  bool KeyboardStaysElsewhere() const;
  // The keys the user types now go to a window of another client: the focus window, or, while
  // the focus follows the pointer, the window under the pointer. The window that a manager
  // focuses when no window has the focus (its check window) is nobody's. Round trips.
  bool AnotherClientHasTheKeyboard() const;
  // The deepest window under the pointer, or the program's window on the way to it; None over
  // the bare root window.
  ::Window WindowUnderPointer() const;
  // The program's start-up ends when it first looks for events.
  bool starting_ = true;
  // Nothing but the launch, the keyboard going to another client, or another client taking the
  // clipboard (a copy there) since the user's last input in the program.
  bool user_elsewhere_ = true;

  // The window manager's frames, states and focus (x11_frames.cpp).
  bool WindowManagerRunning() const;
  // The window that a running manager names itself with (_NET_SUPPORTING_WM_CHECK), else 0.
  ::Window ManagerCheckWindow() const;
  bool WantsDesktopFrame(const Window& w) const;
  void SetFrameHints(HWND hwnd, Mirror& mirror);
  // Where the X window goes and how big it is: the client area of a window framed by the
  // window manager, at the frame's corner; the whole window otherwise.
  RECT XPlacement(HWND hwnd, const Mirror& mirror) const;
  POINT SurfaceOrigin(HWND hwnd, const Mirror& mirror) const;
  void AskMaximized(Mirror& mirror, bool maximized);
  // Asks the manager for the frame's widths before the window is first mapped, so that they are
  // known when the first placement arrives (a manager that does not answer sets them later).
  void RequestFrameExtents(const Mirror& mirror);
  bool HandleFrameProperty(const XPropertyEvent& event);
  void FollowWindowManagerState(HWND hwnd, Mirror& mirror);
  void FollowXGeometry(HWND hwnd);
  void TakeFocus(HWND hwnd, Time time);
  void OpenInputMethod();
  void CreateInputContext(HWND hwnd, ::Window xid);

  Display* display_;
  int screen_ = 0;
  ::Window root_ = 0;
  ::Window selection_window_ = 0;  // owns CLIPBOARD, receives pasted data
  int wake_fd_ = -1;
  int xfixes_event_base_ = 0;
  bool has_xfixes_ = false;
  bool has_shared_memory_ = false;
  XIM input_method_ = nullptr;
  bool input_method_tried_ = false;
  std::unordered_map<HWND, XIC> input_contexts_;
  std::thread::id owner_thread_;
  std::chrono::steady_clock::time_point start_;
  std::atomic<std::uint64_t> skipped_ms_{0};  // how far MoveClockTo jumped the clock ahead
  std::unordered_map<HWND, Mirror> mirrors_;
  std::vector<MonitorLayout> monitors_;
  std::vector<std::optional<RECT>> work_overrides_;
  bool own_clipboard_ = false;
  unsigned cursor_shape_ = 68;  // XC_left_ptr, the arrow
  std::unordered_map<unsigned, Cursor> font_cursors_;
  Cursor blank_cursor_ = 0;
  std::vector<TrayEntry> tray_;
  ::Window tray_manager_ = 0;
  std::uint64_t last_event_ms_ = 0;

 public:
  struct Atoms {
    Atom wm_protocols, wm_delete_window, net_wm_name, utf8_string, net_wm_window_type,
        net_wm_window_type_normal, net_wm_window_type_tooltip, net_wm_window_type_popup_menu,
        net_wm_window_type_dropdown_menu, net_wm_window_type_dialog, net_wm_state,
        net_wm_state_above, net_wm_state_skip_taskbar, net_wm_state_modal, net_workarea,
        motif_wm_hints, clipboard, targets, text, incoming, net_wm_pid, net_active_window,
        net_wm_icon, xembed_info, tray_opcode, manager, net_supporting_wm_check, incr,
        net_wm_window_opacity, wm_state, wm_take_focus, net_frame_extents,
        net_wm_state_maximized_vert, net_wm_state_maximized_horz, net_request_frame_extents,
        tray_selection, probe, password_manager_hint, wm_client_leader, net_wm_user_time,
        net_wm_state_hidden, net_supported, net_wm_desktop, net_current_desktop;
  };
  const Atoms& atoms() const { return atoms_; }

 private:
  Atoms atoms_{};
};

}  // namespace win::detail
