/*
 * Acts as a second X client beside the program under test: it fakes input through XTest, reads
 * windows' properties and pixels, sends the requests of a pager or manager, and plays either end
 * of a clipboard transfer. The clipboard calls only send a request; the rest happens in
 * HandleEvents, which passes events to Serve, ReadReply and OnProperty. Those share the state of a
 * transfer in parts, one set of fields for sending and one for receiving. PumpUntil runs the
 * layer's messages and the peer's events in turn in one thread, so that both sides make progress
 * while a test waits.
 */
#include "tests/support/x11/x11_peer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/backend/x11/x11_errors.h"
#include "platform/backend/x11/x11_server_time.h"
#include "platform/testing/testing.h"
#include "platform/window/backend.h"
#include "platform/window/timers_internal.h"

namespace lingvaro::testing {

// If the display does not open, display_ stays null. The other methods use it unchecked, so a
// caller has to know that it opened.
X11Peer::X11Peer(const std::string& display_name) {
  win::detail::InstallX11ErrorHandler();
  display_ = XOpenDisplay(display_name.c_str());
  if (!display_)
    return;
  root_ = DefaultRootWindow(display_);
  // This window is never mapped. It owns the selection for Copy and receives the pasted property,
  // and the selected property events are what brings in a paste that arrives in parts.
  window_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(display_, window_, PropertyChangeMask);
}

X11Peer::~X11Peer() {
  if (!display_)
    return;
  // The keyboard mapping belongs to the server and outlasts this connection, so the borrowed keys
  // are emptied before it closes. Two symbols a key, as TypeKeySym set them.
  KeySym none[2] = {NoSymbol, NoSymbol};
  for (int code : borrowed_keys_)
    XChangeKeyboardMapping(display_, code, 2, none, 1);
  XCloseDisplay(display_);
}

Atom X11Peer::atom(const char* name) const {
  return XInternAtom(display_, name, False);
}

std::string X11Peer::Utf8Property(::Window window, const char* property) const {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  // The length counts units of four bytes, so up to 4 MiB are read and the rest is cut off. A
  // missing property or one that is not of format 8 gives an empty string; the type is not
  // checked.
  if (XGetWindowProperty(display_, window, atom(property), 0, 1 << 20, False, AnyPropertyType,
                         &type, &format, &items, &after, &data) == Success &&
      data && format == 8)
    value.assign(reinterpret_cast<const char*>(data), items);
  if (data)
    XFree(data);
  return value;
}

std::vector<Atom> X11Peer::AtomList(::Window window, const char* property) const {
  // A property of another type than ATOM gives an empty list.
  const std::vector<long> values = ReadLongs(window, atom(property), XA_ATOM);
  return std::vector<Atom>(values.begin(), values.end());
}

bool X11Peer::HasWmState(::Window window, const char* state) const {
  const std::vector<Atom> states = AtomList(window, "_NET_WM_STATE");
  return std::find(states.begin(), states.end(), atom(state)) != states.end();
}

std::vector<long> X11Peer::Longs(::Window window, const char* property) const {
  return ReadLongs(window, atom(property), AnyPropertyType);
}

std::vector<long> X11Peer::ReadLongs(::Window window, XId property, XId type) const {
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // Xlib hands format 32 data over as an array of long, even where a long has 64 bits, hence the
  // cast. With a type given, a property of another type comes back without items, so the result is
  // empty, as it is for a missing one.
  if (XGetWindowProperty(display_, window, property, 0, 1 << 16, False, type, &actual_type, &format,
                         &items, &after, &data) == Success &&
      data && format == 32)
    values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + items);
  if (data)
    XFree(data);
  return values;
}

