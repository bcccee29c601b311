#include "platform/system/guarded_links.h"

#include <sys/stat.h>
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

std::optional<std::string> CurrentFolder() {
  std::vector<char> folder(PATH_MAX);
  if (!::getcwd(folder.data(), folder.size()))
    return std::nullopt;
  return std::string(folder.data());
}

std::optional<std::string> ReadLink(const std::string& link) {
  std::vector<char> target(PATH_MAX);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length < 0)
    return std::nullopt;
  if (static_cast<std::size_t>(length) >= target.size()) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(target.data(), static_cast<std::size_t>(length));
}

// The guard: in a sticky folder that everyone may write, only the user's own links and those of
// the folder's owner are followed.
bool MayFollow(const std::string& folder, const struct stat& link) {
  struct stat holder;
  if (::stat(folder.c_str(), &holder) != 0)
    return false;
  const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == holder.st_uid;
}

}  // namespace

std::optional<std::string> FollowLinksGuarded(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  // `resolved` has no links and no final slash: "" stands for the root.
  std::string resolved;
  if (!path.starts_with('/')) {
    std::optional<std::string> current = CurrentFolder();
    if (!current)
      return std::nullopt;
    resolved = *current == "/" ? "" : *current;
  }
  std::deque<std::string> parts = PartsOf(path);
  int links = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.front());
    parts.pop_front();
    if (part == "..") {
      resolved.erase(std::min(resolved.size(), resolved.find_last_of('/')));
      continue;
    }
    const std::string next = resolved + "/" + part;
    struct stat st;
    if (::lstat(next.c_str(), &st) != 0) {
      // Only the last part may be missing: it is the file a write creates.
      if (errno == ENOENT && parts.empty())
        return next;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = next;
      continue;
    }
    if (++links > kMostLinks) {
      errno = ELOOP;
      return std::nullopt;
    }
    if (!MayFollow(resolved.empty() ? "/" : resolved, st)) {
      errno = EACCES;
      return std::nullopt;
    }
    const std::optional<std::string> target = ReadLink(next);
    if (!target)
      return std::nullopt;
    if (target->starts_with('/'))
      resolved.clear();
    std::deque<std::string> target_parts = PartsOf(*target);
    parts.insert(parts.begin(), target_parts.begin(), target_parts.end());
  }
  return resolved.empty() ? "/" : resolved;
}

}  // namespace win::detail
