// A keyed collection: items in insertion order at 1-based positions, each optionally with a
// unique key compared without regard to letter case.
// Errors: a missing key raises Invalid procedure call (5), a position outside 1..Count raises
// Subscript out of range (9), a key already present raises 457.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/case_fold.h"
#include "framework/runtime_error.h"

namespace framework {

// Where Add places a new item: at the end, or before / after an item given by position or key.
struct Placement {
  enum class Kind { kEnd, kBeforePosition, kAfterPosition, kBeforeKey, kAfterKey };
  Kind kind = Kind::kEnd;
  int position = 0;
  std::u16string key;

  static Placement End() { return {}; }
  static Placement Before(int position) { return {Kind::kBeforePosition, position, {}}; }
  static Placement After(int position) { return {Kind::kAfterPosition, position, {}}; }
  static Placement Before(std::u16string key) { return {Kind::kBeforeKey, 0, std::move(key)}; }
  static Placement After(std::u16string key) { return {Kind::kAfterKey, 0, std::move(key)}; }
};

template <class T>
class KeyedCollection {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }

  // Adds an item with an optional key; Placement chooses where.
  void Add(T item, std::optional<std::u16string> key = std::nullopt,
           const Placement& where = Placement::End()) {
    std::optional<std::u16string> folded;
    if (key) {
      folded = FoldCase(*key);
      if (index_.contains(*folded))
        Raise(kErrDuplicateKey);
    }
    const auto at = entries_.begin() + static_cast<std::ptrdiff_t>(InsertionIndex(where));
    const auto inserted =
        entries_.insert(at, std::make_unique<Entry>(Entry{std::move(item), std::move(key)}));
    if (!folded)
      return;
    try {
      index_.emplace(*folded, inserted->get());
    } catch (...) {
      entries_.erase(inserted);
      throw;
    }
  }

  T& Item(int position) { return entries_[IndexOf(position)]->item; }
  const T& Item(int position) const { return entries_[IndexOf(position)]->item; }
  T& Item(std::u16string_view key) { return FindByKey(key)->item; }
  const T& Item(std::u16string_view key) const { return FindByKey(key)->item; }

  bool Contains(std::u16string_view key) const { return index_.contains(FoldCase(key)); }

  // The key an item was added with (as written), or none.
  const std::optional<std::u16string>& KeyAt(int position) const {
    return entries_[IndexOf(position)]->key;
  }

  void Remove(int position) { EraseAt(IndexOf(position)); }
  void Remove(std::u16string_view key) { EraseAt(PositionOf(FindByKey(key))); }

  void Clear() {
    index_.clear();
    entries_.clear();
  }

  // Iteration over the items in order (for each).
  template <class Base, class Value>
  class Iterator {
   public:
    Iterator(Base it) : it_(it) {}
    Value& operator*() const { return (*it_)->item; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    Base it_;
  };

  auto begin() { return Iterator<typename Entries::iterator, T>(entries_.begin()); }
  auto end() { return Iterator<typename Entries::iterator, T>(entries_.end()); }
  auto begin() const {
    return Iterator<typename Entries::const_iterator, const T>(entries_.begin());
  }
  auto end() const { return Iterator<typename Entries::const_iterator, const T>(entries_.end()); }

 private:
  struct Entry {
    T item;
    std::optional<std::u16string> key;
  };
  using Entries = std::vector<std::unique_ptr<Entry>>;

  std::size_t IndexOf(int position) const {
    if (position < 1 || position > Count())
      Raise(kErrSubscriptOutOfRange);
    return static_cast<std::size_t>(position - 1);
  }

  Entry* FindByKey(std::u16string_view key) const {
    const auto found = index_.find(FoldCase(key));
    if (found == index_.end())
      Raise(kErrInvalidProcedureCall);
    return found->second;
  }

  std::size_t PositionOf(const Entry* entry) const {
    std::size_t i = 0;
    while (entries_[i].get() != entry)
      ++i;
    return i;
  }

  std::size_t InsertionIndex(const Placement& where) const {
    using Kind = Placement::Kind;
    switch (where.kind) {
      case Kind::kEnd:
        return entries_.size();
      case Kind::kBeforePosition:
        return IndexOf(where.position);
      case Kind::kAfterPosition:
        return IndexOf(where.position) + 1;
      case Kind::kBeforeKey:
        return PositionOf(FindByKey(where.key));
      case Kind::kAfterKey:
        return PositionOf(FindByKey(where.key)) + 1;
    }
    return entries_.size();
  }

  void EraseAt(std::size_t index) {
    if (const auto& key = entries_[index]->key)
      index_.erase(FoldCase(*key));
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  Entries entries_;
  std::unordered_map<std::u16string, Entry*> index_;
};

}  // namespace framework
