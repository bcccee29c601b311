// A property bag: a control's stored settings, one value per name. Names are matched without
// regard to letter case. Reads take a default that is returned when the name is absent; writes
// take a default too, and a value equal to it is not stored (a stored value under that name is
// dropped, so a later read gives the default again). Booleans are stored as -1 / 0.
// The bag has a serialised form, so the settings can be kept and read back later.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/property_value.h"

namespace framework {

class PropertyBag {
 public:
  PropertyValue ReadProperty(std::u16string_view name, const PropertyValue& defaultValue) const;
  void WriteProperty(std::u16string_view name, const PropertyValue& value,
                     const PropertyValue& defaultValue);

  // Typed reads convert the stored value (see property_value.h); the default is returned as is.
  std::int32_t ReadLong(std::u16string_view name, std::int32_t defaultValue) const;
  double ReadDouble(std::u16string_view name, double defaultValue) const;
  bool ReadBoolean(std::u16string_view name, bool defaultValue) const;
  std::u16string ReadText(std::u16string_view name, std::u16string_view defaultValue) const;
  Bytes ReadBytes(std::u16string_view name, const Bytes& defaultValue = {}) const;

  void WriteLong(std::u16string_view name, std::int32_t value, std::int32_t defaultValue);
  void WriteDouble(std::u16string_view name, double value, double defaultValue);
  void WriteBoolean(std::u16string_view name, bool value, bool defaultValue);
  void WriteText(std::u16string_view name, std::u16string_view value,
                 std::u16string_view defaultValue);
  void WriteBytes(std::u16string_view name, const Bytes& value, const Bytes& defaultValue = {});

  bool Contains(std::u16string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }

  // The serialised form; Deserialize raises Invalid file format (321) for anything that is not
  // a complete, well-formed bag.
  Bytes Serialize() const;
  static PropertyBag Deserialize(std::span<const std::uint8_t> data);

  struct Entry {
    std::u16string name;
    PropertyValue value;
  };
  // The stored entries, in the order they were first written.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  const Entry* Find(std::u16string_view name) const;
  void Store(std::u16string_view name, const PropertyValue& value);
  void Drop(std::u16string_view name);

  std::vector<Entry> entries_;
  std::unordered_map<std::u16string, std::size_t> index_;  // folded name -> entry
};

}  // namespace framework
