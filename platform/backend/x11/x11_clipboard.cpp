// The CLIPBOARD selection: owned and served while the program's copy is the newest, and read
// from whoever owns it when another program copies (the layer's viewers hear of it then). Texts
// cross with this system's line ends: the program's CR LF goes out as LF, and a lone LF that
// comes in becomes CR LF.
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/base/line_ends.h"
#include "platform/window/clipboard.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/global_memory.h"

namespace win::detail {

namespace {

// The program's text on its clipboard with LF line ends, if it has any and the clipboard can be
// opened now.
std::optional<std::u16string> ProgramClipboardText() {
  if (!OpenClipboard(nullptr))
    return std::nullopt;
  std::optional<std::u16string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const char16_t*>(GlobalLock(data))) {
      std::size_t limit = GlobalSize(data) / sizeof(char16_t);
      std::size_t length = 0;
      while (length < limit && chars[length])
        ++length;
      text = WithLfLineEnds(std::u16string_view(chars, length));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

std::string Latin1FromUtf16(std::u16string_view text) {
  std::string out;
  for (char16_t c : text)
    out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace

void X11Backend::ClipboardChanged() {
  if (!OnOwnerThread())
    return;
  XSetSelectionOwner(display_, atoms_.clipboard, selection_window_, CurrentTime);
  own_clipboard_ = XGetSelectionOwner(display_, atoms_.clipboard) == selection_window_;
  XFlush(display_);
}

void X11Backend::HandleSelectionRequest(const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Old clients name no property: the target's name is used.
  Atom property = request.property != None ? request.property : request.target;
  if (request.selection == atoms_.clipboard && own_clipboard_) {
    if (request.target == atoms_.targets) {
      Atom targets[] = {atoms_.targets, atoms_.utf8_string, atoms_.text, XA_STRING};
      XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), 4);
      reply.property = property;
    } else if (request.target == atoms_.utf8_string || request.target == atoms_.text ||
               request.target == XA_STRING) {
      if (auto text = ProgramClipboardText()) {
        const bool latin1 = request.target == XA_STRING;
        SendText(request.requestor, property, latin1 ? XA_STRING : atoms_.utf8_string,
                 latin1 ? Latin1FromUtf16(*text) : Utf8FromUtf16(*text));
        reply.property = property;
      }
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(display_, request.requestor, False, NoEventMask, &event);
  XFlush(display_);
}

// A text larger than one request allows goes in parts: the receiver learns the size (INCR), and
// each part follows when it deleted the one before; an empty part ends the transfer.
void X11Backend::SendText(::Window requestor, Atom property, Atom type, std::string bytes) {
  if (bytes.size() <= PartSize()) {
    XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return;
  }
  XSelectInput(display_, requestor, PropertyChangeMask);
  long size = static_cast<long>(bytes.size());
  XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  std::erase_if(outgoing_, [&](const OutgoingTransfer& t) {
    return t.requestor == requestor && t.property == property;
  });
  outgoing_.push_back({requestor, property, type, std::move(bytes), 0});
}

std::size_t X11Backend::PartSize() const {
  // A quarter of what one request may carry, in bytes, leaves room for the request's header.
  return std::min<std::size_t>(kMaxPartSize, XMaxRequestSize(display_));
}

void X11Backend::HandleClipboardProperty(const XPropertyEvent& event) {
  if (event.window == selection_window_ && event.atom == atoms_.incoming &&
      event.state == PropertyNewValue && receiving_parts_) {
    ReceivePart();
    return;
  }
  if (event.state != PropertyDelete)
    return;
  auto it = std::find_if(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& t) {
    return t.requestor == event.window && t.property == event.atom;
  });
  if (it == outgoing_.end())
    return;
  const std::size_t part = std::min(PartSize(), it->bytes.size() - it->sent);
  XChangeProperty(display_, it->requestor, it->property, it->type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->bytes.data() + it->sent),
                  static_cast<int>(part));
  it->sent += part;
  if (part == 0) {
    XSelectInput(display_, it->requestor, NoEventMask);
    outgoing_.erase(it);
  }
  XFlush(display_);
}

void X11Backend::ReceivePart() {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, selection_window_, atoms_.incoming, 0, kMaxTextLongs, True,
                         AnyPropertyType, &type, &format, &items, &after, &data) != Success)
    return;
  if (data && format == 8 && items > 0) {
    received_.append(reinterpret_cast<const char*>(data), items);
    received_type_ = type;
  }
  const bool last = items == 0;
  if (data)
    XFree(data);
  if (last) {
    receiving_parts_ = false;
    TakeReceivedText(received_type_, received_);
    received_.clear();
  }
}

void X11Backend::TakeReceivedText(Atom type, std::string_view bytes) {
  if (type == XA_STRING)
    SetClipboardTextFromOtherProgram(WithCrLfLineEnds(Utf16FromLatin1(bytes)));
  else if (type == atoms_.utf8_string)
    SetClipboardTextFromOtherProgram(WithCrLfLineEnds(Utf16FromUtf8(bytes)));
}

void X11Backend::HandleSelectionClear(const XSelectionClearEvent& event) {
  if (event.selection == atoms_.clipboard)
    own_clipboard_ = false;
}

// Another program took the selection: its text is fetched and becomes the clipboard's.
void X11Backend::HandleSelectionOwnerChange(const XEvent& event) {
  const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
  if (notice.selection != atoms_.clipboard || notice.owner == selection_window_)
    return;
  own_clipboard_ = false;
  if (notice.owner == None)
    return;
  XConvertSelection(display_, atoms_.clipboard, atoms_.utf8_string, atoms_.incoming,
                    selection_window_, notice.selection_timestamp);
  XFlush(display_);
}

void X11Backend::HandleSelectionNotify(const XSelectionEvent& event) {
  if (event.requestor != selection_window_ || event.selection != atoms_.clipboard)
    return;
  if (event.property == None) {
    // The owner has no UTF-8 text: ask for Latin-1 once.
    if (event.target == atoms_.utf8_string) {
      XConvertSelection(display_, atoms_.clipboard, XA_STRING, atoms_.incoming, selection_window_,
                        event.time);
      XFlush(display_);
    }
    return;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Deleting the property also tells a sender of parts to start.
  if (XGetWindowProperty(display_, selection_window_, event.property, 0, kMaxTextLongs, True,
                         AnyPropertyType, &type, &format, &items, &after, &data) != Success)
    return;
  if (type == atoms_.incr) {
    receiving_parts_ = true;
    received_.clear();
    received_type_ = None;
  } else if (data && format == 8) {
    TakeReceivedText(type, std::string_view(reinterpret_cast<const char*>(data), items));
  }
  if (data)
    XFree(data);
  XFlush(display_);
}

}  // namespace win::detail
