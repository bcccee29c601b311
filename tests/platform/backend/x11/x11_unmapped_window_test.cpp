// What a window manager's unmapping of a shown window means, from what the desktop says of the
// window: only a minimise concerns the program, not a workspace that is not shown.
#include <gtest/gtest.h>

#include "platform/backend/x11/x11_unmapped_window.h"

namespace win::detail {
namespace {

struct UnmapCase {
  const char* name;
  UnmappedWindow window;
  bool minimised;
};

void PrintTo(const UnmapCase& c, std::ostream* os) {
  *os << c.name;
}

// A manager that follows the desktop conventions, showing workspace 0.
UnmappedWindow Managed(bool iconic, bool hidden, std::optional<unsigned long> desktop) {
  return {iconic, true, true, hidden, desktop, 0};
}

class UnmappedWindowTest : public ::testing::TestWithParam<UnmapCase> {};

TEST_P(UnmappedWindowTest, OnlyAMinimiseIsTheUsers) {
  EXPECT_EQ(MinimisedByTheUser(GetParam().window), GetParam().minimised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnmappedWindowTest,
    ::testing::Values(
        UnmapCase{"HiddenOnTheShownWorkspace", Managed(true, true, 0), true},
        UnmapCase{"HiddenOnAllWorkspaces", Managed(true, true, kOnAllDesktops), true},
        UnmapCase{"HiddenWithoutWorkspaces", Managed(true, true, std::nullopt), true},
        UnmapCase{"WorkspaceNoLongerShown", Managed(true, false, 1), false},
        UnmapCase{"HiddenOnAWorkspaceNotShown", Managed(true, true, 1), false},
        UnmapCase{"IconicButNotHidden", Managed(true, false, 0), false},
        UnmapCase{"Withdrawn", Managed(false, false, 0), false},
        UnmapCase{"ManagerThatKnowsNoHiddenState", {true, true, false, false, 0, 0}, true},
        UnmapCase{"ManagerThatKnowsNoHiddenStateOnAnotherWorkspace",
                  {true, true, false, false, 1, 0},
                  false},
        UnmapCase{"IconifiedWithoutAManager",
                  {true, false, false, false, std::nullopt, std::nullopt},
                  true},
        UnmapCase{"WorkspacesLeftByAManagerThatWentCountForNothing",
                  {true, false, true, false, 1, 0},
                  true},
        UnmapCase{"UnmappedWithoutAManager", {false, false, false, false, 1, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail
