// Shows one of the layer's open, save and font dialogs for looking at it and trying it by hand
// (not a test), over an owner window, in a folder of sample files that it makes and removes:
//   platform_dialogs_demo open|save|font [caption]
// Under X11 when $DISPLAY is set. What the user chose is printed when the dialog closes.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/x11/display_backend.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/code_pages.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using namespace win;

std::string Narrow(const std::u16string& text) {
  return WideToMultiByte(text, CP_UTF8);
}

// Files and folders named in several scripts, so that the lists show how names are drawn.
void FillFolder(const test_support::ScopedTempDir& dir) {
  for (const char* folder : {"letters", "\xD7\x9E\xD7\x9B\xD7\xAA\xD7\x91\xD7\x99\xD7\x9D"})
    std::filesystem::create_directory(dir.path() / folder);
  for (const char* name : {"notes.txt", "report.txt", "readme.log", "picture.png",
                           "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt",  // Hebrew
                           "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8"
                           "\x97\xE0\xB8\xA2.txt"})  // Thai
    std::ofstream(dir.File(name)) << "text";
}

int ShowFileDialog(HWND owner, bool save, const std::u16string& caption) {
  test_support::ScopedTempDir dir;
  FillFolder(dir);
  const std::u16string folder = MultiByteToWide(dir.path().string(), CP_UTF8);
  WCHAR buffer[520] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = u"Text files (*.txt;*.log)\0*.txt;*.log\0All files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = sizeof buffer / sizeof buffer[0];
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
  ofn.lpstrDefExt = u"txt";
  ofn.Flags = save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) {
    std::printf("cancelled (error %lu)\n", static_cast<unsigned long>(CommDlgExtendedError()));
    return 1;
  }
  std::printf("chosen: %s (filter %lu)\n", Narrow(buffer).c_str(),
              static_cast<unsigned long>(ofn.nFilterIndex));
  return 0;
}

int ShowFontDialog(HWND owner) {
  LOGFONTW font{};
  font.lfHeight = -16;
  font.lfWeight = FW_NORMAL;
  std::u16string(u"DejaVu Sans").copy(font.lfFaceName, LF_FACESIZE - 1);
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  cf.lpLogFont = &font;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE;
  cf.rgbColors = RGB(0, 0, 128);
  cf.nSizeMin = 6;
  cf.nSizeMax = 72;
  if (!ChooseFontW(&cf)) {
    std::printf("cancelled (error %lu)\n", static_cast<unsigned long>(CommDlgExtendedError()));
    return 1;
  }
  std::printf(
      "chosen: %s, weight %ld, italic %d, underline %d, strike-out %d, %d tenths, "
      "colour %06lx\n",
      Narrow(font.lfFaceName).c_str(), static_cast<long>(font.lfWeight), font.lfItalic,
      font.lfUnderline, font.lfStrikeOut, cf.iPointSize, static_cast<unsigned long>(cf.rgbColors));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "open";
  const std::u16string caption = argc > 2 ? MultiByteToWide(argv[2], CP_UTF8) : u"";
  InstallDisplayBackend();
  RegisterClassOnce(u"DialogsDemo", &DefWindowProcW, 0);
  const HWND owner = CreateWindowExW(0, u"DialogsDemo", u"Owner", WS_OVERLAPPEDWINDOW, 40, 40, 760,
                                     560, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(owner, SW_SHOWNORMAL);
  if (which == "font")
    return ShowFontDialog(owner);
  return ShowFileDialog(owner, which == "save", caption);
}
