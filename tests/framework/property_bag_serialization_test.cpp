/*
 * Checks that PropertyBag's binary form restores a bag unchanged and that malformed input is
 * refused with kErrInvalidFileFormat. The fixture fills one bag, and most tests alter serialized
 * bytes by position and pass them through DeserializeError. Those positions rest on the layout: a
 * 10-byte header, then for each entry a name length, UTF-16 units, a kind byte and the value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "framework/property_bag.h"
#include "framework/runtime_error.h"

namespace framework {
namespace {

// Yields nullopt when the data loads, so input accepted by mistake cannot compare equal to an
// error number. Other exception types pass through and fail the test.
std::optional<std::int32_t> DeserializeError(const Bytes& data) {
  try {
    PropertyBag::Deserialize(data);
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return std::nullopt;
}

class PropertyBagSerializationTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each value differs from its write default, because a bag does not store equal ones; all
    // seven entries therefore reach the serialized data.
    bag_.WriteLong(u"BackColor", static_cast<std::int32_t>(0x8000000F), 0);
    bag_.WriteBoolean(u"Enabled", false, true);
    bag_.WriteDouble(u"FontSize", 8.25, 0);
    bag_.WriteText(u"Caption", u"更新 \U0001F600\r\nline", u"");
    bag_.WriteText(u"Tag", u"x", u"");
    bag_.WriteBytes(u"Picture", {0, 255, 1, 0}, {});
    bag_.WriteProperty(u"Ünïcode", std::numeric_limits<double>::infinity(), 0.0);
  }

  PropertyBag bag_;
};

TEST_F(PropertyBagSerializationTest, RoundTripKeepsNamesKindsValuesAndOrder) {
  const PropertyBag back = PropertyBag::Deserialize(bag_.Serialize());
  ASSERT_EQ(back.Count(), bag_.Count());
  for (int i = 0; i < bag_.Count(); ++i) {
    EXPECT_EQ(back.Entries()[i].name, bag_.Entries()[i].name);
    EXPECT_EQ(back.Entries()[i].value, bag_.Entries()[i].value);
  }
  EXPECT_EQ(back.ReadLong(u"backcolor", 0), static_cast<std::int32_t>(0x8000000F));
  EXPECT_FALSE(back.ReadBoolean(u"ENABLED", true));
  EXPECT_EQ(back.Serialize(), bag_.Serialize());
}

TEST_F(PropertyBagSerializationTest, EmptyBagRoundTrips) {
  EXPECT_EQ(PropertyBag::Deserialize(PropertyBag().Serialize()).Count(), 0);
}

TEST_F(PropertyBagSerializationTest, EveryTruncationIsRejected) {
  const Bytes whole = bag_.Serialize();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_EQ(DeserializeError(Bytes(whole.begin(), whole.begin() + length)), kErrInvalidFileFormat)
        << length;
  }
}

TEST_F(PropertyBagSerializationTest, DamagedDataIsRejected) {
  const Bytes good = bag_.Serialize();
  // Header: magic (4), version (2), count (4); first entry: name length (4) at 10.
  const std::size_t firstKind = 10 + 4 + 2 * 9;  // "BackColor"
  struct Damage {
    std::size_t at;
    std::uint8_t value;
  };
  // Byte 13 is the top byte of the first name length, and 0xFF in byte 6 claims 255 entries where
  // the bag has seven.
  for (const Damage damage : {Damage{0, 'X'}, Damage{4, 2}, Damage{firstKind, 0},
                              Damage{firstKind, 9}, Damage{13, 0x7F}, Damage{6, 0xFF}}) {
    Bytes data = good;
    data[damage.at] = damage.value;
    EXPECT_EQ(DeserializeError(data), kErrInvalidFileFormat) << damage.at;
  }
  Bytes trailing = good;
  trailing.push_back(0);
  EXPECT_EQ(DeserializeError(trailing), kErrInvalidFileFormat);
}

// Overwriting the low bytes of two UTF-16 units turns "Cd" into "aB", which equals "Ab" without
// letter case.
TEST_F(PropertyBagSerializationTest, RepeatedNameIsRejected) {
  PropertyBag two;
  two.WriteLong(u"Ab", 1, 0);
  two.WriteLong(u"Cd", 2, 0);
  Bytes data = two.Serialize();
  // Second name's units start after header (10), first entry (4 + 4 + 1 + 4) and its length (4).
  data[10 + 13 + 4] = 'a';
  data[10 + 13 + 6] = 'B';
  EXPECT_EQ(DeserializeError(data), kErrInvalidFileFormat);
}

TEST_F(PropertyBagSerializationTest, HugeLengthClaimsFailWithoutReadingPastTheEnd) {
  Bytes data = PropertyBag().Serialize();
  data[6] = 1;  // one entry
  // Claims 0xFFFFFFFF name units although the data ends right after this length, at 14 bytes.
  for (std::uint8_t byte : {0xFF, 0xFF, 0xFF, 0xFF})
    data.push_back(byte);  // name length
  EXPECT_EQ(DeserializeError(data), kErrInvalidFileFormat);
}

}  // namespace
}  // namespace framework
