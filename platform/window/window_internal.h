// Internal model of the window core: classes, window objects and the tree they form.
// Window state belongs to the UI thread; only the message queues are shared with other threads.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/base/region.h"
#include "platform/base/surface.h"
#include "platform/base/win_types.h"
#include "platform/window/window_structs.h"

namespace win::detail {

struct SubclassChain;  // subclass.cpp

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra_bytes = 0;
  int window_extra_bytes = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menu_name;
  std::vector<BYTE> extra;
};

struct LayeredState {
  bool attributes_set = false;  // SetLayeredWindowAttributes was used
  COLORREF key = 0;
  BYTE alpha = 255;
  DWORD flags = 0;  // LWA_*
  // UpdateLayeredWindow: the window's own premultiplied image, composed with `image_alpha`.
  std::shared_ptr<Surface> image;
  BYTE image_alpha = 255;
  bool image_per_pixel = false;
  bool image_key = false;
  COLORREF image_key_color = 0;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> window_class;
  DWORD style = 0;
  DWORD ex_style = 0;
  std::u16string text;
  RECT rect{};    // window rectangle: parent's client coordinates (screen for top-level windows)
  RECT client{};  // client rectangle in window coordinates
  std::weak_ptr<Window> parent;  // the desktop window for top-level windows
  std::weak_ptr<Window> owner;
  std::vector<std::shared_ptr<Window>> children;  // z-order, top first
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  DWORD thread_id = 0;
  bool is_desktop = false;
  bool destroying = false;
  bool destroyed = false;  // WM_NCDESTROY sent, handle gone

  // Procedure chain: back() is the procedure messages go to; removed entries map to the
  // procedure that took their place.
  std::vector<WNDPROC> procs;
  std::vector<WNDPROC> proc_previous;  // what each entry was given when it was installed
  std::unordered_map<WNDPROC, WNDPROC> removed_procs;
  std::shared_ptr<SubclassChain> subclasses;  // SetWindowSubclass entries

  std::vector<std::pair<std::u16string, HANDLE>> props;
  std::vector<std::pair<const void*, std::shared_ptr<void>>> states;  // window_state.h
  HFONT font = nullptr;
  HICON icons[2] = {nullptr, nullptr};

  // Painting (client coordinates).
  Region update;
  bool erase_pending = false;
  bool internal_paint = false;
  bool redraw_enabled = true;
  std::optional<Region> shape;       // window region (window coordinates)
  std::shared_ptr<Surface> surface;  // top-level windows only
  LayeredState layered;

  // A top-level window framed by the desktop's window manager: the widths of that frame (left,
  // top, right, bottom). The frame is the window's non-client area; the layer paints none.
  std::optional<RECT> desktop_frame;

  RECT normal_rect{};              // placement to restore to from minimised or maximised
  bool restore_maximized = false;  // minimised from the maximised state
  bool tracking_leave = false;
  bool painted = false;
  bool frame_dirty = true;  // the non-client frame needs WM_NCPAINT  // BeginPaint ran since the
                            // last WM_PAINT dispatch
};

using WindowPtr = std::shared_ptr<Window>;

// Lets go of the window's procedure states (window_state.h): after WM_NCDESTROY, and at reset.
void DropWindowStates(Window& w);

// The registry of windows.
HandleTable<Window>& WindowTable();
WindowPtr FindWindowObject(HWND hwnd);  // null for a stale handle
WindowPtr Desktop();
WindowPtr MessageRoot();            // the parent of message-only windows (HWND_MESSAGE)
bool IsTopLevel(const Window& w);   // parent is the desktop or the root of message-only windows
bool IsOnDesktop(const Window& w);  // a top-level window that can be shown
WindowPtr ParentOf(const Window& w);
WindowPtr OwnerOf(const Window& w);
bool IsOwnedBy(const Window& w, const Window& owner);  // directly or through other owned windows
WindowPtr TopLevelOf(WindowPtr w);
bool IsDescendant(const WindowPtr& ancestor, const WindowPtr& w);
bool IsVisibleOnScreen(const Window& w);   // visible with all ancestors, not minimised
std::vector<WindowPtr> TopLevelWindows();  // z-order, top first
void ForEachDescendant(const WindowPtr& w, const std::function<void(const WindowPtr&)>& fn);

// Coordinates.
POINT WindowOriginOnScreen(const Window& w);
POINT ClientOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
RECT ClientRectOnScreen(const Window& w);
POINT WindowOriginInTopLevel(const Window& w);  // in the top-level window's coordinates

// Procedures.
LRESULT CallCurrentProc(const WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT Send(const WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam);
void InstallClassProc(Window& w);

// Non-client geometry.
RECT DefaultClientRect(DWORD style, DWORD ex_style, const RECT& window);  // in the same coords
LRESULT DefaultHitTest(const Window& w, POINT screen);
RECT RecalcClient(const WindowPtr& w, const RECT& new_rect);  // sends WM_NCCALCSIZE
// The client rectangle that DefWindowProc gives the window for a window rectangle.
RECT DefaultClientRectOf(const Window& w, const RECT& window);
// The window manager frames the window with `frame` widths (nullopt: the layer's own frame
// again). The client area stays where it is on the screen; the window rectangle grows or shrinks
// around it.
void SetDesktopFrame(const WindowPtr& w, std::optional<RECT> frame);

// Threads.
DWORD CurrentThreadId();

// A surface for a top-level window of the given size (at least 1 x 1).
void EnsureSurface(Window& w);

}  // namespace win::detail
