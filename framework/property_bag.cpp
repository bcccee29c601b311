/*
 * Keeps the entries in a vector and an index from folded name to vector position, which Store and
 * Drop must change together. Reads look the name up with Find and convert what is stored; typed
 * writes all end in WriteProperty, which compares the value with the default to choose between
 * Store and Drop.
 */
#include "framework/property_bag.h"

#include "framework/case_fold.h"

namespace framework {

// The pointer leads into entries_, so it holds only until an entry is added or dropped.
const PropertyBag::Entry* PropertyBag::Find(std::u16string_view name) const {
  const auto found = index_.find(FoldCase(name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

void PropertyBag::Store(std::u16string_view name, const PropertyValue& value) {
  // The size is the position push_back is about to fill: with two entries, a new name gets 2. For
  // a known name emplace changes nothing, so the entry keeps its place and its first spelling.
  const auto [found, added] = index_.emplace(FoldCase(name), entries_.size());
  if (added) {
    entries_.push_back(Entry{std::u16string(name), value});
  } else {
    entries_[found->second].value = value;
  }
}

void PropertyBag::Drop(std::u16string_view name) {
  const auto found = index_.find(FoldCase(name));
  if (found == index_.end())
    return;
  // Copied first, because erasing from the index invalidates found.
  const std::size_t removed = found->second;
  index_.erase(found);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
  // Later entries have moved down by one: after position 1 of 0, 1, 2 is dropped, the name at 2
  // must lead to 1.
  for (auto& [folded, position] : index_) {
    if (position > removed)
      --position;
  }
}

// A value left out as equal to the default of the write comes back as the default given here, so
// both calls need the same one.
PropertyValue PropertyBag::ReadProperty(std::u16string_view name,
                                        const PropertyValue& defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? entry->value : defaultValue;
}

void PropertyBag::WriteProperty(std::u16string_view name, const PropertyValue& value,
                                const PropertyValue& defaultValue) {
  if (SameValue(value, defaultValue)) {
    Drop(name);
  } else {
    Store(name, value);
  }
}

std::int32_t PropertyBag::ReadLong(std::u16string_view name, std::int32_t defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? ToLong(entry->value) : defaultValue;
}

double PropertyBag::ReadDouble(std::u16string_view name, double defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? ToDouble(entry->value) : defaultValue;
}

bool PropertyBag::ReadBoolean(std::u16string_view name, bool defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? ToBoolean(entry->value) : defaultValue;
}

std::u16string PropertyBag::ReadText(std::u16string_view name,
                                     std::u16string_view defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? ToText(entry->value) : std::u16string(defaultValue);
}

Bytes PropertyBag::ReadBytes(std::u16string_view name, const Bytes& defaultValue) const {
  const Entry* entry = Find(name);
  return entry ? ToBytes(entry->value) : defaultValue;
}

void PropertyBag::WriteLong(std::u16string_view name, std::int32_t value,
                            std::int32_t defaultValue) {
  WriteProperty(name, value, defaultValue);
}

void PropertyBag::WriteDouble(std::u16string_view name, double value, double defaultValue) {
  WriteProperty(name, value, defaultValue);
}

void PropertyBag::WriteBoolean(std::u16string_view name, bool value, bool defaultValue) {
  // Value and default are converted alike, so WriteProperty compares them in their stored form.
  WriteProperty(name, StoredBoolean(value), StoredBoolean(defaultValue));
}

void PropertyBag::WriteText(std::u16string_view name, std::u16string_view value,
                            std::u16string_view defaultValue) {
  WriteProperty(name, std::u16string(value), std::u16string(defaultValue));
}

void PropertyBag::WriteBytes(std::u16string_view name, const Bytes& value,
                             const Bytes& defaultValue) {
  WriteProperty(name, value, defaultValue);
}

bool PropertyBag::Contains(std::u16string_view name) const {
  return Find(name) != nullptr;
}

}  // namespace framework
