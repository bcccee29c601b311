/*
 * Drives the interface layer from a test and reads back what it did. Input helpers turn points,
 * keys and characters into RawInput records on the layer's queue, and PumpMessages is the step
 * that carries them to window procedures. AdvanceClock alternates between moving the backend's
 * clock and pumping, so timers reach the program by the same path. The pixel and PNG functions
 * look at surfaces already drawn and pump nothing, so a test must pump before it reads them.
 */
#include "platform/testing/testing.h"

#include <algorithm>
#include <ostream>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/reset.h"
#include "platform/gdi/dc_table.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/user_objects.h"
#include "platform/system/kernel_objects.h"
#include "platform/window/backend.h"
#include "platform/window/clipboard_internal.h"
#include "platform/window/focus_internal.h"
#include "platform/window/input_internal.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/message_sources.h"
#include "platform/window/procedures_internal.h"
#include "platform/window/screen_composition.h"
#include "platform/window/timers_internal.h"
#include "platform/window/window.h"

namespace win::testing {

namespace {

// A message loop that keeps producing messages after this many is stuck.
constexpr int kMaxPumpedMessages = 1'000'000;
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

// The first call registers the hook that clears the code at a reset. The hook calls this function
// again, so it must not run while the static is still being initialized.
std::optional<int>& QuitCode() {
  static std::optional<int> code = [] {
    detail::RegisterResetHook([] { QuitCode().reset(); });
    return std::optional<int>{};
  }();
  return code;
}

// Null when the current backend is of another kind; the callers then leave the setting alone.
detail::HeadlessBackend* Headless() {
  return dynamic_cast<detail::HeadlessBackend*>(&detail::CurrentBackend());
}

// Moves and wheel turns have no button of their own and pass kLeft to fill the field.
detail::RawInput MouseEvent(detail::RawInput::Kind kind, POINT screen, MouseButton button) {
  detail::RawInput in;
  in.kind = kind;
  in.pt = screen;
  in.button = static_cast<int>(button);
  return in;
}

detail::RawInput KeyEvent(detail::RawInput::Kind kind, int vk) {
  detail::RawInput in;
  in.kind = kind;
  in.vk = vk;
  return in;
}

// Keys go down and come up in the same order, Ctrl, Shift, Alt; the release doesn't mirror the
// press.
void WithModifiers(unsigned modifiers, bool down) {
  const std::pair<unsigned, int> keys[] = {
      {kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};
  for (const auto& [flag, vk] : keys) {
    if (modifiers & flag)
      down ? InjectKeyDown(vk) : InjectKeyUp(vk);
  }
}

}  // namespace

void ResetLayer() {
  detail::RunResetHooks();
  // Comes after the hooks so that the layout is worked out from the state they leave.
  detail::ScreenLayoutChanged();
  // Called for its side effect: from the first reset on, the hook that clears the quit code is
  // registered.
  QuitCode();
}

HandleCounts CountHandles() {
  return {detail::MadeGdiObjectCount(), detail::DeviceContextCount(), detail::UserObjectCount(),
          detail::KernelObjectCount()};
}

std::ostream& operator<<(std::ostream& out, const HandleCounts& counts) {
  return out << "{GDI objects " << counts.gdi_objects << ", DCs " << counts.device_contexts
             << ", user objects " << counts.user_objects << ", kernel objects "
             << counts.kernel_objects << "}";
}

int PumpMessages() {
  int count = 0;
  MSG msg;
  // The limit ends the loop when handlers keep posting messages; the count returned is then
  // 1,000,000.
  while (count < kMaxPumpedMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is neither dispatched nor counted, and messages behind it wait for the next call.
    if (msg.message == WM_QUIT) {
      QuitCode() = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    ++count;
  }
  return count;
}

std::optional<int> LastQuitCode() {
  return QuitCode();
}

std::uint64_t Now() {
  return detail::CurrentBackend().NowMs();
}

// With the clock at 1000 and a 100 ms timer just set, advancing by 250 stops at 1100 and 1200,
// pumps at each, and ends at 1250, since the next due time, 1300, lies past the target.
void AdvanceClock(std::uint32_t ms) {
  detail::Backend& backend = detail::CurrentBackend();
  const std::uint64_t target = backend.NowMs() + ms;
  // Handles what is already waiting before the first look at the timers, so a timer set by one of
  // these messages is counted in.
  PumpMessages();
  for (;;) {
    std::optional<std::uint64_t> due = detail::NextTimerDueAnyThread();
    if (!due || *due > target)
      break;
    // A timer that is already overdue must not turn the clock back, hence the larger of the two
    // times.
    backend.MoveClockTo(std::max(*due, backend.NowMs()));
    if (PumpMessages() == 0 && *due <= backend.NowMs()) {
      // A due timer that no message loop of this thread can take (another thread's): step on.
      backend.MoveClockTo(backend.NowMs() + 1);
    }
  }
  backend.MoveClockTo(target);
  detail::NotifyQueueChanged();  // timed sends of other threads look at the clock
  PumpMessages();
}

int AddIdleCallback(std::function<bool()> callback) {
  return detail::AddIdleCallback(std::move(callback));
}
void RemoveIdleCallback(int id) {
  detail::RemoveIdleCallback(id);
}
void SetStallHandler(std::function<void(const std::string&)> handler) {
  detail::SetStallHandler(std::move(handler));
}

void WaitForIncomingSend() {
  detail::WaitForIncomingSend();
}

void LimitSubclassEntries(std::optional<std::size_t> limit) {
  detail::SetSubclassEntryLimit(limit);
}

void InjectMouseMove(POINT screen) {
  detail::QueueInput(MouseEvent(detail::RawInput::Kind::kMouseMove, screen, MouseButton::kLeft));
}
void InjectMouseDown(POINT screen, MouseButton button) {
  detail::QueueInput(MouseEvent(detail::RawInput::Kind::kButtonDown, screen, button));
}
void InjectMouseUp(POINT screen, MouseButton button) {
  detail::QueueInput(MouseEvent(detail::RawInput::Kind::kButtonUp, screen, button));
}
void InjectWheel(POINT screen, int delta, bool horizontal) {
  detail::RawInput in = MouseEvent(detail::RawInput::Kind::kWheel, screen, MouseButton::kLeft);
  in.wheel_delta = delta;
  in.horizontal = horizontal;
  detail::QueueInput(in);
}

void MoveMouse(POINT screen) {
  InjectMouseMove(screen);
  PumpMessages();
}

// The move puts the pointer in place before the press. All three events are queued before pumping,
// so a handler that starts its own message loop on the press finds the release waiting.
void Click(POINT screen, MouseButton button) {
  InjectMouseMove(screen);
  InjectMouseDown(screen, button);
  InjectMouseUp(screen, button);
  PumpMessages();
}

// Nothing is pumped between the two clicks, so no handler can run or move the clock before the
// second press is queued.
void DoubleClick(POINT screen, MouseButton button) {
  InjectMouseMove(screen);
  for (int i = 0; i < 2; ++i) {
    InjectMouseDown(screen, button);
    InjectMouseUp(screen, button);
  }
  PumpMessages();
}

void InjectKeyDown(int vk) {
  detail::QueueInput(KeyEvent(detail::RawInput::Kind::kKeyDown, vk));
}
void InjectKeyUp(int vk) {
  detail::QueueInput(KeyEvent(detail::RawInput::Kind::kKeyUp, vk));
}

void InjectChar(char16_t ch) {
  detail::RawInput in;
  in.kind = detail::RawInput::Kind::kChar;
  in.ch = ch;
  detail::QueueInput(in);
}

void InjectKeyPress(int vk, unsigned modifiers) {
  WithModifiers(modifiers, true);
  InjectKeyDown(vk);
  InjectKeyUp(vk);
  WithModifiers(modifiers, false);
}

void PressKey(int vk, unsigned modifiers) {
  InjectKeyPress(vk, modifiers);
  PumpMessages();
}

// The key for each character is looked up while queuing, not on delivery, so the wanted keyboard
// layout must be selected before this call.
void InjectText(std::u16string_view text) {
  for (char16_t ch : text) {
    SHORT scan = VkKeyScanW(ch);
    // VkKeyScanW returns -1 for a character no key makes; 0x0200 and 0x0400 mean Ctrl and Alt are
    // needed. Both cases go in as plain characters, because Ctrl or Alt presses could set off
    // shortcuts.
    if (scan == -1 || (scan & 0x0600)) {
      InjectChar(ch);
      continue;
    }
    // The low byte is the key and 0x100 means Shift: 'A' on the United States layout gives 0x0141,
    // so Shift goes down, key 0x41 is pressed and released, and Shift comes up.
    unsigned modifiers = (scan & 0x100) ? kShift : kNoModifiers;
    WithModifiers(modifiers, true);
    InjectKeyDown(scan & 0xFF);
    InjectKeyUp(scan & 0xFF);
    WithModifiers(modifiers, false);
  }
}

void TypeText(std::u16string_view text) {
  InjectText(text);
  PumpMessages();
}

void SelectKeyboardLayout(KeyboardLayout layout) {
  detail::SelectKeyboardLayout(layout == KeyboardLayout::kRussian
                                   ? detail::KeyboardLayoutId::kRussian
                                   : detail::KeyboardLayoutId::kUnitedStates);
}

void ActivateOtherProgram() {
  // The null window means that no window of this program takes over the activation.
  detail::ActivateWindow(nullptr, WA_INACTIVE);
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
  detail::WindowPtr w = detail::FindWindowObject(hwnd);
  detail::WindowPtr top = detail::TopLevelOf(w);
  if (!w || !top || !top->surface)
    return kInvalidColor;
  // A child draws into its top-level window's surface, so the point is shifted there: with the
  // origin at (10, 20) and the client area at (2, 2) in the window, client pixel (5, 5) is read at
  // (17, 27).
  POINT o = detail::WindowOriginInTopLevel(*w);
  int sx = o.x + w->client.left + x;
  int sy = o.y + w->client.top + y;
  if (!top->surface->Contains(sx, sy))
    return kInvalidColor;
  return detail::ColorFromPixel(top->surface->At(sx, sy));
}

detail::Surface CaptureScreen() {
  return detail::ComposeScreen();
}

// Each call composes the whole screen; to check many pixels, take one CaptureScreen and read from
// that.
COLORREF ScreenPixel(int x, int y) {
  detail::Surface screen = CaptureScreen();
  RECT box = detail::Desktop()->rect;
  // The desktop may start at negative coordinates: with its left edge at -1280, screen x -1000 is
  // column 280 of the capture.
  int sx = x - box.left;
  int sy = y - box.top;
  if (!screen.Contains(sx, sy))
    return kInvalidColor;
  return detail::ColorFromPixel(screen.At(sx, sy));
}

detail::Surface CaptureWindow(HWND hwnd) {
  auto surface = detail::TopLevelSurface(hwnd);
  return surface ? *surface : detail::Surface();
}

bool SaveScreenPng(const std::string& path) {
  return SavePng(CaptureScreen(), path);
}

// A bad handle gives an empty surface, which SavePng refuses, so the result is false and no file
// is made.
bool SaveWindowPng(HWND hwnd, const std::string& path) {
  return SavePng(CaptureWindow(hwnd), path);
}

bool SetClipboardTextFromOtherProgram(std::u16string_view text) {
  return detail::SetClipboardTextFromOtherProgram(text);
}

bool SetClipboardTextFromPasswordManager(std::u16string_view text) {
  return detail::SetClipboardTextFromOtherProgram(text, true);
}

void SetMonitors(const std::vector<Monitor>& monitors) {
  detail::HeadlessBackend* headless = Headless();
  if (!headless)
    return;
  std::vector<detail::MonitorLayout> layout;
  for (const Monitor& m : monitors)
    layout.push_back({m.area, m.work});
  headless->SetMonitors(layout);
  // Must follow the change of monitors, or the layer would work out its layout from the old ones.
  detail::ScreenLayoutChanged();
}

void SetWorkArea(const RECT& work) {
  detail::CurrentBackend().SetWorkArea(0, work);
  detail::ScreenLayoutChanged();
}

void SetLayeredWindowComposition(bool on) {
  if (detail::HeadlessBackend* headless = Headless())
    headless->SetComposesLayeredWindows(on);
}

}  // namespace win::testing
