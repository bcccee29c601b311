/*
 * Holds one connection to an X server from opening to release, with the clock, the monitor list
 * and the event loop's two halves. Open builds the backend and then joins the session; the
 * constructor interns the atoms first, since later steps use them. A message loop alternates
 * DispatchDisplayEvents, which handles what has arrived, with WaitForDisplay, which sleeps in poll
 * until a descriptor or a deadline is ready; both turn away threads other than the owner. WakeUp
 * ends that sleep through an eventfd. Reset and the destructor share ReleaseDesktop, which gives
 * back windows, grabs, tray icons and the clipboard.
 */
#include "platform/backend/x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <new>
#include <string>

#include "platform/backend/x11/x11_common_dialogs.h"
#include "platform/backend/x11/x11_errors.h"
#include "platform/backend/x11/x11_message_box.h"
#include "platform/backend/x11/x11_shared_image.h"
#include "platform/dbus/name_watch.h"
#include "platform/dbus/session_bus.h"
#include "platform/shell/desktop_notifications.h"
#include "platform/shell/status_notifier_item.h"
#include "platform/window/termination_signals.h"

namespace win::detail {

std::unique_ptr<X11Backend> X11Backend::Open(const char* display_name) {
  InstallX11ErrorHandler();
  Display* display = XOpenDisplay(display_name);
  if (!display)
    return nullptr;
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<X11Backend> backend(new X11Backend(display));
  backend->JoinSession();
  return backend;
}

X11Backend::X11Backend(Display* display)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, DefaultScreen(display))),
      owner_thread_(std::this_thread::get_id()),
      start_(std::chrono::steady_clock::now()) {
  // Non-blocking, so that the loop in WaitForDisplay that empties it ends instead of hanging. If
  // eventfd fails the value is -1: WakeUp then does nothing and poll skips the entry.
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  InternAtoms();
  XSetWindowAttributes attributes{};
  // Texts received in parts are announced by property changes on this window, so it needs the mask
  // from the start.
  attributes.event_mask = PropertyChangeMask;
  selection_window_ = XCreateWindow(display_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                    CopyFromParent, CWEventMask, &attributes);
  int error_base = 0;
  has_xfixes_ = XFixesQueryExtension(display_, &xfixes_event_base_, &error_base);
  if (has_xfixes_) {
    XFixesSelectSelectionInput(display_, selection_window_, atoms_.clipboard,
                               XFixesSetSelectionOwnerNotifyMask);
  }
  // XSelectInput replaces this client's earlier mask on the root window, so both masks have to go
  // in one call. A new tray manager announces itself with a message sent under
  // StructureNotifyMask.
  XSelectInput(display_, root_, PropertyChangeMask | StructureNotifyMask);
  CreateLeader();
  FindTrayManager(false);
  // Text input goes through the input method of the user's locale, opened when a window first
  // takes the focus or a key (OpenInputMethod).
  std::setlocale(LC_CTYPE, "");
  // The empty string takes the modifiers from the XMODIFIERS variable. They apply to the current
  // locale, so this has to follow setlocale.
  XSetLocaleModifiers("");
  has_shared_memory_ = SharedImage::Supported(display_);
  LoadMonitors();
  XFlush(display_);
  SetMessageBoxBackend(&DrawnMessageBox(owner_thread_));
  SetCommonDialogBackend(&X11CommonDialogs(this, owner_thread_));
}

X11Backend::~X11Backend() {
  // Cleared only while it is still the one the constructor set; a replacement installed since then
  // stays.
  if (GetMessageBoxBackend() == &DrawnMessageBox(owner_thread_))
    SetMessageBoxBackend(nullptr);
  if (GetCommonDialogBackend() == &X11CommonDialogs(this, owner_thread_))
    SetCommonDialogBackend(nullptr);
  // At the program's end the backend goes after the window layer's own state: only what the X
  // server and the session bus hold is given back here, no window of the layer is touched.
  ReleaseDesktop();
  for (const auto& [shape, cursor] : font_cursors_)
    XFreeCursor(display_, cursor);
  if (blank_cursor_)
    XFreeCursor(display_, blank_cursor_);
  // The input contexts belong to this input method and went in ReleaseDesktop, before it is
  // closed. Everything that needs the connection has to come before XCloseDisplay.
  if (input_method_)
    XCloseIM(input_method_);
  XDestroyWindow(display_, selection_window_);
  XDestroyWindow(display_, leader_);
  XCloseDisplay(display_);
  if (wake_fd_ >= 0)
    close(wake_fd_);
}

