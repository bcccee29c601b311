// Writes PNGs of text in several scripts, for looking at the rendering:
//   platform_text_demo [bitmap.png [window.png]]
// the first (default /tmp/text_demo.png) from a memory bitmap, the second (default
// /tmp/text_window.png) a screenshot of a window that draws captions in its WM_PAINT, taken
// through the layer's test API.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace {

using namespace win;

// Draws sample text in several scripts twice and saves each result as a PNG. main paints a 640 by
// 330 memory bitmap, mostly through MakeFont and Line, and WritePng encodes the surface behind
// that DC. SaveWindowScreenshot then opens a window whose procedure, CaptionWindow, paints
// captions on WM_PAINT, and captures it through the testing helper. The bitmap has to stay
// selected in its DC until WritePng has read the surface. A failure in the first picture does not
// stop the second, but the exit code is 0 only if both succeed.
bool WritePng(const detail::Surface& surface, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here. The first pass returns 0 and carries on; a later
  // error returns nonzero and lands in the cleanup branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Three bytes per pixel, so 1920 for a width of 640. The same buffer is refilled for each row.
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      std::uint32_t p = surface.At(x, y);
      // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts keep one byte
      // each and drop the top byte. A pixel of 0x00FFFFA0 becomes FF, FF, A0.
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered output, so a write error can first show up here and must count as
  // failure.
  return std::fclose(file) == 0;
}

// A negative height asks for a character height, a positive one for a cell height. Escapement is
// in tenths of a degree. The caller owns the returned font and must delete it.
HFONT MakeFont(const char16_t* face, LONG height, LONG escapement = 0, LONG weight = FW_NORMAL,
               BYTE charset = DEFAULT_CHARSET) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  std::u16string name(face);
  // At most LF_FACESIZE - 1 characters are copied, which leaves the last element for the
  // terminator.
  name.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// Draws in a band 40 pixels high from x = 10 to 560, then puts the previous font back so the
// caller can delete `font` later. DT_NOPREFIX is not in the default format, so "&Translate" shows
// an underlined T instead of an ampersand.
void Line(HDC dc, HFONT font, int y, const char16_t* text, UINT format = DT_SINGLELINE) {
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{10, y, 560, y + 40};
  DrawTextW(dc, text, -1, &rect, format);
  SelectObject(dc, old);
}

LRESULT CaptionWindow(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg != WM_PAINT)
    return DefWindowProcW(hwnd, msg, wparam, lparam);
  PAINTSTRUCT ps;
  // BeginPaint validates the update region; without it the system would keep sending WM_PAINT.
  HDC dc = BeginPaint(hwnd, &ps);
  SetBkMode(dc, TRANSPARENT);
  HFONT tahoma = MakeFont(u"Tahoma", -15);
  HFONT simsun = MakeFont(u"SimSun", -15, 0, FW_NORMAL, GB2312_CHARSET);
  Line(dc, tahoma, 8,
       u"English: &Translate   Espa\u00F1ol: Traducir   Sloven\u010Dina: Prelo\u017Ei\u0165");
  Line(dc, simsun, 36,
       u"\u7B80\u4F53\u4E2D\u6587: \u7FFB\u8BD1   \u7E41\u9AD4\u4E2D\u6587: \u7FFB\u8B6F   "
       u"\u4F60\u597D n\u01D0 h\u01CEo, l\u01DC");
  Line(dc, tahoma, 64, u"\u0E44\u0E17\u0E22: \u0E41\u0E1B\u0E25\u0E20\u0E32\u0E29\u0E32");
  Line(dc, tahoma, 92,
       u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629: \u062A\u0631\u062C\u0645\u0629",
       DT_SINGLELINE | DT_RTLREADING);
  Line(dc, tahoma, 120, u"\u05E2\u05D1\u05E8\u05D9\u05EA: \u05EA\u05E8\u05D2\u05DD",
       DT_SINGLELINE | DT_RTLREADING);
  // Line has already deselected both fonts, so they can go before EndPaint.
  DeleteObject(tahoma);
  DeleteObject(simsun);
  EndPaint(hwnd, &ps);
  return 0;
}

