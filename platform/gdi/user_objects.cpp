/*
 * Keeps shared ownership of user objects in one process-wide table, built with its reset hook on
 * first use; the free functions only convert between HANDLE and the table's own handles.
 */
#include "platform/gdi/user_objects.h"

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"

namespace win::detail {

namespace {

HandleTable<UserObject>& Table() {
  // The table is never deleted, so handles still resolve while other statics are being destroyed.
  static HandleTable<UserObject>* table = [] {
    auto* t = new HandleTable<UserObject>(HandleTag::kUserObject);
    RegisterResetHook([t] {
      for (const auto& object : t->All())
        t->Remove(t->HandleOf(object.get()));
    });
    return t;
  }();
  return *table;
}

}  // namespace

HANDLE AddUserObject(std::shared_ptr<UserObject> object) {
  return ToHandle<HANDLE>(Table().Add(std::move(object)));
}

std::shared_ptr<UserObject> GetUserObjectBase(HANDLE handle) {
  return Table().Get(FromHandle(handle));
}

std::shared_ptr<UserObject> RemoveUserObject(HANDLE handle) {
  return Table().Remove(FromHandle(handle));
}

std::size_t UserObjectCount() {
  return Table().Count();
}

bool IconObject::HasAlpha() const {
  if (!color)
    return false;
  for (std::uint32_t p : color->pixels) {
    // The top byte is alpha: 0x01000000 counts, 0x00FFFFFF does not.
    if (p >> 24)
      return true;
  }
  return false;
}

}  // namespace win::detail
