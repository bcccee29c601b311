// The registry's two stores (current user, local machine) as files under the registry folder.
// A store is read when first used and read again whenever its file changed on disk (another
// process wrote it); every change is written back by atomic replacement.
#pragma once

#include <mutex>
#include <string>

#include "platform/registry/registry_tree.h"
#include "platform/registry/run_key_autostart.h"

namespace win::detail {

class RegistryStore {
 public:
  static RegistryStore& Instance();

  // Held around every registry operation.
  std::mutex& mutex() { return mutex_; }

  // The current tree of a root (caller holds the lock). A file that cannot be parsed, or that is
  // larger than any the programs write (kLargestPrivateFile, then left unread), is set aside
  // beside it under a name of its own (platform/registry/set_aside.h) with a warning in the event
  // log, and the file is read again: the tree starts empty when nothing took its place. A file
  // that cannot be set aside is left as it is and never written over. Reading the file removes
  // the temporary files that writes of it killed midway left behind.
  RegistryKey& Tree(RegistryRoot root);
  // Writes the root's tree to its file. Returns a Windows error number; on failure the tree is
  // read from the file again on next use, so memory never drifts from disk.
  DWORD Save(RegistryRoot root);

  bool IsWritable(RegistryRoot root) const { return !State(root).read_only; }
  void SetWritable(RegistryRoot root, bool writable) { State(root).read_only = !writable; }

  static std::string StorePath(RegistryRoot root);

 private:
  struct FileIdentity {
    unsigned long long inode = 0;
    long long size = -1;
    long long modified_ns = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  struct RootState {
    bool loaded = false;
    bool read_only = false;
    bool unreadable = false;  // the file exists but cannot be read
    std::string path;         // the file the tree came from
    FileIdentity identity;
    RegistryKey tree;
  };

  RegistryStore();
  RootState& State(RegistryRoot root) { return roots_[root == RegistryRoot::kLocalMachine]; }
  const RootState& State(RegistryRoot root) const {
    return roots_[root == RegistryRoot::kLocalMachine];
  }
  void Load(RegistryRoot root, RootState& state);
  static FileIdentity IdentityOf(const std::string& path);

  std::mutex mutex_;
  RootState roots_[2];
};

}  // namespace win::detail