X11Peer::Bounds X11Peer::RootBounds(::Window window) const {
  XWindowAttributes attributes{};
  Bounds bounds;
  if (!XGetWindowAttributes(display_, window, &attributes))
    return bounds;
  ::Window child = 0;
  // The attributes give a position relative to the parent, which is the frame once a manager has
  // reparented the window. Translating the window's own 0,0 gives root coordinates: at 4,24 in a
  // frame at 50,60 the result is 54,84.
  XTranslateCoordinates(display_, window, root_, 0, 0, &bounds.x, &bounds.y, &child);
  bounds.width = attributes.width;
  bounds.height = attributes.height;
  return bounds;
}

X11Peer::SizeHints X11Peer::NormalHints(::Window window) const {
  XSizeHints hints{};
  long supplied = 0;
  SizeHints sizes;
  if (!XGetWMNormalHints(display_, window, &hints, &supplied))
    return sizes;
  // The flags tell which fields the client supplied; the others keep the defaults of SizeHints.
  if (hints.flags & PMinSize)
    sizes.min_width = hints.min_width, sizes.min_height = hints.min_height;
  if (hints.flags & PMaxSize)
    sizes.max_width = hints.max_width, sizes.max_height = hints.max_height;
  return sizes;
}

void X11Peer::Iconify(::Window window, bool manager_runs) {
  if (manager_runs) {
    SendToManager(window, "WM_CHANGE_STATE", {IconicState});
    return;
  }
  // Without a manager the peer does the manager's part itself. The state is written before the
  // unmap, so a program that reads WM_STATE on its UnmapNotify already finds it iconic.
  long state[2] = {IconicState, 0};
  XChangeProperty(display_, window, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(state), 2);
  XUnmapWindow(display_, window);
  XFlush(display_);
}

void X11Peer::AskMaximized(::Window window, bool maximized) {
  // The order of the two matters to WindowManagerStandIn, which looks for the vertical state in
  // the second value of the message and does not look at the third.
  AskWmState(window, maximized, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void X11Peer::AskWmState(::Window window, bool on, const char* state, const char* other_state) {
  SendToManager(
      window, "_NET_WM_STATE",
      {on ? 1 : 0,  // add, remove
       static_cast<long>(atom(state)), other_state ? static_cast<long>(atom(other_state)) : 0L,
       2});  // from a pager or task bar
}

void X11Peer::ShowDesktop(long desktop) {
  SendToManager(root_, "_NET_CURRENT_DESKTOP", {desktop, CurrentTime});
}

void X11Peer::SendToDesktop(::Window window, long desktop) {
  SendToManager(window, "_NET_WM_DESKTOP", {desktop, 2});  // from a pager
}

void X11Peer::SendToManager(::Window window, const char* message,
                            std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(message);
  event.xclient.format = 32;
  // The event has room for five longs, so `data` may hold no more; those not given stay 0.
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  // The event goes to the root but names the window it is about. The mask picks the clients that
  // selected substructure events on the root, which is how a window manager gets it.
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

std::string X11Peer::ClassHint(::Window window) const {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint))
    return {};
  // The two parts are joined as name/class. Xlib allocated each of them, so each is freed.
  std::string value = std::string(hint.res_name) + "/" + hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return value;
}

bool X11Peer::IsMapped(::Window window) const {
  XWindowAttributes attributes{};
  // IsViewable also asks that all ancestors are mapped, so a mapped client in a hidden frame
  // counts as not mapped.
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

bool X11Peer::IsOverrideRedirect(::Window window) const {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect;
}

void X11Peer::MoveTo(int x, int y) {
  // The last argument of the XTest calls is a delay in milliseconds, not a time; CurrentTime is 0,
  // so the event happens at once.
  XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
  XFlush(display_);
}

void X11Peer::Click(int x, int y, unsigned button) {
  // The button events carry no position: they happen where the pointer is, so the move comes
  // first.
  MoveTo(x, y);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XFlush(display_);
}

void X11Peer::PressKey(KeySym sym) {
  // The symbol picks the key and not its shift level: on a usual layout XK_a and XK_A press the
  // same key. A modifier has to be held as well, as PressKeyWith does.
  KeyCode code = XKeysymToKeycode(display_, sym);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
}

void X11Peer::PressKeyWith(KeySym modifier, KeySym sym) {
  KeyCode held = XKeysymToKeycode(display_, modifier);
  XTestFakeKeyEvent(display_, held, True, CurrentTime);
  PressKey(sym);
  XTestFakeKeyEvent(display_, held, False, CurrentTime);
  XFlush(display_);
}

void X11Peer::KeyDown(KeySym sym) {
  // The key stays down on the server until KeyUp is called with the same symbol.
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), True, CurrentTime);
  XFlush(display_);
}