void X11Backend::InternAtoms() {
  // The tray selection is named per screen: screen 0 gives _NET_SYSTEM_TRAY_S0. The string must
  // outlive the XInternAtoms call, because the table keeps only its pointer.
  const std::string tray = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_);
  const char* names[] = {"WM_PROTOCOLS",
                         "WM_DELETE_WINDOW",
                         "_NET_WM_NAME",
                         "UTF8_STRING",
                         "_NET_WM_WINDOW_TYPE",
                         "_NET_WM_WINDOW_TYPE_NORMAL",
                         "_NET_WM_WINDOW_TYPE_TOOLTIP",
                         "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                         "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                         "_NET_WM_WINDOW_TYPE_DIALOG",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_ABOVE",
                         "_NET_WM_STATE_SKIP_TASKBAR",
                         "_NET_WM_STATE_MODAL",
                         "_NET_WORKAREA",
                         "_MOTIF_WM_HINTS",
                         "CLIPBOARD",
                         "TARGETS",
                         "TEXT",
                         "LINGVARO_INCOMING",
                         "_NET_WM_PID",
                         "_NET_ACTIVE_WINDOW",
                         "_NET_WM_ICON",
                         "_XEMBED_INFO",
                         "_NET_SYSTEM_TRAY_OPCODE",
                         "MANAGER",
                         "_NET_SUPPORTING_WM_CHECK",
                         "INCR",
                         "_NET_WM_WINDOW_OPACITY",
                         "WM_STATE",
                         "WM_TAKE_FOCUS",
                         "_NET_FRAME_EXTENTS",
                         "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ",
                         "_NET_REQUEST_FRAME_EXTENTS",
                         tray.c_str(),
                         "LINGVARO_PROBE",
                         "x-kde-passwordManagerHint",
                         "WM_CLIENT_LEADER",
                         "_NET_WM_USER_TIME",
                         "_NET_WM_STATE_HIDDEN",
                         "_NET_SUPPORTED",
                         "_NET_WM_DESKTOP",
                         "_NET_CURRENT_DESKTOP"};
  constexpr int kCount = sizeof(names) / sizeof(names[0]);
  // Checks the number of names only, not their order. The names must stand in the order of the
  // members of Atoms, or a member silently gets another name's atom; add to both at the same
  // place.
  static_assert(kCount * sizeof(Atom) == sizeof(Atoms));
  Atom values[kCount];
  // One call fetches the whole table in a single round trip. False creates the atoms that do not
  // exist yet.
  XInternAtoms(display_, const_cast<char**>(names), kCount, False, values);
  std::copy(values, values + kCount, reinterpret_cast<Atom*>(&atoms_));
}

