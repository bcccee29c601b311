// Top-level windows mirrored as X windows: created when first shown, placed, titled, mapped,
// iconified and fed from the layer's surface.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_icon_image.h"
#include "platform/backend/x11/x11_shared_image.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/window/focus_internal.h"
#include "platform/window/screen_composition.h"
#include "platform/window/styles.h"
#include "platform/window/window_internal.h"

namespace win::detail {

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::u16string LowerClassName(const Window& w) {
  std::u16string name = w.window_class ? w.window_class->name : std::u16string();
  for (char16_t& c : name) {
    if (c >= u'A' && c <= u'Z')
      c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return name;
}

}  // namespace

bool IsOverrideRedirect(const Window& w) {
  if (!(w.style & WS_POPUP) || (w.style & WS_CAPTION) == WS_CAPTION)
    return false;
  return OwnerOf(w) != nullptr || (w.ex_style & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) != 0;
}

::Window X11Backend::XWindowOf(HWND hwnd) const {
  auto it = mirrors_.find(hwnd);
  return it == mirrors_.end() ? 0 : it->second.xid;
}

HWND X11Backend::WindowOfX(::Window xid) const {
  for (const auto& [hwnd, mirror] : mirrors_) {
    if (mirror.xid == xid)
      return hwnd;
  }
  return nullptr;
}

void X11Backend::TopLevelCreated(HWND) {}

void X11Backend::TopLevelDestroyed(HWND hwnd) {
  if (!OnOwnerThread())
    return;
  auto ic = input_contexts_.find(hwnd);
  if (ic != input_contexts_.end()) {
    XDestroyIC(ic->second);
    input_contexts_.erase(ic);
  }
  auto it = mirrors_.find(hwnd);
  if (it == mirrors_.end())
    return;
  if (it->second.xid == menu_grab_)
    ReleaseMenuGrab();
  if (it->second.xid)
    XDestroyWindow(display_, it->second.xid);
  ReleaseArgb(it->second);
  mirrors_.erase(it);
  UpdateMenuGrab();
  XFlush(display_);
}

void X11Backend::TopLevelPlaced(HWND hwnd) {
  if (OnOwnerThread())
    Sync(hwnd);
}

void X11Backend::TopLevelTextChanged(HWND hwnd) {
  if (!OnOwnerThread())
    return;
  auto it = mirrors_.find(hwnd);
  if (it != mirrors_.end() && it->second.xid) {
    SetTitle(hwnd, it->second);
    XFlush(display_);
  }
}

void X11Backend::TopLevelIconChanged(HWND hwnd) {
  if (!OnOwnerThread())
    return;
  auto it = mirrors_.find(hwnd);
  if (it != mirrors_.end() && it->second.xid) {
    SetIcon(hwnd, it->second);
    XFlush(display_);
  }
}

void X11Backend::WindowChanged(HWND top_level) {
  if (!OnOwnerThread())
    return;
  Sync(top_level);
  auto it = mirrors_.find(top_level);
  if (it != mirrors_.end() && it->second.mapped) {
    WindowPtr w = FindWindowObject(top_level);
    if (w && (w->ex_style & WS_EX_LAYERED))
      ApplyShape(top_level, it->second);  // the keyed pixels may have moved
    it->second.painted = true;
    PutSurface(top_level, nullptr);
  }
  XFlush(display_);
}

::Window X11Backend::CreateXWindow(HWND hwnd) {
  WindowPtr w = FindWindowObject(hwnd);
  Mirror& mirror = mirrors_[hwnd];
  mirror.desktop_frame = WantsDesktopFrame(*w);
  if (mirror.desktop_frame && !w->desktop_frame)
    w->desktop_frame =
        RECT{w->client.left, w->client.top, (w->rect.right - w->rect.left) - w->client.right,
             (w->rect.bottom - w->rect.top) - w->client.bottom};
  const RECT r = XPlacement(hwnd, mirror);
  mirror.placed = r;
  mirror.asked = SizeOfPlacement(r);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = WhitePixel(display_, screen_);
  attributes.override_redirect = IsOverrideRedirect(*w) ? True : False;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                          EnterWindowMask | LeaveWindowMask | PropertyChangeMask;
  unsigned long mask = CWBackPixel | CWOverrideRedirect | CWEventMask;
  int depth = CopyFromParent;
  Visual* visual = nullptr;  // CopyFromParent
  XVisualInfo argb{};
  if (ChooseArgbVisual(hwnd, mirrors_[hwnd], argb)) {
    depth = argb.depth;
    visual = argb.visual;
    attributes.background_pixel = 0;  // see-through until drawn
    attributes.border_pixel = 0;
    attributes.colormap = mirrors_[hwnd].colormap;
    mask |= CWBorderPixel | CWColormap;
  }
  ::Window xid = XCreateWindow(
      display_, root_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
      static_cast<unsigned>(r.bottom - r.top), 0, depth, InputOutput, visual, mask, &attributes);
  mirror.xid = xid;

  MarkAsProgramWindow(xid);
  Atom protocols[] = {atoms_.wm_delete_window, atoms_.wm_take_focus};
  XSetWMProtocols(display_, xid, protocols, 2);
  SetFrameHints(hwnd, mirror);
  CreateInputContext(hwnd, xid);
  return xid;
}

// What the window is to the window manager. A window with a caption that another window owns
// (a form shown over the main window, a message box, a drawn dialog) is a dialog, which the
// manager keeps above its owner and minimises and brings back together with it.
Atom X11Backend::WindowTypeOf(const Window& w) const {
  const std::u16string class_name = LowerClassName(w);
  if (class_name == u"tooltips_class32")
    return atoms_.net_wm_window_type_tooltip;
  if (class_name == u"#32768")
    return atoms_.net_wm_window_type_popup_menu;
  if (class_name == u"combolbox")
    return atoms_.net_wm_window_type_dropdown_menu;
  const bool owned_caption = (w.style & WS_CAPTION) == WS_CAPTION && OwnerOf(w);
  if (class_name == u"#32770" || (w.ex_style & WS_EX_DLGMODALFRAME) || owned_caption)
    return atoms_.net_wm_window_type_dialog;
  return atoms_.net_wm_window_type_normal;
}

// The window's type, its owner (WM_TRANSIENT_FOR) and whether it is modal, as the manager reads
// them when the window is mapped. A window is modal while the owner it shows over is disabled:
// the program disables the owner before it shows a modal window, and enables it again only once
// that window has gone. The type and the modality are decided while the window is off the
// screen, never under the manager's hands.
void X11Backend::AnnounceKind(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  WindowPtr owner = OwnerOf(*w);
  const ::Window owner_xid = owner ? XWindowOf(owner->handle) : 0;
  if (owner_xid != mirror.transient_for) {
    mirror.transient_for = owner_xid;
    if (owner_xid)
      XSetTransientForHint(display_, mirror.xid, owner_xid);
    else
      XDeleteProperty(display_, mirror.xid, XA_WM_TRANSIENT_FOR);
  }
  if (mirror.mapped || mirror.iconic)
    return;
  mirror.modal = owner_xid && (owner->style & WS_DISABLED) && !IsOverrideRedirect(*w);
  const Atom type = WindowTypeOf(*w);
  if (type == mirror.type)
    return;
  mirror.type = type;
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_window_type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&mirror.type), 1);
}

