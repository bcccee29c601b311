#include "platform/system/kernel_objects.h"

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/system/last_error.h"

namespace win {

namespace detail {

namespace {

HandleTable<KernelObject>& Table() {
  static HandleTable<KernelObject>* table = [] {
    auto* created = new HandleTable<KernelObject>(HandleTag::kKernelObject);
    RegisterResetHook([created] {
      for (const auto& object : created->All()) {
        object->Close();
        created->Remove(created->HandleOf(object.get()));
      }
    });
    return created;
  }();
  return *table;
}

}  // namespace

DWORD KernelObject::Wait(DWORD) {
  return WAIT_FAILED;
}

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object) {
  return ToHandle<HANDLE>(Table().Add(std::move(object)));
}

std::shared_ptr<KernelObject> GetKernelObject(HANDLE handle) {
  return Table().Get(FromHandle(handle));
}

std::size_t KernelObjectCount() {
  return Table().Count();
}

}  // namespace detail

BOOL CloseHandle(HANDLE hObject) {
  auto object = detail::Table().Remove(detail::FromHandle(hObject));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object->Close();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto object = detail::GetKernelObject(hHandle);
  DWORD result = object ? object->Wait(dwMilliseconds) : WAIT_FAILED;
  if (result == WAIT_FAILED)
    SetLastError(ERROR_INVALID_HANDLE);
  return result;
}

}  // namespace win