void X11Peer::KeyUp(KeySym sym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), False, CurrentTime);
  XFlush(display_);
}

void X11Peer::DoubleClick(int x, int y) {
  Click(x, y);
  Click(x, y);
}

void X11Peer::TypeAscii(std::string_view text) {
  for (char c : text)
    PressKey(static_cast<KeySym>(static_cast<unsigned char>(c)));
}

void X11Peer::TypeKeySym(XId sym) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(display_, &min_code, &max_code);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_code),
                                    max_code - min_code + 1, &per_code);
  // 0 can stand for "none found" because keycodes start at 8. The search runs down from the
  // highest code and takes the first key without a symbol in any column.
  int spare = 0;
  for (int code = max_code; code >= min_code && !spare; --code) {
    bool empty = true;
    // The map holds per_code symbols for each key, starting with min_code. With min_code 8 and
    // per_code 7, code 10 has the entries 14 to 20.
    for (int i = 0; i < per_code; ++i)
      empty = empty && map[(code - min_code) * per_code + i] == NoSymbol;
    if (empty)
      spare = code;
  }
  XFree(map);
  // With no empty key left nothing is typed, and the caller is not told.
  if (!spare)
    return;
  // The symbol goes on both levels, so a held Shift does not change what is typed. The syncs make
  // sure that the server has taken the mapping before the press, and the press before this
  // returns.
  KeySym both[2] = {sym, sym};
  XChangeKeyboardMapping(display_, spare, 2, both, 1);
  XSync(display_, False);
  XTestFakeKeyEvent(display_, static_cast<unsigned>(spare), True, CurrentTime);
  XTestFakeKeyEvent(display_, static_cast<unsigned>(spare), False, CurrentTime);
  XSync(display_, False);
  // The key keeps its symbol until the peer goes: the program reads it when the press arrives.
  borrowed_keys_.push_back(spare);
}

std::optional<unsigned long> X11Peer::UserTime(XId window) const {
  const std::vector<long> time = Longs(window, "_NET_WM_USER_TIME");
  if (time.size() != 1)
    return std::nullopt;
  // Xlib may extend the sign when it widens the value: 0xF0000000 can come back as
  // 0xFFFFFFFFF0000000. The mask restores the server's time.
  return static_cast<unsigned long>(time[0]) & 0xFFFFFFFFul;  // 32 bits in a long
}

void X11Peer::Focus(XId window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  // The sync makes the server handle the request before this returns, so input faked next meets
  // the new focus.
  XSync(display_, False);
}

XId X11Peer::FocusedWindow() const {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus;
}

unsigned long X11Peer::ServerTime() {
  return win::detail::ServerTimeNow(display_, window_, atom("LINGVARO_PEER_CLOCK"));
}

