// The test API of the interface layer (namespace win::testing).
//
// Everything here runs on the UI thread of a test, headless. The layer's clock is virtual: it
// starts at HeadlessBackend::kClockStartMs after every reset and only moves through AdvanceClock,
// Sleep, or a GetMessageW that has nothing else to do (see platform/window/message_api.h).
//
// Typical use, with the LayerTest fixture (layer_test.h) resetting the layer around each test:
//
//   HWND w = CreateWindowExW(0, u"MyClass", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
//                            100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
//   win::testing::PumpMessages();                    // WM_PAINT and anything posted
//   win::testing::Click({150, 150});                 // press and release, delivered
//   win::testing::PressKey('A', win::testing::kCtrl);  // Ctrl+A down and up, delivered
//   win::testing::AdvanceClock(250);                 // timers fire in due order
//   EXPECT_EQ(win::testing::WindowPixel(w, 5, 5), RGB(255, 255, 255));
//
// Input: the Inject* functions only queue raw input (as the hardware would); call PumpMessages
// to have it retrieved and dispatched. Click, DoubleClick, PressKey, TypeText and the like queue
// and pump. Mouse points are screen pixels.
//
// Message loops under test: GetMessageW never blocks for ever. With an empty queue it runs the
// idle callbacks, then waits for threads that announced work (win::detail::BeginCrossThreadWork /
// EndCrossThreadWork in platform/window/message_api.h), then moves the clock to the next timer;
// with none of these it reports a stall (a test failure under LayerTest) and returns -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"

namespace win::testing {

// --- State -------------------------------------------------------------------------------------
// Returns the whole layer to its initial state: every window, class (except global system
// classes), timer, hook, hot key, queue, clipboard entry, GDI object and setting of every module
// that registered a reset hook; the clock back to its start; one 1280 x 800 monitor.
void ResetLayer();

// The layer's handles that the program holds: GDI objects it made (stock objects left out),
// device contexts not yet deleted or released, icons, cursors, image lists and theme handles,
// and kernel objects. A step that frees what it makes leaves the counts as they were, also when it
// ends early or raises; compare before and after. Cached standard cursors count from their first
// load on.
struct HandleCounts {
  std::size_t gdi_objects = 0;
  std::size_t device_contexts = 0;
  std::size_t user_objects = 0;
  std::size_t kernel_objects = 0;
  bool operator==(const HandleCounts&) const = default;
};
HandleCounts CountHandles();
std::ostream& operator<<(std::ostream& out, const HandleCounts& counts);

// --- Messages and the clock --------------------------------------------------------------------
// Retrieves (PeekMessageW), translates and dispatches messages until none is ready, without
// moving the clock. Returns the number dispatched. Stops at WM_QUIT (see LastQuitCode).
int PumpMessages();
// The exit code of the last WM_QUIT that PumpMessages met, if any (cleared by ResetLayer).
std::optional<int> LastQuitCode();
// The clock in milliseconds (GetTickCount64).
std::uint64_t Now();
// Moves the clock forward by `ms`, stopping at each timer's due time in order to pump messages,
// so that every timer fires as often as its period allows, in due order.
void AdvanceClock(std::uint32_t ms);

// Idle callbacks run when a GetMessageW / WaitMessage (a modal loop) finds nothing to do. A
// callback returns true when it did something (answered a dialog, posted a message).
int AddIdleCallback(std::function<bool()> callback);
void RemoveIdleCallback(int id);
// Called with an explanation when a message loop would wait for ever (GetMessageW then returns
// -1). LayerTest turns it into a test failure.
void SetStallHandler(std::function<void(const std::string&)> handler);

// --- Threads -----------------------------------------------------------------------------------
// Blocks the calling thread until another thread's SendMessageW to one of its windows waits in
// its queue, without answering it: a receiving thread that is busy, for deterministic tests of
// cross-thread sends.
void WaitForIncomingSend();

// --- Subclassing -------------------------------------------------------------------------------
// The number of SetWindowSubclass entries the process may hold before SetWindowSubclass fails
// with ERROR_NOT_ENOUGH_MEMORY (nullopt: no limit, as after ResetLayer).
void LimitSubclassEntries(std::optional<std::size_t> limit);

// --- Mouse -------------------------------------------------------------------------------------
enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };
void InjectMouseMove(POINT screen);
void InjectMouseDown(POINT screen, MouseButton button = MouseButton::kLeft);
void InjectMouseUp(POINT screen, MouseButton button = MouseButton::kLeft);
void InjectWheel(POINT screen, int delta, bool horizontal = false);
void MoveMouse(POINT screen);  // inject and pump
void Click(POINT screen, MouseButton button = MouseButton::kLeft);
// Two clicks at the same instant: the second press is a double click for CS_DBLCLKS classes.
void DoubleClick(POINT screen, MouseButton button = MouseButton::kLeft);

