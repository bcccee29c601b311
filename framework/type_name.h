// TypeName: the name of a value's type as the program tests it ("Long", "String", "Nothing",
// or an object's class name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/object.h"

namespace framework {

inline std::u16string TypeName(const Object* object) {
  return object ? object->TypeName() : u"Nothing";
}
template <class T>
requires std::is_base_of_v<Object, T> std::u16string TypeName(const std::shared_ptr<T>& object) {
  return TypeName(static_cast<const Object*>(object.get()));
}
inline std::u16string TypeName(bool) {
  return u"Boolean";
}
inline std::u16string TypeName(std::uint8_t) {
  return u"Byte";
}
inline std::u16string TypeName(std::int16_t) {
  return u"Integer";
}
inline std::u16string TypeName(std::int32_t) {
  return u"Long";
}
inline std::u16string TypeName(float) {
  return u"Single";
}
inline std::u16string TypeName(double) {
  return u"Double";
}
inline std::u16string TypeName(std::u16string_view) {
  return u"String";
}
inline std::u16string TypeName(const std::u16string&) {
  return u"String";
}
inline std::u16string TypeName(const char16_t*) {
  return u"String";
}

}  // namespace framework