// The windows that `owner` owns (directly or through others) and that have X windows, lowest
// first.
std::vector<HWND> X11Backend::OwnedMirrors(HWND owner) const {
  std::vector<HWND> owned;
  const WindowPtr owner_window = FindWindowObject(owner);
  if (!owner_window)
    return owned;
  const std::vector<WindowPtr> windows = TopLevelWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (IsOwnedBy(**it, *owner_window) && XWindowOf((*it)->handle))
      owned.push_back((*it)->handle);
  }
  return owned;
}

// The windows that `owner` owns learn its X window once it has one (it may show after them). With
// `raise` (the owner has just been mapped again, over them), the ones on the screen are raised
// above it, as the layer keeps owned windows above their owner.
void X11Backend::FollowOwner(HWND owner, bool raise) {
  for (HWND hwnd : OwnedMirrors(owner)) {
    Mirror& mirror = mirrors_[hwnd];
    AnnounceKind(hwnd, mirror);
    if (raise && mirror.mapped && !mirror.iconic)
      XRaiseWindow(display_, mirror.xid);
  }
}

void X11Backend::SetTitle(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w)
    return;
  std::string title = Utf8FromUtf16(w->text);
  if (title == mirror.title && !title.empty())
    return;
  mirror.title = title;
  auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_name, atoms_.utf8_string, 8, PropModeReplace,
                  bytes, static_cast<int>(title.size()));
  XChangeProperty(display_, mirror.xid, XA_WM_NAME, atoms_.utf8_string, 8, PropModeReplace, bytes,
                  static_cast<int>(title.size()));
}

