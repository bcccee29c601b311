// Serialised form of a property bag, little-endian:
//   "LVPB", version (u16 = 1), entry count (u32), then per entry:
//   name length in UTF-16 units (u32), the units (u16 each), kind (u8), value:
//     1 whole number: i32;  2 real: IEEE-754 double as u64;
//     3 text: length in units (u32) and the units;  4 bytes: length (u32) and the bytes.
// Reading checks every length against the data left, so damaged data cannot make it read past
// the end or allocate more than the data holds.
#include <bit>
#include <cstring>

#include "framework/case_fold.h"
#include "framework/property_bag.h"
#include "framework/runtime_error.h"

namespace framework {

namespace {

constexpr std::uint8_t kMagic[4] = {'L', 'V', 'P', 'B'};
constexpr std::uint16_t kVersion = 1;

enum Kind : std::uint8_t { kWhole = 1, kReal = 2, kText = 3, kBytes = 4 };

class Writer {
 public:
  void Unsigned(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
      out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Text(std::u16string_view text) {
    Unsigned(text.size(), 4);
    for (char16_t unit : text)
      Unsigned(unit, 2);
  }
  void Raw(const Bytes& bytes) {
    Unsigned(bytes.size(), 4);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }
  Bytes Take() { return std::move(out_); }

 private:
  Bytes out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint64_t Unsigned(int size) {
    Need(size);
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= std::uint64_t{data_[at_ + i]} << (8 * i);
    at_ += size;
    return value;
  }
  std::u16string Text() {
    const std::uint64_t length = Unsigned(4);
    Need(length * 2);
    std::u16string text;
    text.reserve(length);
    for (std::uint64_t i = 0; i < length; ++i)
      text += static_cast<char16_t>(Unsigned(2));
    return text;
  }
  Bytes Raw() {
    const std::uint64_t length = Unsigned(4);
    Need(length);
    Bytes bytes(data_.begin() + at_, data_.begin() + at_ + length);
    at_ += length;
    return bytes;
  }
  bool AtEnd() const { return at_ == data_.size(); }

 private:
  void Need(std::uint64_t count) const {
    if (count > data_.size() - at_)
      Raise(kErrInvalidFileFormat);
  }

  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

void WriteValue(Writer& out, const PropertyValue& value) {
  if (const auto* whole = std::get_if<std::int32_t>(&value)) {
    out.Unsigned(kWhole, 1);
    out.Unsigned(static_cast<std::uint32_t>(*whole), 4);
  } else if (const auto* real = std::get_if<double>(&value)) {
    out.Unsigned(kReal, 1);
    out.Unsigned(std::bit_cast<std::uint64_t>(*real), 8);
  } else if (const auto* text = std::get_if<std::u16string>(&value)) {
    out.Unsigned(kText, 1);
    out.Text(*text);
  } else {
    out.Unsigned(kBytes, 1);
    out.Raw(std::get<Bytes>(value));
  }
}

PropertyValue ReadValue(Reader& in) {
  switch (in.Unsigned(1)) {
    case kWhole:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Unsigned(4)));
    case kReal:
      return std::bit_cast<double>(in.Unsigned(8));
    case kText:
      return in.Text();
    case kBytes:
      return in.Raw();
  }
  Raise(kErrInvalidFileFormat);
}

}  // namespace

Bytes PropertyBag::Serialize() const {
  Writer out;
  for (std::uint8_t byte : kMagic)
    out.Unsigned(byte, 1);
  out.Unsigned(kVersion, 2);
  out.Unsigned(entries_.size(), 4);
  for (const Entry& entry : entries_) {
    out.Text(entry.name);
    WriteValue(out, entry.value);
  }
  return out.Take();
}

PropertyBag PropertyBag::Deserialize(std::span<const std::uint8_t> data) {
  Reader in(data);
  for (std::uint8_t byte : kMagic) {
    if (in.Unsigned(1) != byte)
      Raise(kErrInvalidFileFormat);
  }
  if (in.Unsigned(2) != kVersion)
    Raise(kErrInvalidFileFormat);
  const std::uint64_t count = in.Unsigned(4);
  PropertyBag bag;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::u16string name = in.Text();
    PropertyValue value = ReadValue(in);
    if (bag.Contains(name))
      Raise(kErrInvalidFileFormat);
    bag.Store(name, value);
  }
  if (!in.AtEnd())
    Raise(kErrInvalidFileFormat);
  return bag;
}

}  // namespace framework
