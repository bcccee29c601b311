// Window properties as read from the server, their data owned.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string_view>

namespace win::detail {

struct XFreeDeleter {
  void operator()(unsigned char* data) const { XFree(data); }
};

struct PropertyValue {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;  // bytes left unread
  std::unique_ptr<unsigned char, XFreeDeleter> data;

  // The bytes of an 8-bit property (empty for another format).
  std::string_view Bytes() const;
  // Whether a 32-bit property (a list of atoms) holds `atom`.
  bool HoldsAtom(Atom atom) const;
  // The first item of a 32-bit property (a CARDINAL, a WINDOW), nullopt when it has none.
  std::optional<unsigned long> FirstItem() const;
};

// Reads at most `longs` 32-bit units of the property, deleting it when `remove` and it was read
// to its end; nullopt when the server refused.
std::optional<PropertyValue> ReadProperty(Display* display, ::Window window, Atom property,
                                          long longs, bool remove = false);

}  // namespace win::detail