bool SaveWindowScreenshot(const char* path) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = &CaptionWindow;
  wc.lpszClassName = u"TextDemoWindow";
  // A class background may be a system colour index plus one; the offset keeps colour 0 distinct
  // from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, u"TextDemoWindow", u"Text in four scripts",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 200, nullptr,
                                nullptr, nullptr, nullptr);
  // Lets the pending WM_PAINT reach CaptionWindow before the picture is taken.
  testing::PumpMessages();
  bool ok = window && testing::SaveWindowPng(window, path);
  DestroyWindow(window);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "/tmp/text_demo.png";
  const char* window_path = argc > 2 ? argv[2] : "/tmp/text_window.png";
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(640, 330, 1, 32, nullptr);
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, 640, 330};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  // Gives the whole bitmap a known white ground; the transparent mode set next lets it show
  // between the letters.
  FillRect(dc, &all, white);
  SetBkMode(dc, TRANSPARENT);

  HFONT tahoma = MakeFont(u"Tahoma", -16);
  HFONT simsun = MakeFont(u"SimSun", -16, 0, FW_NORMAL, GB2312_CHARSET);
  Line(dc, tahoma, 10,
       u"Latin: &Translate \u2014 Sloven\u010Dina, Espa\u00F1ol, Ti\u1EBFng Vi\u1EC7t");
  Line(dc, simsun, 40, u"\u4E2D\u6587: \u7FFB\u8BD1\u5DE5\u5177 \u2014 \u7E41\u9AD4\u4E2D\u6587");
  Line(dc, tahoma, 70,
       u"Thai: \u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E01\u0E31\u0E1A \u0E19\u0E49\u0E33");
  Line(dc, tahoma, 100,
       u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629: \u0645\u0631\u062D\u0628\u0627 "
       u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645",
       DT_SINGLELINE | DT_RTLREADING);
  Line(dc, tahoma, 130,
       u"\u05E2\u05D1\u05E8\u05D9\u05EA: \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
       u"(Hebrew) 123",
       DT_SINGLELINE | DT_RTLREADING);
  // The colour stays on the DC until it is reset below, so only the bold line is blue.
  SetTextColor(dc, RGB(0, 0, 160));
  HFONT bold = MakeFont(u"Tahoma", -16, 0, FW_BOLD);
  Line(dc, bold, 160,
       u"Bold \u0420\u0443\u0441\u0441\u043A\u0438\u0439 "
       u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC \u0939\u093F\u0928\u094D\u0926\u0940 "
       u"\uD55C\uAD6D\uC5B4 \u65E5\u672C\u8A9E");
  SetTextColor(dc, RGB(0, 0, 0));
  HFONT wrap = MakeFont(u"Tahoma", -12);
  HGDIOBJ old = SelectObject(dc, wrap);
  RECT box{10, 195, 250, 320};
  FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Insets the text by 4 pixels from the frame: (10,195)-(250,320) becomes (14,199)-(246,316).
  box = RECT{box.left + 4, box.top + 4, box.right - 4, box.bottom - 4};
  DrawTextW(dc,
            u"Word-wrapped, centred text in a box: the quick brown fox jumps over the lazy dog. "
            u"\u4E2D\u6587\u81EA\u52A8\u6362\u884C\u6D4B\u8BD5\u3002",
            -1, &box, DT_WORDBREAK | DT_CENTER);
  SelectObject(dc, old);

  // 2700 tenths are 270 degrees counter-clockwise, which makes the baseline run down the page.
  HFONT down = MakeFont(u"Tahoma", -14, 2700);
  old = SelectObject(dc, down);
  TextOutW(dc, 600, 10, u"Downwards (2700)", 16);
  SelectObject(dc, old);

  HFONT symbols = MakeFont(kSymbolFontFaceName, 16, 0, FW_NORMAL, SYMBOL_CHARSET);
  old = SelectObject(dc, symbols);
  RECT symbol_rect{270, 200, 560, 220};
  DrawTextW(dc, u"0123456 8ahr", -1, &symbol_rect, DT_SINGLELINE);
  SelectObject(dc, old);

  old = SelectObject(dc, tahoma);
  // Opaque mode fills the background behind the text, so the pale yellow shows how far the
  // shortened line extends within its 190 pixels.
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 160));
  RECT ellipsis{270, 240, 460, 260};
  DrawTextW(dc, u"An end ellipsis cuts this long line short", -1, &ellipsis,
            DT_SINGLELINE | DT_END_ELLIPSIS);
  SelectObject(dc, old);

  // Must come before the old bitmap is selected back, while the surface still holds the drawing.
  bool ok = WritePng(*detail::GetDeviceContext(dc)->surface, path);
  SelectObject(dc, old_bitmap);
  // Every drawing step restored the earlier font, so none of these is still selected.
  for (HFONT f : {tahoma, simsun, bold, wrap, down, symbols})
    DeleteObject(f);
  DeleteObject(white);
  DeleteObject(bitmap);
  DeleteDC(dc);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", path);
  bool window_ok = SaveWindowScreenshot(window_path);
  std::printf("%s %s\n", window_ok ? "wrote" : "could not write", window_path);
  return ok && window_ok ? 0 : 1;
}