// Built on the steady clock, so changes of the system time do not move it. With 250 ms elapsed and
// 5000 ms skipped it gives 1'005'250.
std::uint64_t X11Backend::NowMs() const {
  auto elapsed = std::chrono::steady_clock::now() - start_;
  // Starts well above zero so that times stamped before a reset never look like the future.
  return 1'000'000 + skipped_ms_.load() +
         static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void X11Backend::MoveClockTo(std::uint64_t ms) {
  const std::uint64_t now = NowMs();
  // The clock only moves forward: a time already past changes nothing. At 1'000'250, asking for
  // 1'005'250 adds 5000 to the skip.
  if (ms > now)
    skipped_ms_ += ms - now;
}

void X11Backend::Sleep(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void X11Backend::LoadMonitors() {
  monitors_.clear();
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(display_, root_, True, &count);
  for (int i = 0; i < count; ++i) {
    RECT area{info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height};
    MonitorLayout layout{area, area};
    // The primary monitor goes to the front, so it has index 0 whatever order the server lists
    // them in.
    if (info[i].primary)
      monitors_.insert(monitors_.begin(), layout);
    else
      monitors_.push_back(layout);
  }
  if (info)
    XRRFreeMonitors(info);
  // Without any monitor reported, the whole screen counts as one, so the list is never left empty.
  if (monitors_.empty()) {
    RECT area{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    monitors_.push_back({area, area});
  }
  // The desktop's work area (one rectangle for the whole screen) limits every monitor.
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, atoms_.net_workarea, 0, 4, False, XA_CARDINAL, &type,
                         &format, &items, &after, &data) == Success &&
      data && format == 32 && items >= 4) {
    // Xlib hands out format 32 data as an array of long, even where long has 64 bits. The four
    // values are x, y, width and height.
    const long* v = reinterpret_cast<const long*>(data);
    RECT work{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
              static_cast<LONG>(v[1] + v[3])};
    for (MonitorLayout& m : monitors_) {
      // For monitors at 0 to 1920 and 1920 to 3840, both 1080 high, a work area of 0, 30, 3840,
      // 1050 gives the second one 1920, 30, 3840, 1080. A monitor that the work area does not
      // touch keeps its full area.
      RECT clipped{std::max(m.area.left, work.left), std::max(m.area.top, work.top),
                   std::min(m.area.right, work.right), std::min(m.area.bottom, work.bottom)};
      if (clipped.left < clipped.right && clipped.top < clipped.bottom)
        m.work = clipped;
    }
  }
  if (data)
    XFree(data);
  // Overrides are kept by index and win over the desktop's work area. When monitors go, the
  // overrides past the new count go too.
  work_overrides_.resize(monitors_.size());
  for (std::size_t i = 0; i < monitors_.size(); ++i) {
    if (work_overrides_[i])
      monitors_[i].work = *work_overrides_[i];
  }
}

std::vector<MonitorLayout> X11Backend::Monitors() const {
  return monitors_;
}

// The override outlasts later calls of LoadMonitors, until Reset clears it. An index out of range
// is ignored.
void X11Backend::SetWorkArea(std::size_t monitor, const RECT& work) {
  if (monitor >= monitors_.size())
    return;
  work_overrides_.resize(monitors_.size());
  work_overrides_[monitor] = work;
  monitors_[monitor].work = work;
}

// A window procedure called while an event is handled may run a modal loop: that loop handles
// the following events itself, as any message loop does. Only the events that have arrived are
// handled: those that handling them brings (another client answering) wait for the next turn of
// the message loop, so that painting, input and timers are never starved by a conversation with
// another client that does not end.
bool X11Backend::DispatchDisplayEvents() {
  if (!OnOwnerThread())
    return false;
  starting_ = false;
  // The flag is taken before the work, so a change made during SyncTray sets it again and is seen
  // on the next turn.
  if (tray_changed_.exchange(false))
    SyncTray();
  ExpireOutgoingTransfers(NowMs());
  bool handled = HandleSession();
  // Process stands on the left of the || so that it runs even when the session has already handled
  // something.
  if (dbus::Bus* bus = dbus::ConnectedSessionBus())
    handled = bus->Process() || handled;
  // The second test is needed because a modal loop run by a handler may have taken the remaining
  // events: with 5 arrived and all taken inside the first, `arrived` is still 4, and XNextEvent
  // would block on the empty queue.
  for (int arrived = XEventsQueued(display_, QueuedAfterFlush);
       arrived > 0 && XEventsQueued(display_, QueuedAlready) > 0; --arrived) {
    XEvent event;
    XNextEvent(display_, &event);
    // Done before XFilterEvent, so that the very first key already passes through the input
    // method.
    if (event.type == KeyPress || event.type == FocusIn)
      OpenInputMethod();
    NoteUserInput(event);  // also a key that the input method takes
    if (XFilterEvent(&event, None))
      continue;
    // Memory running short while an event is handled (a large copy, a window procedure) loses
    // that event only: the program goes on.
    try {
      HandleEvent(event);
    } catch (const std::bad_alloc&) {
    }
    handled = true;
  }
  return handled;
}

// Opening the input method reads the locale's whole compose table, a good part of the start-up
// time, so it waits until text input can begin. Windows made before get their input contexts now.
void X11Backend::OpenInputMethod() {
  if (input_method_tried_)
    return;
  // Set before the attempt, so that a failed opening is not repeated at each key.
  input_method_tried_ = true;
  input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  if (!input_method_) {
    // When the user's input method cannot be opened, this falls back to the one built into Xlib,
    // which needs no input server.
    XSetLocaleModifiers("@im=none");
    input_method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
  }
  for (const auto& [hwnd, mirror] : mirrors_) {
    if (mirror.xid)
      CreateInputContext(hwnd, mirror.xid);
  }
}

void X11Backend::CreateInputContext(HWND hwnd, ::Window xid) {
  // Safe to repeat for a window that has its context. Before the input method is open nothing is
  // made; OpenInputMethod goes over the existing windows later.
  if (!input_method_ || input_contexts_.contains(hwnd))
    return;
  XIC ic = XCreateIC(input_method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                     XNClientWindow, xid, XNFocusWindow, xid, nullptr);
  if (ic)
    input_contexts_[hwnd] = ic;
}

// False only on a wrong thread. A timeout or an interrupted poll gives true as well, so the caller
// cannot take true to mean that an event is there.
bool X11Backend::WaitForDisplay(std::optional<std::uint64_t> due_ms) {
  if (!OnOwnerThread())
    return false;
  XFlush(display_);
  // Events that Xlib has already read into its queue no longer make the connection readable, so
  // poll would sleep on them.
  if (XPending(display_) > 0)
    return true;
  if (const std::optional<std::uint64_t> transfer_due = NextTransferDue())
    due_ms = due_ms ? std::min(*due_ms, *transfer_due) : *transfer_due;
  int timeout = -1;
  if (due_ms) {
    std::uint64_t now = NowMs();
    // Due at 1'000'400 with the clock at 1'000'250 waits 150 ms. The cap, about 12 days, keeps the
    // value within int; -1, with no deadline at all, waits without limit.
    timeout =
        *due_ms <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*due_ms - now, 1 << 30));
  }
  // The wake-up descriptor must stay at index 1, which is read after poll. The other three slots
  // are filled only by sources that exist.
  pollfd fds[5] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  nfds_t count = 2;
  if (TerminationSignalFd() >= 0)
    fds[count++] = {TerminationSignalFd(), POLLIN, 0};
  if (SessionFd() >= 0)
    fds[count++] = {SessionFd(), POLLIN, 0};
  if (dbus::Bus* bus = dbus::ConnectedSessionBus()) {
    fds[count++] = {bus->Fd(), bus->Events(), 0};
    if (std::optional<std::uint64_t> bus_due = bus->TimeoutMs()) {
      // The bus gives a span from now, whereas due_ms is a point on the NowMs clock, so the two
      // are compared only as timeouts.
      const int bus_timeout = static_cast<int>(std::min<std::uint64_t>(*bus_due, 1 << 30));
      timeout = timeout < 0 ? bus_timeout : std::min(timeout, bus_timeout);
    }
  }
  int ready = poll(fds, count, timeout);
  if (ready > 0 && (fds[1].revents & POLLIN)) {
    std::uint64_t count = 0;
    // One read sets the counter to zero and the next fails, so many WakeUp calls made before this
    // end a single wait.
    while (read(wake_fd_, &count, sizeof count) > 0) {
    }
  }
  return true;
}

