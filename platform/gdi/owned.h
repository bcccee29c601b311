// Owners of GDI handles, so that a handle is freed and a DC put back however a drawing step
// ends (a return, or an exception thrown by a step in between).
//
//   OwnedFont font(CreateFontIndirectW(&lf));   // DeleteObject when it goes
//   OwnedDC memory(CreateCompatibleDC(dc));     // DeleteDC
//   OwnedBitmap canvas(CreateCompatibleBitmap(dc, w, h));
//   SelectedObject chosen(memory.get(), canvas.get());  // selects the old bitmap back
//
// Declare a selection after the owner of the object it selects: members and locals go in reverse
// order, so the selection is undone first and DeleteObject, which refuses an object that is still
// selected, then succeeds. All of them are move-only and lend their handle with get(); release()
// gives it up without freeing it (or, for a selection or a saved state, without undoing it).
// Regions are selected with SelectClipRgn, which copies them; SelectedObject is not for them.
#pragma once

#include <utility>

#include "platform/base/unique_handle.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/image_list.h"

namespace win {

template <typename Handle>
using OwnedObject = UniqueHandle<Handle, &DeleteObject>;
using OwnedPen = OwnedObject<HPEN>;
using OwnedBrush = OwnedObject<HBRUSH>;
using OwnedFont = OwnedObject<HFONT>;
using OwnedBitmap = OwnedObject<HBITMAP>;
using OwnedRegion = OwnedObject<HRGN>;

// A DC made by CreateCompatibleDC or CreateDCW.
using OwnedDC = UniqueHandle<HDC, &DeleteDC>;
using OwnedIcon = UniqueHandle<HICON, &DestroyIcon>;
using OwnedImageList = UniqueHandle<HIMAGELIST, &ImageList_Destroy>;

// A pen, brush, font or bitmap selected into a DC until the object goes; then the object it
// replaced is selected again. get() is the replaced object (null when the selection failed).
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectedObject(SelectedObject&& other) noexcept
      : dc_(other.dc_), previous_(std::exchange(other.previous_, nullptr)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  SelectedObject& operator=(SelectedObject&&) = delete;
  ~SelectedObject() {
    if (previous_)
      SelectObject(dc_, previous_);
  }

  HGDIOBJ get() const { return previous_; }
  // Leaves the object selected; returns the replaced one.
  [[nodiscard]] HGDIOBJ release() { return std::exchange(previous_, nullptr); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The state of a DC (objects, colours, modes, clipping, origins) saved by SaveDC and restored
// when the object goes. get() is the saved level (0 when SaveDC failed).
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  SavedDC(SavedDC&& other) noexcept : dc_(other.dc_), level_(std::exchange(other.level_, 0)) {}
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;
  SavedDC& operator=(SavedDC&&) = delete;
  ~SavedDC() {
    if (level_ > 0)
      RestoreDC(dc_, level_);
  }

  int get() const { return level_; }
  // Keeps the DC's present state; the saved level stays on the DC's stack.
  [[nodiscard]] int release() { return std::exchange(level_, 0); }

 private:
  HDC dc_;
  int level_;
};

}  // namespace win
