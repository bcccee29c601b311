/*
 * Checks that resources and strings can be found only while their module is registered. Names and
 * types match without letter case, beyond ASCII too, and a failed load raises a RuntimeError.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/resources.h"
#include "framework/runtime_error.h"

namespace framework {
namespace {

constexpr std::uint8_t kIcon[] = {1, 2, 3};
constexpr std::uint8_t kOther[] = {9};
const ResourceData kResources[] = {{u"IDR_MAINFRAME", u"ICONDATA", kIcon, sizeof kIcon},
                                   {u"Ünï", u"Ωmega", kOther, sizeof kOther}};
// Lengths are given explicitly because a text may hold a null: "x\0y" counts 3 units, where a scan
// for the terminator would stop after 1.
const StringData kStrings[] = {{42, u"forty-two", 9}, {43, u"x\0y", 3}};
const ResourceModule kModule{kResources, kStrings};

TEST(ResourceLookupTest, RegistrationAddsAndRemovesAModule) {
  EXPECT_FALSE(FindResource(u"IDR_MAINFRAME", u"ICONDATA").has_value());
  {
    // Lives until the closing brace; its destructor removes the module, so the lookups after the
    // block fail again.
    const ResourceRegistration registration(kModule);
    EXPECT_EQ(LoadResData(u"idr_mainframe", u"IconData"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(LoadResData(u"üNÏ", u"ωMEGA"), (std::vector<std::uint8_t>{9}));
    EXPECT_EQ(LoadResString(42), u"forty-two");
    EXPECT_EQ(LoadResString(43), std::u16string(u"x\0y", 3));
  }
  EXPECT_FALSE(FindResource(u"IDR_MAINFRAME", u"ICONDATA").has_value());
  EXPECT_THROW(LoadResString(42), RuntimeError);
}

TEST(ResourceLookupTest, MissingResourceRaisesWithItsName) {
  const ResourceRegistration registration(kModule);
  try {
    LoadResData(u"IDR_MAINFRAME", u"CUSTOM");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), kErrResourceNotFound);
    EXPECT_EQ(error.Description(), u"Resource with identifier 'IDR_MAINFRAME' not found");
  }
}

}  // namespace
}  // namespace framework