// Touches only the descriptor and not the X connection, so it needs no owner thread. A call made
// before the wait starts is not lost: the counter stays readable.
void X11Backend::WakeUp() {
  if (wake_fd_ < 0)
    return;
  std::uint64_t one = 1;
  ssize_t written = write(wake_fd_, &one, sizeof one);
  (void)written;
}

void X11Backend::Flush() {
  // False keeps the events that arrive meanwhile in the queue; True would discard them.
  XSync(display_, False);
}

void X11Backend::Reset() {
  // Has to come first, because ReleaseDesktop clears the tray entries that know the balloons.
  for (TrayEntry& entry : tray_)
    CloseBalloon(entry);
  ReleaseDesktop();
  starting_ = true;
  user_elsewhere_ = true;
  cursor_shape_ = XC_left_ptr;
  // Emptied before LoadMonitors, which would otherwise apply the old overrides again.
  work_overrides_.assign(monitors_.size(), std::nullopt);
  LoadMonitors();
  XSync(display_, False);
}

// Each container and flag is left empty, so the destructor may run this again after a Reset.
void X11Backend::ReleaseDesktop() {
  ReleaseMenuGrab();
  for (auto& [hwnd, mirror] : mirrors_) {
    if (mirror.xid)
      XDestroyWindow(display_, mirror.xid);
    ReleaseArgb(mirror);
  }
  mirrors_.clear();
  for (TrayEntry& entry : tray_) {
    // The entries are withdrawn one by one before DropTrayBus ends the bus side they may be shown
    // through.
    CloseNotification(entry);
    WithdrawTrayIcon(entry);
  }
  tray_.clear();
  DropTrayBus();
  for (auto& [hwnd, ic] : input_contexts_)
    XDestroyIC(ic);
  input_contexts_.clear();
  XUngrabKey(display_, AnyKey, AnyModifier, root_);
  // Starts again from the first entry each time, since removing one invalidates iterators into the
  // vector. The loop ends only because ForgetTransfer removes its entry.
  while (!outgoing_.empty())
    ForgetTransfer(outgoing_.begin());
  incoming_ = IncomingCopy{};
  // Only the program's own claim is given up: setting the owner to None otherwise would take the
  // clipboard from another client.
  if (own_clipboard_) {
    XSetSelectionOwner(display_, atoms_.clipboard, None, CurrentTime);
    own_clipboard_ = false;
  }
}

}  // namespace win::detail