void X11Peer::AskToClose(XId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom("WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  // Unlike the requests to the manager, this goes straight to the window, and NoEventMask delivers
  // it to the client that created it.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

bool X11Peer::StackedAbove(XId upper, XId lower, bool managed) const {
  std::vector<XId> order;
  // Under a reparenting manager the root's children are the frames, so client windows are looked
  // up in the manager's list instead. Both sources run from bottom to top, so a later place means
  // higher up.
  if (managed) {
    for (long window : Longs(root_, "_NET_CLIENT_LIST_STACKING"))
      order.push_back(static_cast<XId>(window));
  } else {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, root_, &root, &parent, &children, &count);
    order.assign(children, children + count);
    if (children)
      XFree(children);
  }
  const auto upper_at = std::find(order.begin(), order.end(), upper);
  const auto lower_at = std::find(order.begin(), order.end(), lower);
  // Both have to be found: a missing `upper` would otherwise sit at end(), behind each real entry,
  // and pass for the higher one.
  return upper_at != order.end() && lower_at != order.end() && upper_at > lower_at;
}

void X11Peer::Flush() const {
  // XSync and not XFlush: it also waits until the server has handled the requests.
  XSync(display_, False);
}

void X11Peer::RequestClipboard(const char* target) {
  // The old reply goes first, so a set clipboard_reply_ means that this request was answered. The
  // answer arrives through HandleEvents, which has to run for it.
  clipboard_reply_.reset();
  reply_type_.clear();
  XConvertSelection(display_, atom("CLIPBOARD"), atom(target), atom("PEER_PASTE"), window_,
                    CurrentTime);
  XFlush(display_);
}

void X11Peer::Copy(std::string text) {
  Offer offer;
  offer.text = std::move(text);
  Copy(std::move(offer));
}

void X11Peer::Copy(Offer offer) {
  offer_ = std::move(offer);
  // A transfer still under way is given up, because sent_ counts bytes of the old text and would
  // not fit the new one.
  sending_ = false;
  XSetSelectionOwner(display_, atom("CLIPBOARD"), window_, CurrentTime);
  XFlush(display_);
}

bool X11Peer::GrabKey(KeySym sym, unsigned modifiers) {
  KeyCode code = XKeysymToKeycode(display_, sym);
  // If another client holds the same combination the server answers BadAccess, which shows only
  // after a round trip. The first sync keeps earlier errors from being taken for a refusal.
  win::detail::SyncAndTakeError(display_);
  XGrabKey(display_, code, modifiers, root_, False, GrabModeAsync, GrabModeAsync);
  return win::detail::SyncAndTakeError(display_) == Success;
}

void X11Peer::UngrabKey(KeySym sym, unsigned modifiers) {
  XUngrabKey(display_, XKeysymToKeycode(display_, sym), modifiers, root_);
  XSync(display_, False);
}

unsigned long X11Peer::ScreenPixel(int x, int y) const {
  XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
  // The failure value cannot be mistaken for a colour, as real pixels are cut to 24 bits and white
  // is 0xFFFFFF.
  if (!image)
    return 0xFFFFFFFF;
  unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

win::detail::Surface X11Peer::Screenshot() const {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root_, &attributes);
  XImage* image = XGetImage(display_, root_, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  // If the picture cannot be had, the surface stays all 0, its alpha included, while copied pixels
  // are opaque. Pixel values are taken over as they are, which expects a screen with eight bits
  // each of red, green and blue.
  win::detail::Surface surface(attributes.width, attributes.height, 0);
  if (!image)
    return surface;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x)
      surface.Set(x, y, static_cast<std::uint32_t>(XGetPixel(image, x, y) | 0xFF000000u));
  }
  XDestroyImage(image);
  return surface;
}

int X11Peer::fd() const {
  return ConnectionNumber(display_);
}

