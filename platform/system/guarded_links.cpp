#include "platform/system/guarded_links.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string_view>
#include <vector>

namespace win::detail {

namespace {

// As many links in a row as the system itself follows.
constexpr int kMostLinks = 40;

constexpr int kHoldFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;

// The parts of a path between its slashes, empty ones and "." left out.
std::deque<std::string> PartsOf(std::string_view path) {
  std::deque<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".")
      parts.emplace_back(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return parts;
}

// Whether a path can only name a folder: it ends in a slash, "." or "..".
bool NamesAFolder(std::string_view path) {
  return path.ends_with('/') || path == "." || path == ".." || path.ends_with("/.") ||
         path.ends_with("/..");
}

std::optional<std::string> CurrentFolder() {
  std::vector<char> folder(PATH_MAX);
  if (!::getcwd(folder.data(), folder.size()))
    return std::nullopt;
  return std::string(folder.data());
}

// The target of the link held by `link` (an O_PATH descriptor of the link itself).
std::optional<std::string> ReadLink(int link) {
  std::vector<char> target(PATH_MAX);
  const ssize_t length = ::readlinkat(link, "", target.data(), target.size());
  if (length < 0)
    return std::nullopt;
  if (static_cast<std::size_t>(length) >= target.size()) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  if (length == 0) {
    errno = ENOENT;  // an empty link names nothing
    return std::nullopt;
  }
  return std::string(target.data(), static_cast<std::size_t>(length));
}

// The guard: in a sticky folder that everyone may write, only the user's own links and those of
// the folder's owner are followed.
bool MayFollow(int folder, const struct stat& link) {
  struct stat holder;
  if (::fstat(folder, &holder) != 0)
    return false;
  const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == holder.st_uid;
}

// A link in the system's process folder (/proc) can name a file that its text does not: the link
// of an open file that was deleted reads "<name> (deleted)", a pipe's "pipe:[N]", and the system
// opens the file itself through it. Such a link is followed by its text only when the text reaches
// the very file the system opens through the link.
bool TextReachesLinkedFile(int folder, const char* link, const std::string& text) {
  struct statfs system;
  if (::fstatfs(folder, &system) != 0 || system.f_type != PROC_SUPER_MAGIC)
    return true;
  const UniqueFd linked(::openat(folder, link, O_PATH | O_CLOEXEC));
  struct stat by_link, by_text;
  return linked && ::fstat(linked.get(), &by_link) == 0 &&
         ::fstatat(folder, text.c_str(), &by_text, 0) == 0 && by_link.st_dev == by_text.st_dev &&
         by_link.st_ino == by_text.st_ino;
}

// One walk along a path: the folder reached so far, held, and the parts still to go.
class Walk {
 public:
  Walk(UniqueFd folder, std::string folder_path, std::deque<std::string> parts, bool wants_folder)
      : folder_(std::move(folder)),
        folder_path_(std::move(folder_path)),
        parts_(std::move(parts)),
        wants_folder_(wants_folder) {}

  std::optional<HeldPath> Run(LastPart last) {
    while (!parts_.empty()) {
      std::string part = std::move(parts_.front());
      parts_.pop_front();
      if (part == "..") {
        if (!EnterParent())
          return std::nullopt;
        continue;
      }
      const bool is_last = parts_.empty();
      if (is_last && last == LastPart::kAsNamed && !wants_folder_)
        return Reached(std::move(part));
      UniqueFd node(::openat(folder_.get(), part.c_str(), kHoldFlags));
      struct stat st;
      if (!node) {
        // Only the last part may be missing: it is the file a write creates.
        if (errno == ENOENT && is_last && !wants_folder_)
          return Reached(std::move(part));
        return std::nullopt;
      }
      if (::fstat(node.get(), &st) != 0)
        return std::nullopt;
      if (S_ISLNK(st.st_mode)) {
        if (!Follow(node.get(), part, st, is_last))
          return std::nullopt;
        continue;
      }
      if (is_last)
        return wants_folder_ && !S_ISDIR(st.st_mode) ? NotAFolder() : Reached(std::move(part));
      if (!S_ISDIR(st.st_mode))
        return NotAFolder();
      folder_ = std::move(node);
      folder_path_ += "/" + part;
    }
    // The path ends in ".." or is the root: it names the folder reached itself.
    return Reached(".");
  }

 private:
  bool EnterParent() {
    UniqueFd parent(::openat(folder_.get(), "..", kHoldFlags | O_DIRECTORY));
    if (!parent)
      return false;
    folder_ = std::move(parent);
    folder_path_.erase(std::min(folder_path_.size(), folder_path_.find_last_of('/')));
    return true;
  }

  bool Follow(int link, const std::string& name, const struct stat& st, bool is_last) {
    if (++links_ > kMostLinks) {
      errno = ELOOP;
      return false;
    }
    if (!MayFollow(folder_.get(), st)) {
      errno = EACCES;
      return false;
    }
    const std::optional<std::string> target = ReadLink(link);
    if (!target)
      return false;
    if (!TextReachesLinkedFile(folder_.get(), name.c_str(), *target)) {
      errno = EACCES;
      return false;
    }
    if (is_last && NamesAFolder(*target))
      wants_folder_ = true;
    if (target->starts_with('/')) {
      UniqueFd root(::open("/", kHoldFlags | O_DIRECTORY));
      if (!root)
        return false;
      folder_ = std::move(root);
      folder_path_.clear();
    }
    std::deque<std::string> target_parts = PartsOf(*target);
    parts_.insert(parts_.begin(), target_parts.begin(), target_parts.end());
    return true;
  }

  std::optional<HeldPath> Reached(std::string name) {
    return HeldPath{std::move(folder_), std::move(name),
                    folder_path_.empty() ? "/" : std::move(folder_path_)};
  }

  static std::optional<HeldPath> NotAFolder() {
    errno = ENOTDIR;
    return std::nullopt;
  }

  UniqueFd folder_;
  std::string folder_path_;  // "" stands for the root
  std::deque<std::string> parts_;
  bool wants_folder_;
  int links_ = 0;
};

}  // namespace

std::string HeldPath::Path() const {
  if (name == ".")
    return folder_path;
  return folder_path == "/" ? "/" + name : folder_path + "/" + name;
}

std::optional<HeldPath> HoldPathGuarded(const std::string& path, LastPart last) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string start_path;
  if (!path.starts_with('/')) {
    std::optional<std::string> current = CurrentFolder();
    if (!current)
      return std::nullopt;
    start_path = *current == "/" ? "" : *current;
  }
  UniqueFd start(::open(path.starts_with('/') ? "/" : ".", kHoldFlags | O_DIRECTORY));
  if (!start)
    return std::nullopt;
  return Walk(std::move(start), std::move(start_path), PartsOf(path), NamesAFolder(path)).Run(last);
}

std::optional<HeldPath> FollowHeldLinks(HeldPath held) {
  std::string folder_path = held.folder_path == "/" ? "" : std::move(held.folder_path);
  return Walk(std::move(held.folder), std::move(folder_path), PartsOf(held.name), false)
      .Run(LastPart::kFollowed);
}

}  // namespace win::detail
