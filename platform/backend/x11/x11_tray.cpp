// The notification area. Where no StatusNotifierWatcher runs on the session bus (see
// x11_status_notifier.cpp), each icon of the program is a small X window docked into the tray
// manager (XEmbed), drawn from its HICON and shaped to the icon's opaque pixels. Clicks on it
// become the icon's callback message. Without a manager the icons wait, and they are docked
// when one appears ("TaskbarCreated" is then broadcast too); an icon that a tray lets go is
// docked again.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <string>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_icon_image.h"
#include "platform/backend/x11/x11_program_class.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/status_notifier_item.h"
#include "platform/window/input.h"
#include "platform/window/message_api.h"
#include "platform/window/styles.h"

namespace win::detail {

namespace {

constexpr long kRequestDock = 0;
constexpr long kXEmbedMapped = 1;
constexpr int kDefaultIconSize = 24;

}  // namespace

void X11Backend::FindTrayManager(bool announce) {
  ::Window manager = XGetSelectionOwner(display_, atoms_.tray_selection);
  if (manager == tray_manager_)
    return;
  tray_manager_ = manager;
  for (TrayEntry& entry : tray_) {
    entry.docked = entry.embedded = false;
    entry.holder = 0;
  }
  if (!manager)
    return;
  XSelectInput(display_, manager, StructureNotifyMask);
  for (TrayEntry& entry : tray_)
    Dock(entry);
  XFlush(display_);
  if (announce)
    AnnounceTrayHost();
}

void X11Backend::Dock(TrayEntry& entry) {
  if (!tray_manager_ || entry.docked || !entry.xid)
    return;
  TakeOwnSize(entry);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = tray_manager_;
  event.xclient.message_type = atoms_.tray_opcode;
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = kRequestDock;
  event.xclient.data.l[2] = static_cast<long>(entry.xid);
  XSendEvent(display_, tray_manager_, False, NoEventMask, &event);
  entry.docked = true;
}

void X11Backend::TrayIconsChanged() {
  tray_changed_ = true;
  WakeUp();
}

// Follows the program's icons: new ones are shown, changed ones are redrawn, removed ones go.
void X11Backend::SyncTray() {
  std::vector<NotifyIcon> icons = CurrentNotifyIcons();
  if (!icons.empty())
    ChooseTrayRoute();
  std::erase_if(tray_, [&](TrayEntry& entry) {
    bool kept = std::any_of(icons.begin(), icons.end(), [&](const NotifyIcon& icon) {
      return icon.window == entry.window && icon.id == entry.id;
    });
    if (!kept) {
      CloseBalloon(entry);
      WithdrawTrayIcon(entry);
    }
    return !kept;
  });
  for (const NotifyIcon& icon : icons) {
    auto it = std::find_if(tray_.begin(), tray_.end(), [&](const TrayEntry& entry) {
      return icon.window == entry.window && icon.id == entry.id;
    });
    if (it == tray_.end()) {
      tray_.push_back(CreateTrayEntry(icon.window, icon.id));
      it = std::prev(tray_.end());
    }
    it->callback_message = icon.callback_message;
    PresentTrayIcon(*it, icon);
    SyncBalloon(*it, icon);
  }
  XFlush(display_);
}

X11Backend::TrayEntry X11Backend::CreateTrayEntry(HWND window, UINT id) {
  TrayEntry entry;
  entry.window = window;
  entry.id = id;
  entry.key = ++next_tray_key_;
  entry.size = kDefaultIconSize;
  return entry;
}

// Shows the icon the way the route says; nothing while the route is not known yet.
void X11Backend::PresentTrayIcon(TrayEntry& entry, const NotifyIcon& icon) {
  if (tray_route_ == TrayRoute::kStatusNotifier) {
    if (entry.presented && entry.icon == icon.icon && entry.tip == icon.tip)
      return;
    entry.icon = icon.icon;
    entry.tip = icon.tip;
    entry.presented = true;
    status_items_->Set(entry.key, {icon.tip, IconPixmaps(icon.icon)});
    return;
  }
  if (tray_route_ != TrayRoute::kXEmbed)
    return;
  if (!entry.xid) {
    CreateTrayWindow(entry);
    Dock(entry);
  }
  entry.presented = true;
  if (entry.icon != icon.icon) {
    entry.icon = icon.icon;
    DrawTrayIcon(entry);
  }
}

// Takes the icon off the desktop (its entry stays, to be shown again).
void X11Backend::WithdrawTrayIcon(TrayEntry& entry) {
  if (entry.xid) {
    XDestroyWindow(display_, entry.xid);
    entry.xid = 0;
  }
  if (status_items_)
    status_items_->Remove(entry.key);
  entry.docked = entry.embedded = false;
  entry.holder = 0;
  entry.presented = false;
  entry.icon = nullptr;
  entry.tip.clear();
}

void X11Backend::CreateTrayWindow(TrayEntry& entry) {
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = ParentRelative;
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask;
  entry.size = kDefaultIconSize;
  entry.xid =
      XCreateWindow(display_, root_, 0, 0, kDefaultIconSize, kDefaultIconSize, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  long info[2] = {0, kXEmbedMapped};  // protocol version, mapped
  XChangeProperty(display_, entry.xid, atoms_.xembed_info, atoms_.xembed_info, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(info), 2);
  SetProgramClassHint(display_, entry.xid);
  // Trays built on an embedding socket size an icon from its size hints and give 1 x 1 without.
  XSizeHints size_hints{};
  size_hints.flags = PMinSize | PBaseSize;
  size_hints.min_width = size_hints.base_width = kDefaultIconSize;
  size_hints.min_height = size_hints.base_height = kDefaultIconSize;
  XSetWMNormalHints(display_, entry.xid, &size_hints);
}

// The icon's opaque pixels are drawn; the rest of the window is cut away so the tray shows.
void X11Backend::DrawTrayIcon(TrayEntry& entry) {
  const int size = entry.size;
  std::vector<std::uint32_t> argb = IconArgb(entry.icon, size);
  if (argb.empty()) {
    XClearWindow(display_, entry.xid);
    return;
  }
  std::vector<XRectangle> opaque;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size;) {
      if ((argb[static_cast<std::size_t>(y) * size + x] >> 24) < 128) {
        ++x;
        continue;
      }
      int start = x;
      while (x < size && (argb[static_cast<std::size_t>(y) * size + x] >> 24) >= 128)
        ++x;
      opaque.push_back({static_cast<short>(start), static_cast<short>(y),
                        static_cast<unsigned short>(x - start), 1});
    }
  }
  XShapeCombineRectangles(display_, entry.xid, ShapeBounding, 0, 0, opaque.data(),
                          static_cast<int>(opaque.size()), ShapeSet, YXBanded);
  XImage* image = XCreateImage(display_, DefaultVisual(display_, screen_),
                               static_cast<unsigned>(DefaultDepth(display_, screen_)), ZPixmap, 0,
                               reinterpret_cast<char*>(argb.data()), static_cast<unsigned>(size),
                               static_cast<unsigned>(size), 32, size * 4);
  if (!image)
    return;
  image->byte_order = LSBFirst;
  XPutImage(display_, entry.xid, DefaultGC(display_, screen_), image, 0, 0, 0, 0,
            static_cast<unsigned>(size), static_cast<unsigned>(size));
  image->data = nullptr;
  XDestroyImage(image);
}

