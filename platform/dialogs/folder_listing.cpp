/*
 * Reads folders through std::filesystem and stat, and does the path work on UTF-16 text. Listing
 * filters the entries, gives each a case-folded sort key, sorts, and then drops the keys. Home and
 * working folders both go through ResolvePath, so they come out in the same normal form as typed
 * paths. Failures are taken as error codes and end in an empty or shorter list, or in a fallback
 * folder.
 */
#include "platform/dialogs/folder_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/controls/combobox/combo_model.h"
#include "platform/dialogs/file_choice.h"
#include "platform/system/path_text.h"

namespace win::detail {

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const fs::path& path) {
  return WideFromPath(path.string());
}

// A name with its folded form, so that sorting folds each name once.
struct Sortable {
  FolderEntry entry;
  std::u16string key;
};

// Names that differ only in case have equal keys, so the name itself decides; "A" and "a" thus get
// a fixed order instead of whatever the sort leaves.
bool NameOrder(const Sortable& a, const Sortable& b) {
  if (a.entry.folder != b.entry.folder)
    return a.entry.folder;
  return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::u16string& folder, std::u16string_view patterns,
                                    bool show_hidden) {
  std::vector<Sortable> found;
  std::error_code error;
  // A folder that cannot be opened sets the error and the loop never starts. An error while
  // stepping ends the loop, and the entries found so far are still returned.
  fs::directory_iterator it(PathFromWide(folder.c_str()), error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    FolderEntry entry;
    entry.name = Wide(it->path().filename());
    if (!show_hidden && entry.name.starts_with(u'.'))
      continue;
    struct stat info {};
    // When stat fails, as for a link whose target is gone, the entry is treated as a file: it must
    // match the patterns and keeps size and time 0.
    const bool known = ::stat(it->path().c_str(), &info) == 0;  // a link counts as its target
    entry.folder = known && S_ISDIR(info.st_mode);
    if (!entry.folder && !MatchesPatterns(entry.name, patterns))
      continue;
    if (known) {
      entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(info.st_size);
      entry.modified = static_cast<std::int64_t>(info.st_mtime);
    }
    // The key must be made before the next line moves the name away.
    std::u16string key = combo::FoldCase(entry.name);
    found.push_back({std::move(entry), std::move(key)});
  }
  std::sort(found.begin(), found.end(), NameOrder);
  std::vector<FolderEntry> entries;
  entries.reserve(found.size());
  for (Sortable& item : found)
    entries.push_back(std::move(item.entry));
  return entries;
}

std::u16string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::error_code error;
  if (home && *home && fs::is_directory(home, error))
    return ResolvePath(u"/", WideFromPath(home));
  return u"/";
}

std::u16string WorkingFolder() {
  std::error_code error;
  const fs::path here = fs::current_path(error);
  return error ? HomeFolder() : ResolvePath(u"/", Wide(here));
}

// Works on the text alone: nothing is looked up on disk, so ".." drops the step before it even
// where that step is a link. With base "/srv/data" and "../logs/" the full text is
// "/srv/data/../logs/" and the result "/srv/logs". Only "~" alone or before '/' means the home
// folder; "~x" is an ordinary relative name.
std::u16string ResolvePath(const std::u16string& base, const std::u16string& typed) {
  std::u16string full;
  if (typed == u"~" || typed.starts_with(u"~/"))
    full = HomeFolder() + u"/" + typed.substr(1);
  else if (typed.starts_with(u'/'))
    full = typed;
  else
    full = base + u"/" + typed;
  std::vector<std::u16string> steps;
  std::size_t start = 0;
  while (start <= full.size()) {
    std::size_t end = full.find(u'/', start);
    if (end == std::u16string::npos)
      end = full.size();
    const std::u16string step = full.substr(start, end - start);
    if (step == u"..") {
      // At the root there is nothing to drop, so surplus ".." steps are ignored.
      if (!steps.empty())
        steps.pop_back();
    } else if (!step.empty() && step != u".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  std::u16string path;
  for (const auto& step : steps)
    path += u"/" + step;
  return path.empty() ? u"/" : path;
}

std::u16string ParentFolder(const std::u16string& folder) {
  const std::u16string parent = FolderOf(folder);
  return parent.empty() ? u"/" : parent;
}

// Expects a path as ResolvePath returns it, with no final '/'. For "/srv/data" the first '/' after
// the root is at 4, giving "/srv"; the next search finds none, so the whole path is added and the
// loop ends. For "/" the loop body never runs.
std::vector<std::u16string> FolderChain(const std::u16string& folder) {
  std::vector<std::u16string> chain{u"/"};
  for (std::size_t slash = folder.find(u'/', 1); chain.back() != folder;
       slash = folder.find(u'/', slash + 1)) {
    chain.push_back(folder.substr(0, slash == std::u16string::npos ? folder.size() : slash));
    if (slash == std::u16string::npos)
      break;
  }
  return chain;
}

}  // namespace win::detail
