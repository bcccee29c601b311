/*
 * Checks that TypeName picks a fixed name for a plain value from its C++ type and asks an object
 * for its own, giving "Nothing" for a null pointer.
 */
#include "framework/type_name.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

class ImageList : public Object {
 public:
  std::u16string TypeName() const override { return u"ImageList"; }
};

TEST(TypeNameTest, NamesValuesAndObjects) {
  EXPECT_EQ(TypeName(true), u"Boolean");
  EXPECT_EQ(TypeName(std::uint8_t{1}), u"Byte");
  EXPECT_EQ(TypeName(std::int16_t{1}), u"Integer");
  // A plain int is named Long; Integer is the name of the 16-bit type.
  EXPECT_EQ(TypeName(1), u"Long");
  EXPECT_EQ(TypeName(1.0f), u"Single");
  EXPECT_EQ(TypeName(1.0), u"Double");
  EXPECT_EQ(TypeName(u"text"), u"String");
  EXPECT_EQ(TypeName(std::u16string(u"text")), u"String");

  const auto list = std::make_shared<ImageList>();
  EXPECT_EQ(TypeName(list), u"ImageList");
  EXPECT_EQ(TypeName(list.get()), u"ImageList");
  EXPECT_EQ(TypeName(std::shared_ptr<ImageList>()), u"Nothing");
  EXPECT_EQ(TypeName(static_cast<const Object*>(nullptr)), u"Nothing");
}

}  // namespace
}  // namespace framework
