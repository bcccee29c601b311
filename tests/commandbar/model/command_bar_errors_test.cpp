/*
 * Checks how small command bar error codes turn into raised runtime errors. Each case raises one
 * code, catches the error and compares its number, description and source with the table; a
 * separate test checks the arithmetic behind the numbers that are offset from a base.
 */
#include "commandbar/model/command_bar_errors.h"

#include <gtest/gtest.h>

#include "framework/executable_name.h"
#include "framework/runtime_error.h"

namespace commandbar {
namespace {

struct ErrorCase {
  std::int32_t code;
  std::int32_t number;
  const char16_t* description;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << "code_" << c.code;
}

class CommandBarErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandBarErrorTest, RaisesItsNumberTextAndSource) {
  try {
    RaiseCommandBarError(GetParam().code);
    // Reached just when the call returns normally; without it a code that raises nothing would
    // pass.
    FAIL() << "nothing raised";
  } catch (const framework::RuntimeError& error) {
    EXPECT_EQ(error.Number(), GetParam().number);
    EXPECT_EQ(error.Description(), GetParam().description);
    // The prefix is read at run time because it depends on the name of the running test program.
    EXPECT_EQ(error.Source(), framework::ExecutableName() + u".PelkPicker");
  }
}

// Codes 1, 4, 5, 6 and 8 map to small runtime error numbers. Codes 2, 3 and 7 keep their own
// offset in the high range.
INSTANTIATE_TEST_SUITE_P(
    Codes, CommandBarErrorTest,
    testing::Values(
        ErrorCase{1, 364, u"Object has been unloaded."},
        ErrorCase{2, static_cast<std::int32_t>(0x800462AE),
                  u"Owning PelkCommandBar Control does not exist."},
        ErrorCase{3, static_cast<std::int32_t>(0x800462AF), u"Item does not exist."},
        ErrorCase{4, 13, u"Type Mismatch."},
        ErrorCase{5, 457, u"This key is already associated with an element of this collection."},
        ErrorCase{6, 9, u"Subscript out of range."},
        ErrorCase{7, static_cast<std::int32_t>(0x800462B3), u"Failed to add the item"},
        ErrorCase{8, 91, u"Object variable or With block variable not set."},
        // Codes outside the table: the object-error base plus the code, with the general text.
        ErrorCase{12, static_cast<std::int32_t>(0x8004000C),
                  u"Application-defined or object-defined error"},
        ErrorCase{0, static_cast<std::int32_t>(0x80040000),
                  u"Application-defined or object-defined error"}));

TEST(CommandBarErrorTable, CodesTwoAndThreeFollowTheirOwnBase) {
  // The base -2147196244 is 0x800462AC, so code 2 gives 0x800462AE, the number in the table above.
  EXPECT_EQ(CommandBarError(2).number, -2147196244 + 2);
  EXPECT_EQ(CommandBarError(3).number, -2147196244 + 3);
  EXPECT_EQ(CommandBarError(7).number, -2147196237);
}

}  // namespace
}  // namespace commandbar
