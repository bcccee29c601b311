#include "platform/registry/registry_store.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdio>

#include "platform/base/reset.h"
#include "platform/registry/atomic_file.h"
#include "platform/registry/config_home.h"
#include "platform/registry/private_folder.h"
#include "platform/system/code_pages.h"
#include "platform/system/event_log.h"
#include "platform/system/last_error.h"
#include "platform/system/leftover_files.h"

namespace win::detail {

namespace {

// The Run key exists on every system; code opens it without creating it.
void EnsureRunKey(RegistryKey& tree) {
  RegistryKey* key = &tree;
  for (const auto& part : RunKeyPath()) {
    bool created;
    key = &key->SubkeyOrNew(part, created);
  }
}

std::string TimeStamp() {
  const time_t now = ::time(nullptr);
  struct tm parts;
  ::localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

RegistryStore& RegistryStore::Instance() {
  static RegistryStore store;
  return store;
}

RegistryStore::RegistryStore() {
  RegisterResetHook([this] {
    std::lock_guard lock(mutex_);
    for (auto& state : roots_)
      state = RootState();
  });
}

std::string RegistryStore::StorePath(RegistryRoot root) {
  return RegistryFolder() +
         (root == RegistryRoot::kLocalMachine ? "/machine.registry" : "/user.registry");
}

RegistryStore::FileIdentity RegistryStore::IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    return {};
  return {static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

RegistryKey& RegistryStore::Tree(RegistryRoot root) {
  RootState& state = State(root);
  const std::string path = StorePath(root);
  if (!state.loaded || state.path != path || IdentityOf(path) != state.identity) {
    Load(root, state);
  }
  return state.tree;
}

void RegistryStore::Load(RegistryRoot root, RootState& state) {
  const std::string path = state.path = StorePath(root);
  const std::string_view file_name = std::string_view(path).substr(path.find_last_of('/') + 1);
  // A folder that is not the user's own is left as it is; reading the store refuses it too.
  if (IsPrivateFolderOrMissing(RegistryFolder())) {
    RemoveLeftoverFiles(RegistryFolder(),
                        [&](std::string_view name) { return WorkedOnName(name) == file_name; });
  }
  state.loaded = true;
  state.tree = RegistryKey();
  state.identity = IdentityOf(path);
  auto content = ReadWholeFile(path);
  // A store that exists but cannot be read is never written over: its settings would be lost.
  state.unreadable = !content && errno != ENOENT;
  if (content) {
    if (!ParseRegistry(*content, state.tree)) {
      const std::string aside = path + ".corrupt-" + TimeStamp();
      std::rename(path.c_str(), aside.c_str());
      WriteEventLog(EVENTLOG_WARNING_TYPE, u"Lingvaro",
                    u"The settings store " + MultiByteToWide(path, CP_UTF8) +
                        u" could not be read; it was moved to " + MultiByteToWide(aside, CP_UTF8) +
                        u" and an empty store was started.");
      state.tree = RegistryKey();
      state.identity = IdentityOf(path);
    }
  }
  EnsureRunKey(state.tree);
}

DWORD RegistryStore::Save(RegistryRoot root) {
  RootState& state = State(root);
  const std::string path = StorePath(root);
  if (state.unreadable) {
    state.loaded = false;
    return ERROR_ACCESS_DENIED;
  }
  const DWORD error = ReplacePrivateFile(path, SerializeRegistry(state.tree));
  if (error != ERROR_SUCCESS) {
    state.loaded = false;
    return error;
  }
  state.path = path;
  state.identity = IdentityOf(path);
  return ERROR_SUCCESS;
}

}  // namespace win::detail
