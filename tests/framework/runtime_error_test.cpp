/*
 * Checks the error type that carries a number, a source and a description. Known numbers map to a
 * standard text, which also fills in for an omitted description, and what() joins the parts into
 * one line. Raise is the throwing entry point and must not return.
 */
#include "framework/runtime_error.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

struct DescriptionCase {
  std::int32_t number;
  const char16_t* description;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) {
  *os << c.number;
}

class StandardDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(StandardDescriptionTest, GivesTheStandardText) {
  EXPECT_EQ(StandardDescription(GetParam().number), GetParam().description);
}

// Numbers without a text of their own, such as 0 and object errors, get the general description.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StandardDescriptionTest,
    testing::Values(
        DescriptionCase{5, u"Invalid procedure call or argument"}, DescriptionCase{6, u"Overflow"},
        DescriptionCase{9, u"Subscript out of range"}, DescriptionCase{13, u"Type mismatch"},
        DescriptionCase{91, u"Object variable or With block variable not set"},
        DescriptionCase{381, u"Invalid property array index"},
        DescriptionCase{457, u"This key is already associated with an element of this collection"},
        DescriptionCase{kObjectErrorBase + 13081, u"Application-defined or object-defined error"},
        DescriptionCase{0, u"Application-defined or object-defined error"}));

TEST(RuntimeErrorTest, ObjectErrorsCombineTheirCodeWithTheBase) {
  EXPECT_EQ(kObjectErrorBase, -2147221504);
  // An object's code n is raised as the base combined with n, as the subclassing errors are.
  EXPECT_EQ(static_cast<std::uint32_t>(kObjectErrorBase | 13081), 0x80043319u);
  // The low 16 bits of the base, 0x80040000, are zero, so adding a code up to 0xFFFF gives the
  // same number as combining the bits.
  EXPECT_EQ(kObjectErrorBase + 0x62AE, static_cast<std::int32_t>(0x800462AEu));
}

TEST(RuntimeErrorTest, CarriesNumberSourceAndDescription) {
  const RuntimeError error(kObjectErrorBase + 3, u"lingvaro.PelkPicker", u"Item does not exist.");
  EXPECT_EQ(error.Number(), kObjectErrorBase + 3);
  EXPECT_EQ(error.Source(), u"lingvaro.PelkPicker");
  EXPECT_EQ(error.Description(), u"Item does not exist.");
  // The number is printed signed: -2147221504 + 3 is -2147221501.
  EXPECT_STREQ(error.what(),
               "Run-time error -2147221501 in lingvaro.PelkPicker: Item does not exist.");
}

TEST(RuntimeErrorTest, EmptyDescriptionTakesTheStandardOne) {
  const RuntimeError error(kErrOverflow);
  EXPECT_EQ(error.Source(), u"");
  EXPECT_EQ(error.Description(), u"Overflow");
  // With no source the " in ..." part is left out, not printed empty.
  EXPECT_STREQ(error.what(), "Run-time error 6: Overflow");
}

TEST(RuntimeErrorTest, RaiseThrowsTheError) {
  try {
    Raise(kErrSubscriptOutOfRange, u"src");
    // Reached only if Raise returns; without it, a Raise that does nothing would pass the test.
    FAIL() << "Raise returned";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), 9);
    EXPECT_EQ(error.Source(), u"src");
    EXPECT_EQ(error.Description(), u"Subscript out of range");
  }
}

}  // namespace
}  // namespace framework