// _NET_WM_ICON: the window's big icon (else its small one, else its class's) in a few sizes.
void X11Backend::SetIcon(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  HICON icon = w->icons[1] ? w->icons[1] : w->icons[0];
  if (!icon && w->window_class)
    icon = w->window_class->icon ? w->window_class->icon : w->window_class->small_icon;
  if (icon == mirror.icon)
    return;
  mirror.icon = icon;
  std::vector<unsigned long> data;  // format 32 items are longs for Xlib
  for (int size : {16, 32, 48}) {
    std::vector<std::uint32_t> argb = IconArgb(icon, size);
    if (argb.empty())
      continue;
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    data.insert(data.end(), argb.begin(), argb.end());
  }
  if (data.empty()) {
    XDeleteProperty(display_, mirror.xid, atoms_.net_wm_icon);
    return;
  }
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
}

// The manager keeps _NET_WM_STATE of a window it manages (it adds its own states, hidden among
// them): the program gives the property only while the window is withdrawn, before mapping it,
// and asks for changes of a mapped window (AskMaximized).
void X11Backend::SetWindowProperties(HWND hwnd, Mirror& mirror) {
  AnnounceKind(hwnd, mirror);
  if (!mirror.mapped && !mirror.iconic)
    SetInitialState(hwnd, mirror);
  SetOpacity(hwnd, mirror);
  ApplyShape(hwnd, mirror);
}

void X11Backend::SetInitialState(HWND hwnd, const Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  std::vector<Atom> state;
  if (mirror.modal)
    state.push_back(atoms_.net_wm_state_modal);
  if (w->ex_style & WS_EX_TOPMOST)
    state.push_back(atoms_.net_wm_state_above);
  if (w->ex_style & WS_EX_TOOLWINDOW)
    state.push_back(atoms_.net_wm_state_skip_taskbar);
  if (mirror.desktop_frame && mirror.maximized) {
    state.push_back(atoms_.net_wm_state_maximized_vert);
    state.push_back(atoms_.net_wm_state_maximized_horz);
  }
  XChangeProperty(display_, mirror.xid, atoms_.net_wm_state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state.data()), static_cast<int>(state.size()));
}

