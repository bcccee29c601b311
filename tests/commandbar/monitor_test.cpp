/*
 * Checks how cMonitor finds a monitor by point, window or handle and reports its bounds, work area
 * and name. The fixture sets the operating system flags and then installs two made-up monitors,
 * one of them at negative coordinates, so sign mistakes show up. The tests also fix what an object
 * holds after a failed lookup, which depends on how it was looked up.
 */
#include "commandbar/monitor.h"

#include <gtest/gtest.h>

#include "commandbar/os_flags.h"
#include "platform/testing/layer_test.h"

namespace commandbar {
namespace {

class MonitorTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    CheckOSVersion();
    // A secondary monitor left of the primary one, whose task bar is docked at the left.
    win::testing::SetMonitors({
        {{0, 0, 1280, 800}, {40, 0, 1280, 800}},
        {{-1024, 100, 0, 868}, {-1024, 130, 0, 868}},
    });
  }
};

struct MonitorCase {
  win::POINT point;
  bool primary;
  int left, top, width, height;
  // Edges, not sizes. For the second monitor the work height is 868 - 130 = 738, and top plus
  // height leads back to 868.
  int work_left, work_top, work_right, work_bottom;
};

TEST_F(MonitorTest, FromPointDescribesTheMonitorAndItsWorkArea) {
  const std::vector<MonitorCase> cases = {
      {{500, 500}, true, 0, 0, 1280, 800, 40, 0, 1280, 800},
      {{-10, 200}, false, -1024, 100, 1024, 768, -1024, 130, 0, 868},
  };
  for (const auto& c : cases) {
    cMonitor monitor;
    monitor.CreateFromPoint(c.point.x, c.point.y);
    ASSERT_NE(monitor.hMonitor(), nullptr);
    EXPECT_EQ(monitor.IsPrimary(), c.primary);
    EXPECT_EQ(monitor.Left(), c.left);
    EXPECT_EQ(monitor.Top(), c.top);
    EXPECT_EQ(monitor.Width(), c.width);
    EXPECT_EQ(monitor.Height(), c.height);
    EXPECT_EQ(monitor.WorkLeft(), c.work_left);
    EXPECT_EQ(monitor.WorkTop(), c.work_top);
    // The work area's far edges, not the edges shifted by the task bar.
    EXPECT_EQ(monitor.WorkLeft() + monitor.WorkWidth(), c.work_right);
    EXPECT_EQ(monitor.WorkTop() + monitor.WorkHeight(), c.work_bottom);
    EXPECT_FALSE(monitor.Name().empty());
  }
}

// A failed lookup by point changes nothing: a fresh object stays empty, and a filled one keeps its
// earlier monitor. Callers can't take a non-null handle as proof that the last call succeeded.
TEST_F(MonitorTest, APointOnNoMonitorLeavesTheObjectAsItWas) {
  cMonitor fresh;
  fresh.CreateFromPoint(-5000, -5000);
  EXPECT_EQ(fresh.hMonitor(), nullptr);
  EXPECT_EQ(fresh.Width(), 0);

  cMonitor known;
  known.CreateFromPoint(10, 10);
  const win::HMONITOR before = known.hMonitor();
  known.CreateFromPoint(-5000, -5000);
  EXPECT_EQ(known.hMonitor(), before);
  EXPECT_EQ(known.Width(), 1280);
}

TEST_F(MonitorTest, FromWindowUsesTheWindowsMonitor) {
  win::WNDCLASSW wc{};
  wc.lpfnWndProc = win::DefWindowProcW;
  wc.lpszClassName = u"MonitorProbe";
  win::RegisterClassW(&wc);
  // Spans x from -600 to -400 and y from 300 to 400, wholly inside the secondary monitor.
  win::HWND window = win::CreateWindowExW(0, u"MonitorProbe", u"", win::WS_POPUP | win::WS_VISIBLE,
                                          -600, 300, 200, 100, nullptr, nullptr, nullptr, nullptr);
  cMonitor monitor;
  monitor.CreateFromWindow(window);
  EXPECT_FALSE(monitor.IsPrimary());
  EXPECT_EQ(monitor.Left(), -1024);
  win::DestroyWindow(window);
}

TEST_F(MonitorTest, TheAnsiPathReadsTheSameMonitorAndName) {
  cMonitor wide;
  wide.CreateFromPoint(-10, 200);
  win::OSVERSIONINFOA version{};
  version.dwPlatformId = win::VER_PLATFORM_WIN32_WINDOWS;
  version.dwMajorVersion = 4;
  version.dwMinorVersion = 10;
  // The reset comes before the older version is applied, and the monitors are installed again
  // after it so that both objects describe the same screens.
  win::testing::ResetLayer();
  ApplyOSVersion(version);
  win::testing::SetMonitors({
      {{0, 0, 1280, 800}, {40, 0, 1280, 800}},
      {{-1024, 100, 0, 868}, {-1024, 130, 0, 868}},
  });
  cMonitor ansi;
  ansi.CreateFromPoint(-10, 200);
  EXPECT_EQ(ansi.Name(), wide.Name());
  // The name has to end at its terminator, without the unused rest of a fixed-size buffer.
  EXPECT_EQ(ansi.Name().find(u'\0'), std::u16string::npos);
  EXPECT_EQ(ansi.WorkTop(), 130);
}

// Emptying the monitor list makes the handle stale. In contrast to a point that hits nothing, this
// clears the handle already held.
TEST_F(MonitorTest, AStaleHandleLeavesNoMonitor) {
  cMonitor monitor;
  monitor.CreateFromPoint(-10, 200);
  const win::HMONITOR secondary = monitor.hMonitor();
  win::testing::SetMonitors({});
  monitor.InitFromHandle(secondary);
  EXPECT_EQ(monitor.hMonitor(), nullptr);
}

}  // namespace
}  // namespace commandbar
