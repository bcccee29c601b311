// A window's pixels handed to the X server through shared memory (MIT-SHM): the server reads
// them in place instead of receiving them over the connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"

namespace win::detail {

class SharedImage {
 public:
  // True when the server offers shared memory and can attach ours (it runs on this machine).
  static bool Supported(Display* display);

  SharedImage(Display* display, int width, int height);
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;

  bool ok() const { return image_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Copies `part` of `pixels` (same size as the image) and puts it on `window`; returns once
  // the server has read it, so the memory may be written again.
  // `part` of the pixels, at its place less `origin` in the window.
  void Put(::Window window, GC gc, const Surface& pixels, const RECT& part, POINT origin = {0, 0});

 private:
  Display* display_;
  int width_;
  int height_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
};

}  // namespace win::detail