void X11Peer::Serve(const void* request_event) {
  const auto& request = *static_cast<const XSelectionRequestEvent*>(request_event);
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // None tells the requestor that the request was refused. It stays so unless a branch below
  // writes the property.
  reply.xselection.property = None;
  const auto offered =
      std::find_if(offer_.targets.begin(), offer_.targets.end(),
                   [&](const auto& t) { return atom(t.first.c_str()) == request.target; });
  // An offer without extra targets refuses TARGETS. A target listed in the offer comes before the
  // plain text, even when its name is UTF8_STRING.
  if (request.target == atom("TARGETS") && !offer_.targets.empty()) {
    std::vector<Atom> targets{atom("TARGETS"), atom("UTF8_STRING")};
    for (const auto& [name, value] : offer_.targets)
      targets.push_back(atom(name.c_str()));
    XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets.data()),
                    static_cast<int>(targets.size()));
    reply.xselection.property = request.property;
  } else if (offered != offer_.targets.end()) {
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(offered->second.data()),
                    static_cast<int>(offered->second.size()));
    reply.xselection.property = request.property;
  } else if (request.target == atom("UTF8_STRING")) {
    ServeText(request.requestor, request.property);
    reply.xselection.property = request.property;
  }
  // The notice follows the data on the same connection, so the requestor finds the property filled
  // when it reads it.
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

void X11Peer::ServeText(XId requestor, XId property) {
  const std::string& text = offer_.text;
  if (offer_.whole) {
    // The empty replace clears what was there, so that the appends start from nothing. An empty
    // text leaves just this empty property.
    XChangeProperty(display_, requestor, property, atom("UTF8_STRING"), 8, PropModeReplace, nullptr,
                    0);
    // Pieces as large as a request allows: each append copies the property anew.
    const std::size_t most = static_cast<std::size_t>(
        std::max(XExtendedMaxRequestSize(display_), XMaxRequestSize(display_)) * 4 - 1024);
    for (std::size_t at = 0; at < text.size(); at += most) {
      const std::size_t piece = std::min(most, text.size() - at);
      XChangeProperty(display_, requestor, property, atom("UTF8_STRING"), 8, PropModeAppend,
                      reinterpret_cast<const unsigned char*>(text.data() + at),
                      static_cast<int>(piece));
    }
    return;
  }
  // An announced size forces the transfer in parts even for a short text, and may differ from the
  // real length.
  if (text.size() <= kPartSize && !offer_.announced_size) {
    XChangeProperty(display_, requestor, property, atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    return;
  }
  // The requestor starts the transfer by deleting the INCR property. Its property events are
  // selected before that property is written, or the deletion could be missed and the transfer
  // would stall.
  XSelectInput(display_, requestor, PropertyChangeMask);
  long size = offer_.announced_size.value_or(static_cast<long>(text.size()));
  XChangeProperty(display_, requestor, property, atom("INCR"), 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  // No text has gone out yet: OnProperty sends a part for each deletion seen.
  sending_ = true;
  sending_to_ = requestor;
  sending_property_ = property;
  sent_ = 0;
}

void X11Peer::ReadReply(XId property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The True deletes the property once it has been read to its end, and in a transfer in parts
  // that asks the sender for the next one. The length allows 64 MiB.
  XGetWindowProperty(display_, window_, property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                     &items, &after, &data);
  std::string value;
  if (data && format == 8)
    value.assign(reinterpret_cast<const char*>(data), items);
  // Format 32 data are taken for atoms and turned into names, each followed by a space, as in
  // "TARGETS UTF8_STRING ".
  if (data && format == 32 && type != atom("INCR")) {
    for (unsigned long i = 0; i < items; ++i) {
      char* name = XGetAtomName(display_, reinterpret_cast<const Atom*>(data)[i]);
      value += std::string(name ? name : "?") + " ";
      if (name)
        XFree(name);
    }
  }
  if (data)
    XFree(data);
  XFlush(display_);
  if (type == atom("INCR")) {
    // The value of INCR is a size and not text, so clipboard_reply_ stays unset and a waiting test
    // goes on waiting.
    receiving_parts_ = true;
    received_.clear();
    return;
  }
  if (receiving_parts_) {
    received_ += value;
    // A part of length zero marks the end, and only then is the gathered text published.
    if (items == 0) {
      receiving_parts_ = false;
      clipboard_reply_ = received_;
    }
    return;
  }
  // The type is None when the property does not exist; the reply is then empty and has no type.
  if (type != None) {
    char* name = XGetAtomName(display_, type);
    reply_type_ = name ? name : "";
    if (name)
      XFree(name);
  }
  clipboard_reply_ = value;
}

void X11Peer::OnProperty(const void* raw) {
  const auto& event = *static_cast<const XPropertyEvent*>(raw);
  // A reply in one piece changes this property too. The check of receiving_parts_ leaves that one
  // to the SelectionNotify, as reading it here would delete it too early.
  if (event.window == window_ && event.atom == atom("PEER_PASTE") &&
      event.state == PropertyNewValue && receiving_parts_) {
    ReadReply(event.atom);
    return;
  }
  if (!sending_ || event.window != sending_to_ || event.atom != sending_property_ ||
      event.state != PropertyDelete)
    return;
  // A text of two and a half parts goes out as full, full, half and empty. The empty one, sent
  // when sent_ has reached the size, tells the reader that the text is complete and clears
  // sending_.
  const std::size_t part = std::min(kPartSize, offer_.text.size() - sent_);
  XChangeProperty(display_, sending_to_, sending_property_, atom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(offer_.text.data() + sent_),
                  static_cast<int>(part));
  sent_ += part;
  sending_ = part != 0;
  XFlush(display_);
}

void X11Peer::HandleEvents() {
  // Takes what has arrived and does not wait for more.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == SelectionRequest) {
      Serve(&event.xselectionrequest);
    } else if (event.type == SelectionNotify && event.xselection.requestor == window_) {
      // A refused request becomes an empty reply, not an unset one, so a test that waits for an
      // answer does not run into its timeout.
      if (event.xselection.property == None)
        clipboard_reply_ = std::string();
      else
        ReadReply(event.xselection.property);
    } else if (event.type == PropertyNotify) {
      OnProperty(&event.xproperty);
    } else if (other_events_) {
      other_events_(&event);
    }
  }
}