X11Backend::TrayEntry* X11Backend::TrayEntryOfX(::Window xid) {
  for (TrayEntry& entry : tray_) {
    if (entry.xid && (entry.xid == xid || entry.holder == xid))
      return &entry;
  }
  return nullptr;
}

X11Backend::TrayEntry* X11Backend::TrayEntryOfKey(std::uint64_t key) {
  for (TrayEntry& entry : tray_) {
    if (entry.key == key)
      return &entry;
  }
  return nullptr;
}

// The tray lays its icons out after it takes them in: it moves the window that holds one, which
// tells the icon nothing, so the balloon follows that window's own moves. An icon put back on the
// root window is docked again.
void X11Backend::FollowHolder(TrayEntry& entry, ::Window parent) {
  const bool was_embedded = entry.embedded;
  entry.embedded = parent != root_;
  if (parent != entry.holder) {
    entry.holder = entry.embedded ? parent : 0;
    if (entry.holder)
      XSelectInput(display_, entry.holder, StructureNotifyMask);
  }
  if (was_embedded && !entry.embedded)
    DockAgain(entry);
}

// The tray sizes the icon as it lays it out, and the icon is drawn at that size. Out of a tray,
// on the root window, it takes its own size again.
void X11Backend::FollowIconSize(TrayEntry& entry, const XConfigureEvent& configure) {
  if (!entry.embedded) {
    TakeOwnSize(entry);
    return;
  }
  if (configure.width == entry.size || configure.width <= 0)
    return;
  entry.size = std::min(configure.width, configure.height);
  DrawTrayIcon(entry);
}

