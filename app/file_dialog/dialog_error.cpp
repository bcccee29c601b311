/*
 * Turns a common dialog error code into a sentence by searching a fixed table, and falls back to a
 * text that quotes the number. The file dialog object uses the result as the message of the
 * runtime error it raises.
 */
#include "app/file_dialog/dialog_error.h"

#include <string>

#include "platform/dialogs/common_dialog_error.h"

namespace app {

namespace {

struct Description {
  win::DWORD code;
  const char16_t* text;
};

// Two codes, a failed find and a failed load of a resource, share this text.
constexpr char16_t kResourceNotFound[] =
    u"The common dialog box function failed to find a specified resource.";

// Searched from the top by code, so the order carries no meaning as long as each code has one
// entry. The texts are literals and live as long as the program.
constexpr Description kDescriptions[] = {
    {win::CDERR_STRUCTSIZE,
     u"The lStructSize member of the initialization structure for the corresponding common "
     u"dialog box is invalid."},
    {win::CDERR_INITIALIZATION, u"The common dialog box function failed during initialization."},
    {win::CDERR_NOTEMPLATE,
     u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for "
     u"the corresponding common dialog box, but you failed to provide a corresponding template."},
    {win::CDERR_NOHINSTANCE,
     u"The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for "
     u"the corresponding common dialog box, but you failed to provide a corresponding instance "
     u"handle."},
    {win::CDERR_LOADSTRFAILURE,
     u"The common dialog box function failed to load a specified string."},
    {win::CDERR_FINDRESFAILURE, kResourceNotFound},
    {win::CDERR_LOADRESFAILURE, kResourceNotFound},
    {win::CDERR_LOCKRESFAILURE,
     u"The common dialog box function failed to lock a specified resource."},
    {win::CDERR_MEMALLOCFAILURE,
     u"The common dialog box function was unable to allocate memory for internal structures."},
    {win::CDERR_MEMLOCKFAILURE,
     u"The common dialog box function was unable to lock the memory associated with a handle."},
    {win::CDERR_REGISTERMSGFAIL,
     u"The RegisterWindowMessage function returned an error code when it was called by the "
     u"common dialog box function."},
    {win::FNERR_SUBCLASSFAILURE,
     u"An attempt to subclass a list box failed because sufficient memory was not available."},
    {win::FNERR_INVALIDFILENAME, u"A file name is invalid."},
    {win::FNERR_BUFFERTOOSMALL,
     u"The PathFileBufferSize is too small for the file name(s) specified by the user."},
    {win::CDERR_DIALOGFAILURE, u"The dialog box could not be created"},
};

}  // namespace

// Zero has no entry either and would give "Unknown error code of 0", so callers deal with a
// cancelled dialog before they ask.
std::u16string DialogErrorDescription(win::DWORD code) {
  for (const auto& description : kDescriptions) {
    if (description.code == code)
      return description.text;
  }
  std::u16string text = u"Unknown error code of ";
  // std::to_string gives narrow characters; decimal digits have the same values in UTF-16, so each
  // can be widened by a cast. Code 99999 ends the text with "99999".
  for (char digit : std::to_string(code))
    text += static_cast<char16_t>(digit);
  return text;
}

}  // namespace app