namespace {

// How long a wait may last before the layer has a timer to run: a wait on the connections
// alone would let the layer's timers fire only as often as something arrives.
long UntilNextTimer() {
  constexpr long kLongestWaitMs = 100;
  const std::optional<std::uint64_t> due = win::detail::NextTimerDueAnyThread();
  if (!due)
    return kLongestWaitMs;
  const std::uint64_t now = win::detail::CurrentBackend().NowMs();
  // The comparison comes first because the times are unsigned and the difference would wrap. At
  // 1000, a timer due at 1030 gives 30, one due at 1500 gives 100 and one due at 990 gives 0.
  return *due <= now ? 0 : std::min<long>(kLongestWaitMs, static_cast<long>(*due - now));
}

}  // namespace

bool PumpUntil(X11Peer& peer, int layer_fd, const std::function<bool()>& done, int timeout_ms) {
  return PumpUntil(
      peer, [layer_fd] { return std::vector<int>{layer_fd}; }, done, timeout_ms);
}

bool PumpUntil(X11Peer& peer, const std::function<std::vector<int>()>& layer_fds,
               const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // The condition is tested after both sides have run and before the clock is looked at, so even
    // a timeout of 0 gets one full round.
    win::testing::PumpMessages();
    peer.HandleEvents();
    if (done())
      return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return false;
    // Requests made by `done` may still be in the buffer; unsent, they would bring no answer to
    // wake the poll.
    XFlush(peer.display());
    std::vector<pollfd> fds{{peer.fd(), POLLIN, 0}};
    // The descriptors are asked for anew in each round, so the set may change while waiting.
    for (int fd : layer_fds())
      fds.push_back({fd, POLLIN, 0});
    // `done` may also have drawn events into Xlib's queue, where poll does not see them; the limit
    // of 100 ms from UntilNextTimer bounds that delay.
    poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), UntilNextTimer())));
  }
}

}  // namespace lingvaro::testing
