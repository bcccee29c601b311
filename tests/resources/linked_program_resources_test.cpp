// The program's resources as the build links them into a program (this test links them the same
// way): every interface text through framework::LoadResString, with the build's contact address.
#include <gtest/gtest.h>

#include <string_view>

#include "framework/resources.h"
#include "framework/runtime_error.h"
#include "tests/framework/test_printing.h"
#include "tests/resources/program_string_tables.h"

namespace resources_test {
namespace {

using framework::LoadResString;
using framework::testing_support::Printable;

// Widens byte by byte, which gives the right text only for an ASCII address.
std::u16string BuildContactEmail() {
  const std::string_view address = LINGVARO_CONTACT_EMAIL;
  return std::u16string(address.begin(), address.end());
}

TEST(LinkedUiStringsTest, EveryTextAsInItsTableWithTheBuildsContactAddress) {
  const auto texts = ProgramTexts(LINGVARO_CONTACT_EMAIL);
  // Stops the test when the tables come back short or empty; the loop below would otherwise pass
  // after comparing too few texts.
  ASSERT_EQ(texts.size(), 762u);
  for (const auto& [id, text] : texts)
    EXPECT_EQ(Printable(LoadResString(id)), Printable(text)) << id;
}

struct LinkedText {
  std::uint32_t id;
  std::u16string text;
};

// GoogleTest finds this function through the argument's namespace. It prints the identifier alone
// in place of the text.
void PrintTo(const LinkedText& c, std::ostream* os) {
  *os << c.id;
}

class LinkedTextTest : public testing::TestWithParam<LinkedText> {};

TEST_P(LinkedTextTest, LoadsByIdentifier) {
  // Trailing spaces, as in 1016 or 4012, are part of the text and must survive loading.
  EXPECT_EQ(Printable(LoadResString(GetParam().id)), Printable(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LinkedTextTest,
    testing::Values(LinkedText{1001, u"&File"}, LinkedText{1016, u"Google Translate Home "},
                    LinkedText{1107, u"Contact: " + BuildContactEmail()},
                    LinkedText{2001, u"文件(&F)"}, LinkedText{2099, u"自动检测语言"},
                    LinkedText{3001, u"檔案(&F)"}, LinkedText{3127, u"世界知名網站"},
                    LinkedText{4012, u"ช่วยเหลือ(&H) "}, LinkedText{4053, u"อังกฤษ"},
                    LinkedText{5118, u"Una nueva versión fue encontrado actualizar ahora "},
                    LinkedText{5126, u"&Buen sitio"}, LinkedText{6025, u"P&reložiť"},
                    LinkedText{6107, u"Kontakt: " + BuildContactEmail()}),
    [](const testing::TestParamInfo<LinkedText>& info) {
      // Test names may hold only letters, digits and underscores, so the identifier is used and
      // not the text: 1107 becomes "Id1107".
      return "Id" + std::to_string(info.param.id);
    });

class MissingTextTest : public testing::TestWithParam<std::uint32_t> {};

// A normal return reaches FAIL, and an exception of another type leaves the try block and fails
// the test as well. Only a RuntimeError with the expected number passes.
TEST_P(MissingTextTest, RaisesResourceNotFound) {
  try {
    LoadResString(GetParam());
    FAIL() << "found";
  } catch (const framework::RuntimeError& error) {
    EXPECT_EQ(error.Number(), framework::kErrResourceNotFound);
  }
}

// The two unused rows of each block, and identifiers next to the blocks.
INSTANTIATE_TEST_SUITE_P(Identifiers, MissingTextTest,
                         testing::Values(1000u, 1097u, 1098u, 1130u, 3097u, 6098u, 6130u, 7001u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return "Id" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace resources_test
