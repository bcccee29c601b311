// The CLIPBOARD selection: owned and served while the program's copy is the newest, and read
// from whoever owns it when another program copies (the layer's viewers hear of it then).
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <cstring>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/window/clipboard.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/global_memory.h"

namespace win::detail {

namespace {

// The program's text on its clipboard, if it has any and the clipboard can be opened now.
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
      text = std::u16string(chars, length);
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
        std::string bytes = latin1 ? Latin1FromUtf16(*text) : Utf8FromUtf16(*text);
        XChangeProperty(display_, request.requestor, property,
                        latin1 ? XA_STRING : atoms_.utf8_string, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
        reply.property = property;
      }
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(display_, request.requestor, False, NoEventMask, &event);
  XFlush(display_);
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
  constexpr long kMaxLongs = 16 * 1024 * 1024 / 4;
  if (XGetWindowProperty(display_, selection_window_, event.property, 0, kMaxLongs, True,
                         AnyPropertyType, &type, &format, &items, &after, &data) != Success)
    return;
  if (data && format == 8 && (type == atoms_.utf8_string || type == XA_STRING)) {
    std::string_view bytes(reinterpret_cast<const char*>(data), items);
    SetClipboardTextFromOtherProgram(type == XA_STRING ? Utf16FromLatin1(bytes)
                                                       : Utf16FromUtf8(bytes));
  }
  if (data)
    XFree(data);
}

}  // namespace win::detail