// A tray that let the icon go may leave it at a size of its own (one pixel wide, say), which the
// tray that takes it in next may keep: the icon asks to be docked at its own size.
void X11Backend::TakeOwnSize(TrayEntry& entry) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, entry.xid, &attributes) ||
      (attributes.width == kDefaultIconSize && attributes.height == kDefaultIconSize))
    return;
  XResizeWindow(display_, entry.xid, kDefaultIconSize, kDefaultIconSize);
  entry.size = kDefaultIconSize;
  DrawTrayIcon(entry);
}

// A tray let the icon go: it ended, or it lost the selection to a new tray, which may have taken
// the icon in already (the old one takes back what it held, late). The tray that holds the
// selection now is asked again; one that has not announced itself yet is asked when it does.
void X11Backend::DockAgain(TrayEntry& entry) {
  if (!tray_manager_ || XGetSelectionOwner(display_, atoms_.tray_selection) != tray_manager_)
    return;
  entry.docked = false;
  Dock(entry);
}

// True when the event was for a tray icon's window or the window that holds it.
bool X11Backend::HandleTrayEvent(const XEvent& event) {
  TrayEntry* entry = TrayEntryOfX(event.xany.window);
  if (!entry)
    return false;
  switch (event.type) {
    case Expose:
      DrawTrayIcon(*entry);
      break;
    case ReparentNotify:
      if (event.xreparent.window == entry->xid)
        FollowHolder(*entry, event.xreparent.parent);
      PlaceDrawnBalloon(*entry);
      break;
    case ConfigureNotify:
      if (event.xconfigure.window == entry->xid)
        FollowIconSize(*entry, event.xconfigure);
      PlaceDrawnBalloon(*entry);
      break;
    case ButtonPress:
    case ButtonRelease:
      PostTrayClick(*entry, event.xbutton);
      break;
    default:
      break;
  }
  return true;
}

// The program reads the cursor position when it opens its tray menu: the pointer is over the
// tray, which no window of the layer covers, so the position is taken from the click.
void X11Backend::PostTrayClick(TrayEntry& entry, const XButtonEvent& button) {
  if (!entry.callback_message || button.button < 1 || button.button > 3)
    return;
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
  static constexpr UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
  const int index = static_cast<int>(button.button) - 1;
  UINT mouse_message = kUp[index];
  if (button.type == ButtonPress) {
    const bool twice = entry.last_press_button == button.button &&
                       button.time - entry.last_press_time <= GetDoubleClickTime();
    mouse_message = twice ? kDouble[index] : kDown[index];
    entry.last_press_button = twice ? 0 : button.button;
    entry.last_press_time = button.time;
  }
  SetCursorPos(button.x_root, button.y_root);
  PostTrayMouse(entry, {mouse_message});
}

void X11Backend::PostTrayMouse(const TrayEntry& entry,
                               std::initializer_list<UINT> mouse_messages) const {
  if (!entry.callback_message)
    return;
  for (UINT mouse_message : mouse_messages) {
    PostMessageW(entry.window, entry.callback_message, static_cast<WPARAM>(entry.id),
                 static_cast<LPARAM>(mouse_message));
  }
}

}  // namespace win::detail
