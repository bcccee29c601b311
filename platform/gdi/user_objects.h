// The table of icons, cursors, image lists and theme handles.
#pragma once

#include <memory>

#include "platform/base/surface.h"
#include "platform/base/win_types.h"

namespace win::detail {

struct UserObject {
  virtual ~UserObject() = default;
};

HANDLE AddUserObject(std::shared_ptr<UserObject> object);
std::shared_ptr<UserObject> GetUserObjectBase(HANDLE handle);
std::shared_ptr<UserObject> RemoveUserObject(HANDLE handle);
std::size_t UserObjectCount();

// The object behind a handle when it is of type T, else null.
template <typename T>
std::shared_ptr<T> GetUserObject(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(GetUserObjectBase(handle));
}

// An icon or cursor. The mask is white where the icon is transparent; a monochrome icon has no
// colour image and a mask of twice the height (the AND mask above the XOR mask).
struct IconObject : UserObject {
  bool is_icon = true;
  POINT hotspot{};
  int width = 0;
  int height = 0;
  std::shared_ptr<Surface> color;
  std::shared_ptr<Surface> mask;
  int standard_id = 0;  // a shared standard cursor (IDC_*): destroying it does nothing

  bool HasAlpha() const;
};

}  // namespace win::detail
