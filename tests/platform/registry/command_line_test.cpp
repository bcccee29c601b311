/*
 * Checks how a command line is split into program and arguments, and how arguments are written as
 * a desktop entry's Exec field and read back. Most cases are tables of text and expected result;
 * the unquoted path with blanks needs a real file.
 */
#include "platform/registry/command_line.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system/code_pages.h"
#include "tests/support/scoped_temp_dir.h"

namespace win::detail {
namespace {

struct SplitCase {
  std::u16string command;
  std::vector<std::u16string> expected;
};

TEST(CommandLineTest, SplitsProgramAndArguments) {
  // A backslash is special only before a quote: c\"d yields c"d and the pair ending "e\\" yields
  // one backslash, but a\\b keeps both. An empty pair of quotes still counts as an argument.
  const SplitCase cases[] = {
      {u"/opt/app/lingvaro mini", {u"/opt/app/lingvaro", u"mini"}},
      {u"  \"/opt/my app/lingvaro\" mini", {u"/opt/my app/lingvaro", u"mini"}},
      {u"/x \"a b\" c\\\"d \"e\\\\\"", {u"/x", u"a b", u"c\"d", u"e\\"}},
      {u"/x a\\\\b", {u"/x", u"a\\\\b"}},
      {u"/x \"\"", {u"/x", u""}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.command), c.expected) << WideToMultiByte(c.command, CP_UTF8);
  }
}

TEST(CommandLineTest, UnquotedPathWithBlanksFindsTheExistingProgram) {
  test_support::ScopedTempDir dir;
  const std::string program = dir.File("Ling varo dir/the app");
  std::filesystem::create_directories(dir.File("Ling varo dir"));
  // The file must exist, since the blanks alone do not tell where the program's path ends.
  std::ofstream(program) << "#!/bin/sh\n";
  const std::u16string wide = MultiByteToWide(program, CP_UTF8);
  EXPECT_EQ(SplitCommandLine(wide + u" mini"), (std::vector<std::u16string>{wide, u"mini"}));
  EXPECT_EQ(SplitCommandLine(wide), (std::vector<std::u16string>{wide}));
}

struct ExecCase {
  std::vector<std::string> arguments;
  std::string exec;
};

TEST(CommandLineTest, ExecFieldQuotesByTheDesktopEntryRulesAndReadsBack) {
  // Quoting and string escaping add up: a backslash becomes four and $ gets two in front, while a
  // line break takes just \n.
  const ExecCase cases[] = {
      {{"/opt/app/lingvaro", "mini"}, "/opt/app/lingvaro mini"},
      {{"/opt/my app/lingvaro", "mini"}, "\"/opt/my app/lingvaro\" mini"},
      {{"/opt/100%/x"}, "/opt/100%%/x"},
      {{"/opt/a$b/x", "say \"hi\""}, "\"/opt/a\\\\$b/x\" \"say \\\\\"hi\\\\\"\""},
      {{"/opt/back\\slash"}, "\"/opt/back\\\\\\\\slash\""},
      {{"/x", ""}, "/x \"\""},
      {{"/x", "line\nbreak"}, "/x \"line\\nbreak\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DesktopExecField(c.arguments), c.exec);
    EXPECT_EQ(ParseDesktopExecField(c.exec), c.arguments) << c.exec;
  }
}

}  // namespace
}  // namespace win::detail
