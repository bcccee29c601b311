// Failures while a browser builds, lays out or draws a page: memory that runs out, or any other
// exception on the way. That page is not shown (its navigation counts as failed, the control
// shows nothing), and the program goes on and shows the next page; dropping the page needs no
// memory of its own. The program of these tests replaces the global operator new with one that
// can be told to fail every allocation from a given size on, with the exception asked for, and
// then, if asked, every allocation at all; the pages here make one such allocation, the pixels
// of a decoded 1024 x 1024 image (4 MiB).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "tests/platform/web/image_files.h"
#include "tests/platform/web/web_fixture.h"

namespace {

// What a failing allocation throws.
enum class Failure { kOutOfMemory, kLengthError, kOtherException };
// Thrown by no library: an exception of no standard type.
struct RendererGaveUp {};

std::atomic<std::size_t> fail_from{std::numeric_limits<std::size_t>::max()};
std::atomic<Failure> failure{Failure::kOutOfMemory};
std::atomic<bool> memory_goes_after_failing{false};
std::atomic<bool> memory_gone{false};

void* Allocate(std::size_t size) {
  if (memory_gone.load(std::memory_order_relaxed))
    throw std::bad_alloc();
  if (size >= fail_from.load(std::memory_order_relaxed)) {
    if (memory_goes_after_failing.load(std::memory_order_relaxed))
      memory_gone = true;
    switch (failure.load(std::memory_order_relaxed)) {
      case Failure::kOutOfMemory:
        throw std::bad_alloc();
      case Failure::kLengthError:
        throw std::length_error("vector");
      case Failure::kOtherException:
        throw RendererGaveUp();
    }
  }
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

// While it lives, allocations of 1 MiB or more fail with the exception given, and after the
// first of them, if asked, every allocation.
class LargeAllocationsFail {
 public:
  explicit LargeAllocationsFail(Failure how, bool memory_goes = false) {
    failure = how;
    memory_goes_after_failing = memory_goes;
    fail_from = 1u << 20;
  }
  ~LargeAllocationsFail() {
    fail_from = std::numeric_limits<std::size_t>::max();
    memory_goes_after_failing = false;
    memory_gone = false;
  }
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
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

class FailingPageTest : public AllocationFailureTest,
                        public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingPageTest, LocalPageIsNotShown) {
  WriteFile("large.png", large_png_);
  const std::u16string page = WriteFile("page.html", kPageWithLargeImage);
  {
    const LargeAllocationsFail failing(GetParam());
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

TEST_P(FailingPageTest, ShownPageIsDroppedWhenItsImageArrives) {
  server_.SetReply("/page.html", CannedReply::Text(200, kPageWithLargeImage, "text/html"));
  server_.SetReply("/large.png", CannedReply::Text(200, large_png_, "image/png"));
  {
    const LargeAllocationsFail failing(GetParam());
    EXPECT_TRUE(Show(browser_, Url("/page.html")));
  }
  EXPECT_EQ(server_.LastRequest()->path, "/large.png");
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kWhite);
  ExpectTheNextPageShown();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingPageTest,
                         ::testing::Values(Failure::kOutOfMemory, Failure::kLengthError,
                                           Failure::kOtherException),
                         [](const auto& info) {
                           switch (info.param) {
                             case Failure::kOutOfMemory:
                               return "OutOfMemory";
                             case Failure::kLengthError:
                               return "LengthError";
                             case Failure::kOtherException:
                               return "OtherException";
                           }
                           return "";
                         });

// The page that fails still fetches another image, which stalls on the server; from the failure
// on no allocation succeeds until the message that failed has been handled.
TEST_F(AllocationFailureTest, DroppingThePageNeedsNoMemory) {
  server_.SetReply("/page.html",
                   CannedReply::Text(200,
                                     "<body style='margin:0'><img src='stalls.png'>"
                                     "<img src='large.png' width=50 height=50></body>",
                                     "text/html"));
  server_.SetReply("/large.png", CannedReply::Text(200, large_png_, "image/png"));
  CannedReply stalls = CannedReply::Text(200, "", "image/png");
  stalls.stall_before_reply = true;
  server_.SetReply("/stalls.png", stalls);
  WebBrowser_Navigate(browser_, Url("/page.html").c_str());
  while (BrowserBusy(browser_)) {
    MSG msg{};
    ASSERT_GT(GetMessageW(&msg, nullptr, 0, 0), 0);
    const LargeAllocationsFail failing(Failure::kOutOfMemory, /*memory_goes=*/true);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(LastResult(), Result::kFailed);
  EXPECT_EQ(WindowPixel(browser_, 10, 10), kWhite);
  server_.ReleaseStalls();
  ExpectTheNextPageShown();
}

}  // namespace
}  // namespace win::testing