// The window region (and a colour key) shapes what is drawn; see-through windows let clicks
// pass.
void X11Backend::ApplyShape(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  std::optional<Region> shape = ShownShape(hwnd);
  if (mirror.bounding != shape) {
    mirror.bounding = shape;
    if (shape) {
      std::vector<XRectangle> rects;
      for (const RECT& part : shape->Rects()) {
        rects.push_back({static_cast<short>(part.left), static_cast<short>(part.top),
                         static_cast<unsigned short>(part.right - part.left),
                         static_cast<unsigned short>(part.bottom - part.top)});
      }
      XShapeCombineRectangles(display_, mirror.xid, ShapeBounding, 0, 0, rects.data(),
                              static_cast<int>(rects.size()), ShapeSet, Unsorted);
    } else {
      XShapeCombineMask(display_, mirror.xid, ShapeBounding, 0, 0, None, ShapeSet);
    }
  }
  const bool click_through = (w->ex_style & WS_EX_TRANSPARENT) != 0;
  if (mirror.click_through == click_through)
    return;
  mirror.click_through = click_through;
  if (click_through)
    XShapeCombineRectangles(display_, mirror.xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  else
    XShapeCombineMask(display_, mirror.xid, ShapeInput, 0, 0, None, ShapeSet);
}

void X11Backend::Sync(HWND hwnd) {
  WindowPtr w = FindWindowObject(hwnd);
  if (!w || w->destroyed || !IsOnDesktop(*w))
    return;
  const bool shown = (w->style & WS_VISIBLE) != 0;
  const bool minimised = shown && (w->style & WS_MINIMIZE) != 0;
  Mirror& mirror = mirrors_[hwnd];
  if (mirror.xid && shown && !mirror.mapped && !mirror.iconic && NeedsOtherVisual(hwnd, mirror))
    DropXWindow(hwnd, mirror);
  if (!mirror.xid) {
    if (!shown) {
      mirrors_.erase(hwnd);
      return;
    }
    mirror.xid = CreateXWindow(hwnd);
    ApplyCursor();
    FollowOwner(hwnd, false);
  }
  SetTitle(hwnd, mirror);
  SetIcon(hwnd, mirror);
  const bool zoomed = (w->style & WS_MAXIMIZE) != 0;
  if (mirror.desktop_frame && !minimised && zoomed != mirror.maximized)
    AskMaximized(mirror, zoomed);
  // Only a window on the screen is placed: a hidden or minimised one has the layer's parking
  // place, which the X window never takes; it is placed when it shows again.
  const bool on_screen = shown && !minimised;
  const RECT r = XPlacement(hwnd, mirror);
  // A window maximised by the manager is where the manager put it.
  const bool manager_places = mirror.desktop_frame && mirror.maximized;
  if (on_screen && !manager_places) {
    if (!SameRect(r, mirror.placed))
      AskForPlacement(hwnd, mirror, r);
    else
      SetSizeHints(hwnd, mirror, r);  // the style may have changed
  }
  SetWindowProperties(hwnd, mirror);
  if (on_screen && (!mirror.mapped || mirror.iconic)) {
    if (!mirror.ever_mapped && mirror.desktop_frame)
      RequestFrameExtents(mirror);
    if (!IsOverrideRedirect(*w) && KeyboardStaysElsewhere()) {
      SetUserTime(hwnd, mirror, 0);
      mirror.keyboard_withheld = ActiveWindowObject() == w;  // decided for its activation too
    } else {
      StampUserTime(hwnd, mirror);
    }
    XMapRaised(display_, mirror.xid);
    const bool was_withdrawn = !mirror.iconic;
    mirror.mapped = true;
    mirror.unmapped_by_manager = false;
    mirror.ever_mapped = true;
    mirror.iconic = false;
    PutSurface(hwnd, nullptr);
    FollowOwner(hwnd, was_withdrawn);
  } else if (minimised && !mirror.iconic) {
    XIconifyWindow(display_, mirror.xid, screen_);
    mirror.iconic = true;
    mirror.unmapped_by_manager = false;
    mirror.activation_requested = false;
    mirror.keyboard_withheld = false;
  } else if (!shown && (mirror.mapped || mirror.iconic)) {
    PassKeyboardToOwner(*w, mirror.xid);
    if (IsOverrideRedirect(*w))
      XUnmapWindow(display_, mirror.xid);
    else
      XWithdrawWindow(display_, mirror.xid, screen_);
    mirror.mapped = false;
    mirror.iconic = false;
    mirror.unmapped_by_manager = false;
    mirror.activation_requested = false;
    mirror.keyboard_withheld = false;
  }
  FollowActivation(hwnd, mirror);
  UpdateMenuGrab();
  XFlush(display_);
}

// The window the layer made active gets the keyboard focus: through the window manager when one
// runs, directly otherwise. Asked once each time the window becomes active, unless the user is in
// another program then (see KeyboardStaysElsewhere): it is then asked once the user acts in the
// window.
void X11Backend::FollowActivation(HWND hwnd, Mirror& mirror) {
  WindowPtr w = FindWindowObject(hwnd);
  const bool active = w && ActiveWindowObject() == w;
  if (!active || !mirror.mapped || mirror.iconic) {
    mirror.activation_requested = active && mirror.activation_requested;
    mirror.keyboard_withheld = active && mirror.keyboard_withheld;
    return;
  }
  if (mirror.activation_requested || mirror.keyboard_withheld || IsOverrideRedirect(*w))
    return;
  if (hwnd == focus_from_display_) {
    mirror.activation_requested = true;
    return;  // the server gave it the keyboard: asking again could take it from a newer window
  }
  if (KeyboardStaysElsewhere()) {
    mirror.keyboard_withheld = true;
    return;
  }
  mirror.activation_requested = true;
  if (!WindowManagerRunning()) {
    XSetInputFocus(display_, mirror.xid, RevertToParent, CurrentTime);
    return;
  }
  StampUserTime(hwnd, mirror);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = mirror.xid;
  event.xclient.message_type = atoms_.net_active_window;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // from an application
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Puts the window's pixels (all, or `area` in window coordinates) on the screen. The surface is
// 32-bit BGRA, which is what a 24- or 32-bit TrueColor visual on a little-endian server reads.
void X11Backend::PutSurface(HWND hwnd, const RECT* area) {
  auto it = mirrors_.find(hwnd);
  std::shared_ptr<Surface> surface = ShownPixels(hwnd);
  if (it == mirrors_.end() || !it->second.xid || !surface || surface->width <= 0 ||
      surface->height <= 0)
    return;
  RECT part{0, 0, surface->width, surface->height};
  const POINT origin = SurfaceOrigin(hwnd, it->second);
  if (origin.x || origin.y) {  // the X window shows the client area only
    WindowPtr w = FindWindowObject(hwnd);
    part = {origin.x, origin.y, std::min<LONG>(surface->width, w->client.right),
            std::min<LONG>(surface->height, w->client.bottom)};
  }
  if (area) {
    part = {std::max<LONG>(part.left, area->left), std::max<LONG>(part.top, area->top),
            std::min<LONG>(part.right, area->right), std::min<LONG>(part.bottom, area->bottom)};
  }
  if (part.left >= part.right || part.top >= part.bottom)
    return;
  Mirror& mirror = it->second;
  if (mirror.argb) {
    PutArgbPixels(hwnd, mirror, *surface, part);
    return;
  }
  if (has_shared_memory_) {
    if (!mirror.shared || mirror.shared->width() != surface->width ||
        mirror.shared->height() != surface->height)
      mirror.shared = std::make_shared<SharedImage>(display_, surface->width, surface->height);
    if (mirror.shared->ok()) {
      mirror.shared->Put(mirror.xid, DefaultGC(display_, screen_), *surface, part, origin);
      return;
    }
    mirror.shared.reset();
    has_shared_memory_ = false;  // the plain way from now on
  }
  Visual* visual = DefaultVisual(display_, screen_);
  int depth = DefaultDepth(display_, screen_);
  XImage* image = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(surface->pixels.data()),
                               static_cast<unsigned>(surface->width),
                               static_cast<unsigned>(surface->height), 32, surface->width * 4);
  if (!image)
    return;
  image->byte_order = LSBFirst;
  XPutImage(display_, it->second.xid, DefaultGC(display_, screen_), image, part.left, part.top,
            part.left - origin.x, part.top - origin.y,
            static_cast<unsigned>(part.right - part.left),
            static_cast<unsigned>(part.bottom - part.top));
  image->data = nullptr;  // the surface keeps its pixels
  XDestroyImage(image);
}

}  // namespace win::detail
