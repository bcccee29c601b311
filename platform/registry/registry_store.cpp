#include "platform/registry/registry_store.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/base/reset.h"
#include "platform/registry/atomic_file.h"
#include "platform/registry/config_home.h"
#include "platform/registry/private_folder.h"
#include "platform/registry/set_aside.h"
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

// What one reading of the store came to.
enum class StoreRead {
  kRead,        // the tree holds the store, or the store is missing (an empty tree)
  kUnreadable,  // the store exists but cannot be read, or could not be set aside
  kReadAgain,   // the store was damaged and set aside, or another program changed it meanwhile
};

// A store that programs keep replacing with damaged ones is read this often, then left unread.
constexpr int kMostReads = 4;

void Warn(const std::u16string& text) {
  WriteEventLog(EVENTLOG_WARNING_TYPE, u"Lingvaro", text);
}

// Sets the damaged store aside in the folder it was read from, so that the settings it may still
// hold are kept.
StoreRead SetAsideDamaged(const OpenedPrivateFile& store) {
  const std::u16string path = MultiByteToWide(store.file.Path(), CP_UTF8);
  std::string aside;
  switch (SetAsideFile(store.file, store.status, ".corrupt-" + TimeStamp(), &aside)) {
    case SetAsideResult::kSetAside:
      Warn(u"The settings store " + path + u" could not be read; it was moved to " +
           MultiByteToWide(aside, CP_UTF8) + u" and an empty store was started.");
      return StoreRead::kReadAgain;
    case SetAsideResult::kNameChanged:
      return StoreRead::kReadAgain;
    case SetAsideResult::kFailed:
      break;
  }
  Warn(u"The settings store " + path +
       u" could not be read, nor moved aside; it is left as it is, and the settings are not "
       u"saved.");
  return StoreRead::kUnreadable;
}

// Reads the store into `tree` (empty when the store is missing); a damaged store, or one larger
// than any the programs write, is set aside unread.
StoreRead ReadStore(const std::string& path, RegistryKey& tree) {
  const std::optional<OpenedPrivateFile> store = OpenPrivateFile(path);
  if (!store)
    return errno == ENOENT ? StoreRead::kRead : StoreRead::kUnreadable;
  const std::optional<std::string> content = ReadPrivateContent(*store);
  if (!content && errno != EFBIG)
    return StoreRead::kUnreadable;
  if (content && ParseRegistry(*content, tree))
    return StoreRead::kRead;
  tree = RegistryKey();
  return SetAsideDamaged(*store);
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
  StoreRead read = StoreRead::kReadAgain;
  for (int reads = 0; read == StoreRead::kReadAgain && reads < kMostReads; ++reads) {
    state.tree = RegistryKey();
    state.identity = IdentityOf(path);
    read = ReadStore(path, state.tree);
  }
  // A store that exists but cannot be read is never written over: its settings would be lost.
  state.unreadable = read != StoreRead::kRead;
  if (state.unreadable)
    state.tree = RegistryKey();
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
