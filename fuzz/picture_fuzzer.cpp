// Pictures from .bmp and .ico files, drawn and saved again.
#include <memory>

#include "framework/runtime_error.h"
#include "framework/std_picture.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<framework::StdPicture> picture;
  try {
    picture = framework::LoadPicture(std::span(data, size));
  } catch (const framework::RuntimeError&) {
    return 0;  // refused as damaged
  }
  // A null picture is an accepted outcome, unlike the damaged input that throws above.
  if (!picture)
    return 0;
  fuzz::Check(picture->PixelWidth() > 0 && picture->PixelHeight() > 0, "a picture has a size");
  const win::HDC dc = win::CreateCompatibleDC(nullptr);
  const win::HBITMAP canvas = win::CreateBitmap(16, 16, 1, 32, nullptr);
  const win::HGDIOBJ previous = win::SelectObject(dc, canvas);
  // The negative x starts the picture left of the 16 x 16 canvas, so drawing has to cope with a
  // cut edge.
  picture->Render(dc, -3, 2);
  picture->Render(dc, 0, 0, win::RGB(255, 0, 255));
  // GDI cannot delete a bitmap properly while a device context holds it, so the old one goes back
  // first.
  win::SelectObject(dc, previous);
  win::DeleteObject(canvas);
  win::DeleteDC(dc);
  fuzz::Check(picture->SaveToBytes().size() == size, "a loaded picture saves its own bytes");
  return 0;
}
