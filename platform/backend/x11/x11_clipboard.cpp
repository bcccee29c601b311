// The CLIPBOARD selection owned and served while the program's copy is the newest. Texts go out
// with this system's line ends: the program's CR LF goes out as LF. A text larger than one request
// goes in parts (INCR): the receiver learns the size, and each part follows when it deleted the
// one before; an empty part ends the transfer. A receiver that stops taking parts is given up.
#include <X11/Xatom.h>

#include <algorithm>
#include <new>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/window/clipboard.h"
#include "platform/window/global_memory.h"

namespace win::detail {

namespace {

// The clipboard, open while this lives (nothing is done when it could not be opened).
class OpenedClipboard {
 public:
  OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~OpenedClipboard() {
    if (open_)
      CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// A global memory block, locked while this lives.
class LockedBlock {
 public:
  explicit LockedBlock(HANDLE block)
      : block_(static_cast<HGLOBAL>(block)), bytes_(block_ ? GlobalLock(block_) : nullptr) {}
  ~LockedBlock() {
    if (bytes_)
      GlobalUnlock(block_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  // The block's text up to its first NUL, never past its end; empty when it could not be locked.
  std::u16string_view Text() const {
    if (!bytes_)
      return {};
    const std::u16string_view all(static_cast<const char16_t*>(bytes_),
                                  GlobalSize(block_) / sizeof(char16_t));
    return all.substr(0, all.find(u'\0'));
  }
  bool locked() const { return bytes_ != nullptr; }

 private:
  HGLOBAL block_;
  void* bytes_;
};

std::string Latin1WithLfFromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      continue;
    out.push_back(text[i] < 0x100 ? static_cast<char>(text[i]) : '?');
  }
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
      const Atom type = request.target == XA_STRING ? XA_STRING : atoms_.utf8_string;
      // Memory too short for the text refuses the request: the requestor hears so.
      try {
        if (std::shared_ptr<const std::string> bytes = ClipboardBytes(type)) {
          SendText(request.requestor, property, type, std::move(bytes));
          reply.property = property;
        }
      } catch (const std::bad_alloc&) {
      }
    }
  }
  XEvent event{};
  event.xselection = reply;
  XSendEvent(display_, request.requestor, False, NoEventMask, &event);
  XFlush(display_);
}

std::shared_ptr<const std::string> X11Backend::ClipboardBytes(Atom type) {
  const DWORD sequence = GetClipboardSequenceNumber();
  for (const OutgoingTransfer& transfer : outgoing_) {
    if (transfer.sequence == sequence && transfer.type == type)
      return transfer.bytes;
  }
  const OpenedClipboard clipboard;
  if (!clipboard.open())
    return nullptr;
  const LockedBlock block(GetClipboardData(CF_UNICODETEXT));
  if (!block.locked())
    return nullptr;
  return std::make_shared<const std::string>(type == XA_STRING ? Latin1WithLfFromUtf16(block.Text())
                                                               : Utf8WithLfFromUtf16(block.Text()));
}

void X11Backend::SendText(::Window requestor, Atom property, Atom type,
                          std::shared_ptr<const std::string> bytes) {
  if (bytes->size() <= PartSize()) {
    XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes->data()),
                    static_cast<int>(bytes->size()));
    return;
  }
  XSelectInput(display_, requestor, PropertyChangeMask);
  long size = static_cast<long>(bytes->size());
  XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  std::erase_if(outgoing_, [&](const OutgoingTransfer& t) {
    return t.requestor == requestor && t.property == property;
  });
  outgoing_.push_back({requestor, property, type, GetClipboardSequenceNumber(), std::move(bytes), 0,
                       NowMs() + kTransferTimeoutMs});
}

std::size_t X11Backend::PartSize() const {
  // A quarter of what one request may carry, in bytes, leaves room for the request's header.
  return std::min<std::size_t>(kMaxPartSize, XMaxRequestSize(display_));
}

void X11Backend::HandleClipboardProperty(const XPropertyEvent& event) {
  if (event.window == selection_window_ && event.atom == atoms_.incoming &&
      event.state == PropertyNewValue) {
    if (incoming_.step == IncomingCopy::Step::kDraining)
      DrainIncomingPart();
    else if (incoming_.step == IncomingCopy::Step::kParts)
      TakeIncomingPart();
    return;
  }
  if (event.state == PropertyDelete)
    SendNextPart(event.window, event.atom);
}

void X11Backend::SendNextPart(::Window requestor, Atom property) {
  auto it = std::find_if(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& t) {
    return t.requestor == requestor && t.property == property;
  });
  if (it == outgoing_.end())
    return;
  const std::size_t part = std::min(PartSize(), it->bytes->size() - it->sent);
  XChangeProperty(display_, it->requestor, it->property, it->type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(it->bytes->data() + it->sent),
                  static_cast<int>(part));
  it->sent += part;
  it->due_ms = NowMs() + kTransferTimeoutMs;
  if (part == 0)
    ForgetTransfer(it);
  XFlush(display_);
}

void X11Backend::ForgetTransfer(std::vector<OutgoingTransfer>::iterator transfer) {
  const ::Window requestor = transfer->requestor;
  outgoing_.erase(transfer);
  const bool more = std::any_of(outgoing_.begin(), outgoing_.end(), [&](const OutgoingTransfer& t) {
    return t.requestor == requestor;
  });
  if (!more)
    XSelectInput(display_, requestor, NoEventMask);
}

void X11Backend::ExpireOutgoingTransfers(std::uint64_t now_ms) {
  for (auto it = outgoing_.begin(); it != outgoing_.end();) {
    if (it->due_ms <= now_ms) {
      ForgetTransfer(it);
      it = outgoing_.begin();
    } else {
      ++it;
    }
  }
}

std::optional<std::uint64_t> X11Backend::NextTransferDue() const {
  std::optional<std::uint64_t> due;
  for (const OutgoingTransfer& transfer : outgoing_)
    due = due ? std::min(*due, transfer.due_ms) : transfer.due_ms;
  return due;
}

void X11Backend::HandleSelectionClear(const XSelectionClearEvent& event) {
  if (event.selection == atoms_.clipboard)
    own_clipboard_ = false;
}

}  // namespace win::detail
