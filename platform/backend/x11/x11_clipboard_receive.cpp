// Another program's copy, fetched when it takes the CLIPBOARD selection and then the layer's
// clipboard (its viewers hear of it): first the targets the owner offers, then the password
// managers' mark (x-kde-passwordManagerHint holding "secret") when it offers that, then the text
// as UTF-8, or Latin-1 when it has no UTF-8, whole or in parts (INCR).
// A text of more than kMaxReceivedBytes is refused, as is one that memory is too short for: the
// layer's clipboard is emptied, and the parts still coming are deleted unread until the sender
// ends. A lone LF becomes CR LF as the text is decoded into the clipboard's block.
#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_property.h"
#include "platform/backend/x11/x11_text.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/global_memory.h"

namespace win::detail {

namespace {

constexpr long kMaxTargetLongs = 1024;
constexpr long kMaxMarkLongs = 16;
constexpr std::string_view kSecretMark = "secret";

// A CF_UNICODETEXT block of the characters that `decode` gives (it calls its argument with each),
// with CR LF for every LF that does not follow a CR: counted first, then written into a block of
// that size. Null when memory is short.
template <class Decode>
HGLOBAL TextBlock(Decode&& decode) {
  std::size_t units = 0;
  char32_t previous = 0;
  decode([&](char32_t cp) {
    units += (cp == u'\n' && previous != u'\r' ? 1 : 0) + (cp >= 0x10000 ? 2 : 1);
    previous = cp;
  });
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (units + 1) * sizeof(char16_t));
  if (!block)
    return nullptr;
  auto* out = static_cast<char16_t*>(GlobalLock(block));
  previous = 0;
  decode([&](char32_t cp) {
    if (cp == u'\n' && previous != u'\r')
      *out++ = u'\r';
    if (cp >= 0x10000) {
      *out++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      *out++ = static_cast<char16_t>(cp);
    }
    previous = cp;
  });
  *out = u'\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace

// Another program took the selection: what it offers is asked for, in turn.
void X11Backend::HandleSelectionOwnerChange(const XEvent& event) {
  const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
  if (notice.selection != atoms_.clipboard || notice.owner == selection_window_)
    return;
  own_clipboard_ = false;
  if (notice.owner == None)
    return;
  user_elsewhere_ = true;  // the user copied in another program
  incoming_ = IncomingCopy{};
  incoming_.time = notice.selection_timestamp;
  Fetch(IncomingCopy::Step::kTargets, atoms_.targets, atoms_.probe);
}

void X11Backend::Fetch(IncomingCopy::Step step, Atom target, Atom property) {
  incoming_.step = step;
  incoming_.target = target;
  XConvertSelection(display_, atoms_.clipboard, target, property, selection_window_,
                    incoming_.time);
  XFlush(display_);
}

void X11Backend::HandleSelectionNotify(const XSelectionEvent& event) {
  if (event.requestor != selection_window_ || event.selection != atoms_.clipboard ||
      event.target != incoming_.target)
    return;
  switch (incoming_.step) {
    case IncomingCopy::Step::kTargets:
      TakeTargets(event.property);
      break;
    case IncomingCopy::Step::kSecretMark:
      TakeSecretMark(event.property);
      break;
    case IncomingCopy::Step::kText:
      TakeTextReply(event);
      break;
    default:
      break;
  }
  XFlush(display_);
}

// An owner that lists no targets may still have a text.
void X11Backend::TakeTargets(Atom property) {
  bool marks = false;
  if (property != None) {
    const auto targets = ReadProperty(display_, selection_window_, property, kMaxTargetLongs, true);
    marks = targets && targets->HoldsAtom(atoms_.password_manager_hint);
    XDeleteProperty(display_, selection_window_, property);
  }
  if (marks)
    Fetch(IncomingCopy::Step::kSecretMark, atoms_.password_manager_hint, atoms_.probe);
  else
    Fetch(IncomingCopy::Step::kText, atoms_.utf8_string, atoms_.incoming);
}

void X11Backend::TakeSecretMark(Atom property) {
  if (property != None) {
    const auto mark = ReadProperty(display_, selection_window_, property, kMaxMarkLongs, true);
    incoming_.secret = mark && mark->Bytes() == kSecretMark;
    XDeleteProperty(display_, selection_window_, property);
  }
  Fetch(IncomingCopy::Step::kText, atoms_.utf8_string, atoms_.incoming);
}

void X11Backend::TakeTextReply(const XSelectionEvent& event) {
  if (event.property == None) {
    // No UTF-8 text: Latin-1 is asked for once; without that either, the clipboard stays.
    if (event.target == atoms_.utf8_string)
      Fetch(IncomingCopy::Step::kText, XA_STRING, atoms_.incoming);
    else
      incoming_.step = IncomingCopy::Step::kIdle;
    return;
  }
  // Deleting the property also tells a sender of parts to start.
  const auto text =
      ReadProperty(display_, selection_window_, event.property, kMaxReceivedBytes / 4 + 1, true);
  if (!text) {
    incoming_.step = IncomingCopy::Step::kIdle;
    return;
  }
  if (text->type == atoms_.incr) {
    const long* announced = reinterpret_cast<const long*>(text->data.get());
    const bool too_large = text->format == 32 && text->items >= 1 && announced[0] > 0 &&
                           static_cast<unsigned long>(announced[0]) > kMaxReceivedBytes;
    incoming_.step = IncomingCopy::Step::kParts;
    if (too_large)
      RefuseIncoming(true);
    return;
  }
  if (text->after > 0 || text->Bytes().size() > kMaxReceivedBytes) {
    XDeleteProperty(display_, selection_window_, event.property);
    RefuseIncoming(false);
    return;
  }
  TakeIncomingText(text->type, text->Bytes());
}

void X11Backend::TakeIncomingPart() {
  const std::size_t room = kMaxReceivedBytes - incoming_.bytes.size();
  const auto part = ReadProperty(display_, selection_window_, atoms_.incoming,
                                 static_cast<long>(room / 4 + 1), true);
  if (!part) {
    RefuseIncoming(true);
    return;
  }
  if (part->items == 0 && part->after == 0) {
    TakeIncomingText(incoming_.type, incoming_.bytes);
    return;
  }
  const std::string_view bytes = part->Bytes();
  if (part->after > 0 || bytes.size() > room) {
    XDeleteProperty(display_, selection_window_, atoms_.incoming);
    XFlush(display_);
    RefuseIncoming(true);
    return;
  }
  try {
    incoming_.bytes.append(bytes);
    incoming_.type = part->type;
  } catch (const std::bad_alloc&) {
    RefuseIncoming(true);
  }
}

// Reads nothing of the part: whether anything is left to read tells the empty part that ends
// the transfer (which reading deletes) from the others (deleted here).
void X11Backend::DrainIncomingPart() {
  const auto part = ReadProperty(display_, selection_window_, atoms_.incoming, 0, true);
  if (!part || part->after == 0) {
    incoming_.step = IncomingCopy::Step::kIdle;
    return;
  }
  XDeleteProperty(display_, selection_window_, atoms_.incoming);
  XFlush(display_);
}

void X11Backend::RefuseIncoming(bool parts_follow) {
  std::string().swap(incoming_.bytes);
  incoming_.step = parts_follow ? IncomingCopy::Step::kDraining : IncomingCopy::Step::kIdle;
  SetClipboardFromOtherProgram(nullptr, false);
}

void X11Backend::TakeIncomingText(Atom type, std::string_view bytes) {
  HGLOBAL block = nullptr;
  if (type == atoms_.utf8_string) {
    block = TextBlock([bytes](auto&& take) { DecodeUtf8(bytes, take); });
  } else if (type == XA_STRING) {
    block = TextBlock([bytes](auto&& take) {
      for (char c : bytes)
        take(static_cast<char32_t>(static_cast<unsigned char>(c)));
    });
  } else {
    incoming_ = IncomingCopy{};
    return;  // not a text: the clipboard stays
  }
  const bool secret = incoming_.secret;
  // The viewers may run a message loop that fetches the next copy: this one is done first.
  incoming_ = IncomingCopy{};
  SetClipboardFromOtherProgram(block, secret);
}

}  // namespace win::detail
