/*
 * Implements the Windows registry calls over two file-backed key trees, one for the current user
 * and one for the local machine. Apart from closing a handle, each call does its work through
 * WithKey, which turns the handle into a key of the tree while it holds the store's lock. Changes
 * to a tree are saved before that lock is released. Values of the Run key are the exception: they
 * are read from and written to the autostart entries and bypass the tree.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_names.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_testing.h"
#include "platform/registry/run_key_autostart.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"

namespace win {

namespace {

using detail::RegistryKey;
using detail::RegistryRoot;
using detail::RegistryStore;
using detail::RegistryValue;

// What a handle stands for. It keeps a root and a path of names instead of a pointer, because the
// store may read its file again between two calls and replace the whole tree.
struct OpenKey {
  RegistryRoot root;
  std::vector<std::u16string> path;
  REGSAM access;
};

// The table is created on first use and never deleted, so it stays valid during static
// destruction. The reset hook removes the keys that are still open.
detail::HandleTable<OpenKey>& Handles() {
  static auto* table = [] {
    auto* created = new detail::HandleTable<OpenKey>(detail::HandleTag::kRegistryKey);
    detail::RegisterResetHook([created] {
      for (const auto& key : created->All())
        created->Remove(created->HandleOf(key.get()));
    });
    return created;
  }();
  return *table;
}

// Just these two roots are served; any other key gives nullopt, and Resolve then looks it up as an
// ordinary handle.
std::optional<RegistryRoot> PredefinedRoot(HKEY key) {
  if (key == HKEY_CURRENT_USER)
    return RegistryRoot::kCurrentUser;
  if (key == HKEY_LOCAL_MACHINE)
    return RegistryRoot::kLocalMachine;
  return std::nullopt;
}

// Returns a copy, so an operation keeps its path and rights even if another thread closes the
// handle meanwhile. A predefined root has an empty path, which FindKey resolves to the root
// itself.
std::optional<OpenKey> Resolve(HKEY key) {
  if (auto root = PredefinedRoot(key))
    return OpenKey{*root, {}, KEY_ALL_ACCESS};
  if (auto open = Handles().Get(detail::FromHandle(key)))
    return *open;
  return std::nullopt;
}

// Null becomes an empty string: as a sub key that means the open key itself, as a value name the
// value whose name is empty.
std::u16string WideOf(LPCWSTR text) {
  return text ? std::u16string(text) : std::u16string();
}
std::u16string WideOfAnsi(LPCSTR text) {
  return text ? MultiByteToWide(text, CP_ACP) : std::u16string();
}

bool IsTextType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Runs an operation on an open key under the store's lock, after the checks every operation
// shares: a valid handle, a key that still exists, the access right it needs, a writable root.
template <typename Operation>
LSTATUS WithKey(HKEY hKey, REGSAM needed, bool writes, Operation&& operation) {
  auto open = Resolve(hKey);
  if (!open)
    return ERROR_INVALID_HANDLE;
  RegistryStore& store = RegistryStore::Instance();
  // The lock must be taken before Tree, which may reload the file, and it is held until the
  // operation returns, so that the key reference stays valid throughout.
  std::lock_guard lock(store.mutex());
  RegistryKey* key = detail::FindKey(store.Tree(open->root), open->path);
  if (!key)
    return ERROR_KEY_DELETED;
  // Every needed bit must be present; a needed mask of 0 asks for no right at all.
  if ((open->access & needed) != needed)
    return ERROR_ACCESS_DENIED;
  if (writes && !store.IsWritable(open->root))
    return ERROR_ACCESS_DENIED;
  return operation(*open, *key, store);
}

// Walks sub_key part by part from the open key, adds missing parts if `create` is set, and hands
// out a new handle for the path it reached. An empty sub_key gives a second handle to the same key
// with its own access mask.
LSTATUS OpenOrCreate(HKEY hKey, const std::u16string& sub_key, REGSAM access, bool create,
                     PHKEY result, DWORD* disposition) {
  if (!result)
    return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  // SplitKeyPath skips empty parts, so a leading backslash would go unnoticed if it were not
  // refused here.
  if (!sub_key.empty() && sub_key[0] == u'\\')
    return ERROR_BAD_PATHNAME;
  // No right and no writable root is demanded up front, because existing keys must open on a
  // read-only root too. Those checks follow once a part turns out to be missing.
  return WithKey(hKey, 0, false, [&](const OpenKey& open, RegistryKey& key, RegistryStore& store) {
    OpenKey opened{open.root, open.path, access};
    RegistryKey* node = &key;
    bool created_any = false;
    for (const auto& part : detail::SplitKeyPath(sub_key)) {
      RegistryKey* child = node->FindSubkey(part);
      if (!child) {
        if (!create)
          return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
        // The right is checked for the first missing part only; the parts after it lie under a key
        // that this same call has just created.
        if (!created_any && !(open.access & KEY_CREATE_SUB_KEY)) {
          return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        }
        if (!store.IsWritable(open.root))
          return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
        bool created;
        child = &node->SubkeyOrNew(part, created);
        created_any = true;
      }
      // Records the stored spelling: opening "SOFTWARE" where "Software" exists keeps "Software"
      // in the path.
      opened.path.push_back(child->name);
      node = child;
    }
    // One save covers all new parts. If it fails, no handle is given out, and the store reads its
    // file again on next use, which discards the unsaved keys.
    if (created_any) {
      if (DWORD error = store.Save(open.root))
        return static_cast<LSTATUS>(error);
    }
    auto value = Handles().Add(std::make_shared<OpenKey>(std::move(opened)));
    if (!value)
      return static_cast<LSTATUS>(ERROR_NOT_ENOUGH_MEMORY);
    *result = detail::ToHandle<HKEY>(value);
    if (disposition)
      *disposition = created_any ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
  });
}

// Hands out a value's type and data with the usual size rules.
LSTATUS CopyValueOut(DWORD type, const std::string& data, DWORD* lpType, BYTE* lpData,
                     DWORD* lpcbData) {
  if (lpData && !lpcbData)
    return ERROR_INVALID_PARAMETER;
  // Set before the size checks, so a caller whose buffer is too small still learns the type.
  if (lpType)
    *lpType = type;
  if (!lpcbData)
    return ERROR_SUCCESS;
  const DWORD size = static_cast<DWORD>(data.size());
  if (!lpData) {
    *lpcbData = size;
    return ERROR_SUCCESS;
  }
  // With 10 bytes of data and a buffer of 4, nothing is copied and *lpcbData becomes 10, so the
  // caller can retry with the right size.
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  std::memcpy(lpData, data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

// Returns a copy of the value. For the Run key the entries are read anew on each call and compared
// by folded name, as RegistryKey::FindValue does for the tree.
std::optional<RegistryValue> FindValue(const OpenKey& open, RegistryKey& key,
                                       const std::u16string& name) {
  if (detail::IsRunKeyPath(open.path)) {
    const std::u16string folded = detail::FoldName(name);
    for (auto& value : detail::ReadRunValues(open.root)) {
      if (detail::FoldName(value.name) == folded)
        return value;
    }
    return std::nullopt;
  }
  if (RegistryValue* value = key.FindValue(name))
    return *value;
  return std::nullopt;
}

std::vector<RegistryValue> AllValues(const OpenKey& open, const RegistryKey& key) {
  if (detail::IsRunKeyPath(open.path))
    return detail::ReadRunValues(open.root);
  return key.values;
}

LSTATUS SetValue(HKEY hKey, const std::u16string& name, DWORD type, std::string data) {
  return WithKey(hKey, KEY_SET_VALUE, true,
                 [&](const OpenKey& open, RegistryKey& key, RegistryStore& store) {
                   RegistryValue value{name, type, std::move(data)};
                   // Run values go straight to the autostart entries, so the tree stays unchanged
                   // and there is nothing to save.
                   if (detail::IsRunKeyPath(open.path)) {
                     return static_cast<LSTATUS>(detail::WriteRunValue(open.root, value));
                   }
                   key.SetValue(std::move(value));
                   return static_cast<LSTATUS>(store.Save(open.root));
                 });
}

LSTATUS QueryValue(HKEY hKey, const std::u16string& name, bool ansi, DWORD* lpType, BYTE* lpData,
                   DWORD* lpcbData) {
  return WithKey(hKey, KEY_QUERY_VALUE, false,
                 [&](const OpenKey& open, RegistryKey& key, RegistryStore&) {
                   auto value = FindValue(open, key, name);
                   if (!value)
                     return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
                   std::string data = value->data;
                   if (ansi && IsTextType(value->type)) {
                     // Stored text is UTF-16, two bytes a unit, so 7 bytes give 3 units and the
                     // odd last byte is dropped. The bytes are copied because a byte string need
                     // not be aligned for char16_t.
                     std::u16string text(data.size() / 2, u'\0');
                     std::memcpy(text.data(), data.data(), text.size() * 2);
                     data = WideToMultiByte(text, CP_ACP);
                   }
                   // The size rules apply to the converted data, so an ANSI caller gets the byte
                   // count of its own code page, not the stored one.
                   return CopyValueOut(value->type, data, lpType, lpData, lpcbData);
                 });
}

LSTATUS DeleteValue(HKEY hKey, const std::u16string& name) {
  return WithKey(hKey, KEY_SET_VALUE, true,
                 [&](const OpenKey& open, RegistryKey& key, RegistryStore& store) {
                   if (detail::IsRunKeyPath(open.path)) {
                     return static_cast<LSTATUS>(detail::DeleteRunValue(open.root, name));
                   }
                   if (!key.DeleteValue(name))
                     return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
                   return static_cast<LSTATUS>(store.Save(open.root));
                 });
}

std::string BytesOf(const BYTE* data, DWORD size) {
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// Takes the units in the machine's byte order, the same order in which QueryValue copies them
// back.
std::string WideBytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Copies a name into a caller's buffer whose size (NUL included) is *size.
LSTATUS CopyName(const std::u16string& name, LPWSTR buffer, DWORD* size) {
  if (!buffer || !size)
    return ERROR_INVALID_PARAMETER;
  // "Run" has 3 units and needs a size of at least 4; a size of 3 fails because the NUL would not
  // fit. On success the size handed back is 3, without the NUL.
  if (name.size() >= *size)
    return ERROR_MORE_DATA;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult) {
  return OpenOrCreate(hKey, WideOf(lpSubKey), KEY_ALL_ACCESS, true, phkResult, nullptr);
}

LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return OpenOrCreate(hKey, WideOfAnsi(lpSubKey), KEY_ALL_ACCESS, true, phkResult, nullptr);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const SECURITY_ATTRIBUTES*, PHKEY phkResult, DWORD* lpdwDisposition) {
  // RegCreateKeyW accepts null as the key itself, but here it is an error. The check must come
  // first, since building a string from a null pointer is undefined.
  if (!lpSubKey)
    return ERROR_BADKEY;
  return OpenOrCreate(hKey, lpSubKey, samDesired, true, phkResult, lpdwDisposition);
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return OpenOrCreate(hKey, WideOf(lpSubKey), samDesired, false, phkResult, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  return OpenOrCreate(hKey, WideOfAnsi(lpSubKey), samDesired, false, phkResult, nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
  // Predefined roots are not in the handle table, so closing one succeeds without doing anything.
  if (PredefinedRoot(hKey))
    return ERROR_SUCCESS;
  return Handles().Remove(detail::FromHandle(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  if (!lpData && cbData)
    return ERROR_INVALID_PARAMETER;
  return SetValue(hKey, WideOf(lpValueName), dwType, BytesOf(lpData, cbData));
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  if (!lpData && cbData)
    return ERROR_INVALID_PARAMETER;
  std::string data = BytesOf(lpData, cbData);
  // Text is stored as UTF-16 whichever call wrote it, so that both query calls can read it. Data
  // of other types keeps its bytes.
  if (IsTextType(dwType))
    data = WideBytes(MultiByteToWide(data, CP_ACP));
  return SetValue(hKey, WideOfAnsi(lpValueName), dwType, std::move(data));
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                         DWORD* lpcbData) {
  return QueryValue(hKey, WideOf(lpValueName), false, lpType, lpData, lpcbData);
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData,
                         DWORD* lpcbData) {
  return QueryValue(hKey, WideOfAnsi(lpValueName), true, lpType, lpData, lpcbData);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  return DeleteValue(hKey, WideOf(lpValueName));
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return DeleteValue(hKey, WideOfAnsi(lpValueName));
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  auto parts = detail::SplitKeyPath(WideOf(lpSubKey));
  if (parts.empty())
    return ERROR_INVALID_PARAMETER;
  // The handle needs no particular right here, but the root must be writable.
  return WithKey(hKey, 0, true, [&](const OpenKey& open, RegistryKey& key, RegistryStore& store) {
    // Copied before pop_back, after which `parts` names the parent alone: for A\B\C the parent is
    // A\B and `last` is C.
    const std::u16string last = parts.back();
    parts.pop_back();
    RegistryKey* parent = detail::FindKey(key, parts);
    RegistryKey* target = parent ? parent->FindSubkey(last) : nullptr;
    if (!target)
      return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    auto full_path = open.path;
    full_path.insert(full_path.end(), parts.begin(), parts.end());
    full_path.push_back(last);
    // DeleteSubkey would drop a whole branch, so a key that has subkeys is refused. The Run key is
    // refused even without subkeys, because programs open it without creating it.
    if (!target->subkeys.empty() || detail::IsRunKeyPath(full_path)) {
      return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    }
    parent->DeleteSubkey(last);
    return static_cast<LSTATUS>(store.Save(open.root));
  });
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD*,
                      LPWSTR lpClass, DWORD* lpcchClass, FILETIME* lpftLastWriteTime) {
  return WithKey(hKey, KEY_ENUMERATE_SUB_KEYS, false,
                 [&](const OpenKey&, RegistryKey& key, RegistryStore&) {
                   // Guards std::next, which must not go past the end. An index is a position in
                   // the current tree, so adding or deleting keys between two calls can shift it.
                   if (dwIndex >= key.subkeys.size()) {
                     return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
                   }
                   auto it = std::next(key.subkeys.begin(), dwIndex);
                   // Class and write time are not kept, so callers get an empty class and a zero
                   // time. The NUL is written only if the class buffer has room for it.
                   if (lpClass && lpcchClass && *lpcchClass)
                     lpClass[0] = u'\0';
                   if (lpcchClass)
                     *lpcchClass = 0;
                   if (lpftLastWriteTime)
                     *lpftLastWriteTime = FILETIME{0, 0};
                   return CopyName(it->second->name, lpName, lpcchName);
                 });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD*,
                      DWORD* lpType, BYTE* lpData, DWORD* lpcbData) {
  return WithKey(hKey, KEY_QUERY_VALUE, false,
                 [&](const OpenKey& open, RegistryKey& key, RegistryStore&) {
                   auto values = AllValues(open, key);
                   if (dwIndex >= values.size())
                     return static_cast<LSTATUS>(ERROR_NO_MORE_ITEMS);
                   const RegistryValue& value = values[dwIndex];
                   // The name goes first, so when the data buffer is too small, the name and its
                   // length have already been written.
                   if (LSTATUS status = CopyName(value.name, lpValueName, lpcchValueName)) {
                     return status;
                   }
                   return CopyValueOut(value.type, value.data, lpType, lpData, lpcbData);
                 });
}

namespace testing {

void SetRegistryRootWritable(HKEY root, bool writable) {
  // Any handle but the two predefined roots is ignored. The flag set here is what WithKey and
  // OpenOrCreate check before a change.
  auto which = PredefinedRoot(root);
  if (!which)
    return;
  RegistryStore& store = RegistryStore::Instance();
  std::lock_guard lock(store.mutex());
  store.SetWritable(*which, writable);
}

}  // namespace testing

}  // namespace win
