// The test API itself: reset, clock stepping, typing, screen capture and PNG files.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {
namespace {

std::u16string g_typed;

LRESULT TypingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR)
    g_typed += static_cast<char16_t>(wparam);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

class TestingApiTest : public LayerTest {
 protected:
  HWND MakeWindow(RECT r) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = &TypingProc;
    wc.hbrBackground = CreateSolidBrush(RGB(10, 200, 30));
    wc.lpszClassName = u"Typing";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"Typing", u"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  }
};

TEST_F(TestingApiTest, ResetReturnsTheLayerToItsStart) {
  HWND w = MakeWindow({0, 0, 10, 10});
  AdvanceClock(1234);
  SetTimer(w, 1, 100, nullptr);
  ResetLayer();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(Now(), detail::HeadlessBackend::kClockStartMs);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
  WNDCLASSEXW info;
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"Typing", &info));
}

TEST_F(TestingApiTest, TypeTextDeliversCharactersWithAndWithoutKeys) {
  MakeWindow({0, 0, 10, 10});
  g_typed.clear();
  TypeText(u"Hi, \u00E9t\u00E9 \u0441\u043B\u043E\u0432\u043E!");
  EXPECT_EQ(g_typed, u"Hi, \u00E9t\u00E9 \u0441\u043B\u043E\u0432\u043E!");
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(TestingApiTest, AdvanceClockStepsThroughTimersAndIdleCallbacksRunInModalLoops) {
  HWND w = MakeWindow({0, 0, 10, 10});
  SetTimer(w, 1, 40, nullptr);
  const std::uint64_t start = Now();
  AdvanceClock(100);
  EXPECT_EQ(Now() - start, 100u);
  int answered = 0;
  int id = AddIdleCallback([&] {
    ++answered;
    PostQuitMessage(5);
    return true;
  });
  MSG msg;
  int timers = 0;
  BOOL result;
  while ((result = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    if (msg.message == WM_TIMER)
      ++timers;
  }
  RemoveIdleCallback(id);
  EXPECT_EQ(result, FALSE);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(timers, 0);  // the idle callback came before the clock was moved
}

TEST_F(TestingApiTest, ScreenCaptureAndPngFile) {
  MakeWindow({20, 30, 60, 70});
  PumpMessages();
  EXPECT_EQ(ScreenPixel(25, 35), RGB(10, 200, 30));
  detail::Surface screen = CaptureScreen();
  EXPECT_EQ(screen.width, 1280);
  EXPECT_EQ(screen.height, 800);

  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("layer_screen_" + std::to_string(GetCurrentProcessId()) + ".png");
  ASSERT_TRUE(SaveScreenPng(path.string()));
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  ASSERT_TRUE(file);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_stdio(&image, file.get()));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(image.width, 1280u);
  const png_byte* p = &pixels[(35 * 1280 + 25) * 3];
  EXPECT_EQ(RGB(p[0], p[1], p[2]), RGB(10, 200, 30));
  std::filesystem::remove(path);
  EXPECT_FALSE(SavePng(detail::Surface(), path.string()));
}

}  // namespace
}  // namespace win::testing
