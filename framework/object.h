// Base of the framework's objects: a class name (TypeName) and the rule that an object stays
// alive while it raises an event. Objects are owned by std::shared_ptr. A handler may drop the
// last outside reference to the object that raised the event (unload a form, remove a control),
// so the raising member holds a shared reference to its own object for as long as its frame
// runs:
//
//   void Button::OnMouseUp() {
//     const auto alive = KeepAlive();  // this object outlives the handlers below
//     RaiseEvent(Click);
//     state_ = kIdle;                  // safe: destroyed at the latest when `alive` goes
//   }
//
// RaiseEvent alone holds the reference for the raise itself, which is enough when nothing
// follows it. An object not owned by a shared_ptr (on the stack, in tests) raises the same way
// but its lifetime is the owner's business.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/event.h"

namespace framework {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The class name, as TypeName reports it ("ImageList", "Collection").
  virtual std::u16string TypeName() const = 0;

 protected:
  // A shared reference that keeps this object alive until it is dropped; empty when the object
  // is not owned by a shared_ptr.
  std::shared_ptr<const Object> KeepAlive() const { return weak_from_this().lock(); }

  // Raises one of this object's events, holding the object alive until every handler returned.
  template <class... Params, class... Values>
  void RaiseEvent(const Event<Params...>& event, Values&&... values) const {
    const auto alive = KeepAlive();
    event.Raise(std::forward<Values>(values)...);
  }
};

}  // namespace framework
