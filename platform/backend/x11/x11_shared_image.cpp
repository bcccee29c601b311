/*
 * Keeps one XImage whose pixels lie in a System V segment mapped by both the program and the
 * server. The constructor either finishes every step or undoes those it took and leaves image_
 * null, so ok() must hold before Put is called. Each Put copies rows into the segment, asks the
 * server to draw from it and waits.
 */
#include "platform/backend/x11/x11_shared_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

#include "platform/backend/x11/x11_errors.h"

namespace win::detail {

bool SharedImage::Supported(Display* display) {
  if (!XShmQueryExtension(display))
    return false;
  // The extension can be present on a server that cannot reach this machine's memory, so only a
  // real attach of a tiny image tells.
  SharedImage probe(display, 1, 1);
  return probe.ok();
}

SharedImage::SharedImage(Display* display, int width, int height)
    : display_(display), width_(width), height_(height) {
  const int screen = DefaultScreen(display);
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, nullptr, &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image)
    return;
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                          IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  image->data = segment_.shmaddr;
  segment_.readOnly = False;
  // Takes earlier errors out of the way, so that the check after XShmAttach concerns the attach
  // alone: the server's refusal comes later, not in the return value.
  SyncAndTakeError(display);
  const bool attached = segment_.shmaddr != reinterpret_cast<char*>(-1) &&
                        XShmAttach(display, &segment_) && SyncAndTakeError(display) == Success;
  // Marked for removal now: the segment goes when both sides have detached, even after a crash.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // Put copies four bytes a pixel, so another pixel size is given up even when attached.
  if (!attached || image->bits_per_pixel != 32) {
    if (attached)
      XShmDetach(display, &segment_);
    if (segment_.shmaddr != reinterpret_cast<char*>(-1))
      shmdt(segment_.shmaddr);
    // XDestroyImage would pass the data to free, but it belongs to the segment.
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  image->byte_order = LSBFirst;
  image_ = image;
}

SharedImage::~SharedImage() {
  if (!image_)
    return;
  XShmDetach(display_, &segment_);
  // Waits until the server has handled the detach before the mapping goes.
  XSync(display_, False);
  image_->data = nullptr;
  XDestroyImage(image_);
  shmdt(segment_.shmaddr);
}

void SharedImage::Put(::Window window, GC gc, const Surface& pixels, const RECT& part,
                      POINT origin) {
  const std::size_t bytes = static_cast<std::size_t>(part.right - part.left) * 4;
  for (LONG y = part.top; y < part.bottom; ++y) {
    // With 400 bytes a line, y 2 and left 10 start at byte 2 * 400 + 10 * 4 = 840.
    char* row = image_->data + static_cast<std::size_t>(y) * image_->bytes_per_line +
                static_cast<std::size_t>(part.left) * 4;
    std::memcpy(row, pixels.Row(static_cast<int>(y)) + part.left, bytes);
  }
  // A part at left 20 with origin.x 5 is drawn at x 15.
  XShmPutImage(display_, window, gc, image_, part.left, part.top, part.left - origin.x,
               part.top - origin.y, static_cast<unsigned>(part.right - part.left),
               static_cast<unsigned>(part.bottom - part.top), False);
  XSync(display_, False);
}

}  // namespace win::detail
