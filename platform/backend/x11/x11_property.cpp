/*
 * Fetches a property from the server and hands its buffer to a PropertyValue, whose readers check
 * the format before they cast. A missing property is still a successful read with format 0 and no
 * items, so the readers then find nothing.
 */
#include "platform/backend/x11/x11_property.h"

#include <algorithm>

namespace win::detail {

std::string_view PropertyValue::Bytes() const {
  return format == 8 && data ? std::string_view(reinterpret_cast<const char*>(data.get()), items)
                             : std::string_view();
}

bool PropertyValue::HoldsAtom(Atom atom) const {
  const auto* atoms = reinterpret_cast<const Atom*>(data.get());
  return format == 32 && data && std::find(atoms, atoms + items, atom) != atoms + items;
}

// Xlib hands 32-bit items over as longs; only their low 32 bits are the value.
std::optional<unsigned long> PropertyValue::FirstItem() const {
  if (format != 32 || !data || items < 1)
    return std::nullopt;
  // Where long has 64 bits, an item 0xFFFFFFFF may arrive sign-extended as -1; the mask gives
  // 4294967295 again.
  return static_cast<unsigned long>(reinterpret_cast<const long*>(data.get())[0]) & 0xFFFFFFFFul;
}

std::optional<PropertyValue> ReadProperty(Display* display, ::Window window, Atom property,
                                          long longs, bool remove) {
  PropertyValue value;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, longs, remove ? True : False,
                         AnyPropertyType, &value.type, &value.format, &value.items, &value.after,
                         &data) != Success)
    return std::nullopt;
  // From here the value frees the buffer with XFree.
  value.data.reset(data);
  return value;
}

}  // namespace win::detail