// --- Keyboard ----------------------------------------------------------------------------------
enum Modifiers : unsigned { kNoModifiers = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
void InjectKeyDown(int vk);
void InjectKeyUp(int vk);
// A character without a key (as an input method delivers it): WM_CHAR to the focus window.
void InjectChar(char16_t ch);
// Modifiers down, the key down and up, modifiers up; then pump.
void PressKey(int vk, unsigned modifiers = kNoModifiers);
// Types text: characters of the keyboard layout as key presses (with Shift where needed), others
// as characters; then pump.
void TypeText(std::u16string_view text);
// PressKey and TypeText without the pumping: the input waits for a message loop of the program
// (a modal dialog's, when called from an idle callback).
void InjectKeyPress(int vk, unsigned modifiers = kNoModifiers);
void InjectText(std::u16string_view text);
// The user switches the keyboard layout: the keys then make that layout's characters (for
// TranslateMessage, VkKeyScanW, MapVirtualKeyW and TypeText). ResetLayer selects the United
// States layout again.
enum class KeyboardLayout { kUnitedStates, kRussian };
void SelectKeyboardLayout(KeyboardLayout layout);

// --- Activation --------------------------------------------------------------------------------
// Another program takes the activation (the program's windows get deactivated).
void ActivateOtherProgram();

// --- Pixels ------------------------------------------------------------------------------------
// A pixel of a window's client area (client coordinates) as last drawn into its top-level
// window's surface; CLR_INVALID (0xFFFFFFFF) outside the surface or for a bad handle.
COLORREF WindowPixel(HWND hwnd, int x, int y);
// A pixel of the composed screen (screen coordinates).
COLORREF ScreenPixel(int x, int y);
detail::Surface CaptureScreen();
// A copy of the surface of a top-level window (empty for a bad handle).
detail::Surface CaptureWindow(HWND hwnd);
bool SavePng(const detail::Surface& surface, const std::string& path);
bool SaveScreenPng(const std::string& path);
bool SaveWindowPng(HWND hwnd, const std::string& path);

// --- Clipboard ---------------------------------------------------------------------------------
// Another program copies text: the clipboard holds it (CF_UNICODETEXT, CF_TEXT on request) and
// the viewer chain gets WM_DRAWCLIPBOARD at once. False while the program has the clipboard open.
bool SetClipboardTextFromOtherProgram(std::u16string_view text);
// The same as a password manager copies a secret: beside the text the clipboard holds the
// registered format kExcludeClipboardContentFromMonitorProcessing.
bool SetClipboardTextFromPasswordManager(std::u16string_view text);

// --- Monitors ----------------------------------------------------------------------------------
struct Monitor {
  RECT area;
  RECT work;
};
// Replaces the monitors (the first is the primary one); an empty list restores the default.
void SetMonitors(const std::vector<Monitor>& monitors);
void SetWorkArea(const RECT& work);  // of the primary monitor

// --- Desktop -----------------------------------------------------------------------------------
// Whether the desktop blends layered windows, as DwmIsCompositionEnabled reports it (the memory
// screen still composes them). On after every reset.
void SetLayeredWindowComposition(bool on);

}  // namespace win::testing
