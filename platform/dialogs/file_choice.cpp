/*
 * Decides whether the files in a dialog's answer may be taken, working on path strings and on the
 * attributes the file system reports. ChosenFiles adds the default extension, and both
 * FileChoiceProblem and ConfirmReplacing start from its result, so the names they test are the
 * names returned to the program. The first gives its verdict as message text, the second by asking
 * the user. MatchesPatterns stands apart: it folds case and then tries a name against each pattern
 * until one fits.
 */
#include "platform/dialogs/file_choice.h"

#include "platform/controls/combobox/combo_model.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/files.h"
#include "platform/system/module.h"

namespace win::detail {

namespace {

// Compares characters exactly, so the caller folds the case of both sides first. The glob must
// cover the whole name, not a part of it.
bool GlobMatches(std::u16string_view name, std::u16string_view glob) {
  // Iterative matching with one back-tracking point for the last '*'.
  std::size_t n = 0, g = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (g < glob.size() && (glob[g] == u'?' || glob[g] == name[n])) {
      ++n;
      ++g;
    } else if (g < glob.size() && glob[g] == u'*') {
      star = g++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // The last '*' takes one character more and matching restarts behind it. With "a.b.txt" and
      // "*.txt" the run grows from "" to "a" to "a.b", after which ".txt" fits.
      g = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == u'*')
    ++g;
  return g == glob.size();
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ')
    text.remove_suffix(1);
  return text;
}

std::u16string WithDefaultExtension(std::u16string path, const std::u16string& default_ext) {
  // The search starts at the name, so a dot in a folder does not count: "/a.b/notes" with "txt"
  // becomes "/a.b/notes.txt".
  if (!default_ext.empty() && path.find(u'.', NameStart(path)) == std::u16string::npos)
    path += u'.' + default_ext;
  return path;
}

}  // namespace

std::size_t NameStart(const std::u16string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  return slash == std::u16string::npos ? 0 : slash + 1;
}

std::u16string FolderOf(const std::u16string& path) {
  // For "/d/f.txt" start is 3 and the result "/d", without its slash. The root keeps its slash,
  // else it would look like the empty folder of a bare name.
  const std::size_t start = NameStart(path);
  if (start <= 1)
    return path.substr(0, start);  // "" or the root "/"
  return path.substr(0, start - 1);
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
  // missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::u16string> ChosenFiles(const FileDialogRequest& request,
                                        const FileDialogAnswer& answer) {
  std::vector<std::u16string> files;
  for (const auto& file : answer.files)
    files.push_back(WithDefaultExtension(file, request.default_ext));
  return files;
}

std::u16string FileChoiceProblem(const FileDialogRequest& request, const FileDialogAnswer& answer) {
  if (answer.error || answer.files.empty())
    return {};
  const auto files = ChosenFiles(request, answer);
  if (files.size() > 1 && !(request.flags & OFN_ALLOWMULTISELECT))
    return u"Only one file can be chosen.";
  for (const auto& file : files) {
    if (NameStart(file) == file.size())
      return file + u"\nThis is not a file name.";
    if (FolderOf(file) != FolderOf(files.front()))
      return u"The files must be in one folder.";
    // A bare name has an empty folder and skips this check.
    if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderOf(file).empty() &&
        !IsFolder(FolderOf(file)))
      return file + u"\nPath does not exist.\nCheck the path and try again.";
    if ((request.flags & OFN_FILEMUSTEXIST) && !IsFile(file))
      return file + u"\nFile not found.\nCheck the file name and try again.";
  }
  return {};
}

bool ConfirmReplacing(HWND owner, const FileDialogRequest& request,
                      const FileDialogAnswer& answer) {
  if (request.kind != FileDialogRequest::Kind::kSave || !(request.flags & OFN_OVERWRITEPROMPT))
    return true;
  const auto files = ChosenFiles(request, answer);
  if (files.size() != 1 || !IsFile(files.front()))
    return true;
  const std::u16string& path = files.front();
  const std::u16string text =
      path.substr(NameStart(path)) + u" already exists.\nDo you want to replace it?";
  // No is the default button, so that a hasty Enter does not replace the file.
  return MessageBoxW(owner, text.c_str(), request.title.c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool MatchesPatterns(std::u16string_view name, std::u16string_view patterns) {
  const std::u16string folded_name = combo::FoldCase(name);
  bool any = false;
  while (!patterns.empty()) {
    const std::size_t end = std::min(patterns.find(u';'), patterns.size());
    const std::u16string_view pattern = Trimmed(patterns.substr(0, end));
    // After the last pattern end + 1 lies past the text; the cap empties the view and ends the
    // loop.
    patterns.remove_prefix(std::min(end + 1, patterns.size()));
    if (pattern.empty())
      continue;
    any = true;
    // As a plain glob "*.*" would demand a dot and miss a name such as "README".
    if (pattern == u"*.*" || GlobMatches(folded_name, combo::FoldCase(pattern)))
      return true;
  }
  return !any;
}

}  // namespace win::detail
