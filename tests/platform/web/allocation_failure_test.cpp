// Memory that runs out while a browser builds, lays out or draws a page: that page is not shown
// (its navigation counts as failed, the control shows nothing), and the program goes on and
// shows the next page. The program of these tests replaces the global operator new with one
// that can be told to fail every allocation from a given size on; the pages here make one such
// allocation, the pixels of a decoded 1024 x 1024 image (4 MiB).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "tests/platform/web/image_files.h"
#include "tests/platform/web/web_fixture.h"

namespace {

std::atomic<std::size_t> fail_from{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size) {
  if (size >= fail_from.load(std::memory_order_relaxed))
    throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace win::testing {
namespace {

using Result = BrowserNavigation::Result;
using test_support::CannedReply;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// While it lives, allocations of 1 MiB or more fail.
class LargeAllocationsFail {
 public:
  LargeAllocationsFail() { fail_from = 1u << 20; }
  ~LargeAllocationsFail() { fail_from = std::numeric_limits<std::size_t>::max(); }
};

constexpr char kGreenPage[] = "<body style='margin:0;background:#0f0'></body>";
constexpr char kPageWithLargeImage[] =
    "<body style='margin:0'><img src='large.png' width=50 height=50></body>";

class AllocationFailureTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    browser_ = CreateBrowser({0, 0, 100, 80});
    large_png_ = web_test::EncodePng(1024, 1024, web_test::Fill(1024, 1024, {255, 0, 0, 255}));
  }
  Result LastResult() const { return BrowserNavigations().back().result; }
  // The page goes on: the browser shows the next page.
  void ExpectTheNextPageShown() {
    EXPECT_TRUE(Show(browser_, WriteFile("next.html", kGreenPage)));
    EXPECT_EQ(LastResult(), Result::kShown);
    EXPECT_EQ(WindowPixel(browser_, 50, 40), kGreen);
  }

  HWND browser_ = nullptr;
  std::string large_png_;
};

TEST_F(AllocationFailureTest, LocalPageThatRunsOutOfMemoryIsNotShown) {
  WriteFile("large.png", large_png_);
  const std::u16string page = WriteFile("page.html", kPageWithLargeImage);
  {
    const LargeAllocationsFail failing;
    EXPECT_TRUE(Show(browser_, page));
  }
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_FALSE(BrowserBusy(browser_));
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kWhite);
  // With the memory back, the same page is shown.
  EXPECT_TRUE(Show(browser_, page));
  EXPECT_EQ(LastResult(), Result::kShown);
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kRed);
  ExpectTheNextPageShown();
}

TEST_F(AllocationFailureTest, ShownPageWhoseImageRunsOutOfMemoryIsDropped) {
  server_.SetReply("/page.html", CannedReply::Text(200, kPageWithLargeImage, "text/html"));
  server_.SetReply("/large.png", CannedReply::Text(200, large_png_, "image/png"));
  {
    const LargeAllocationsFail failing;
    EXPECT_TRUE(Show(browser_, Url("/page.html")));
  }
  EXPECT_EQ(server_.LastRequest()->path, "/large.png");
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kWhite);
  ExpectTheNextPageShown();
}

}  // namespace
}  // namespace win::testing
