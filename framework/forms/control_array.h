// Control arrays: controls of one name told apart by Index. Element 0 (or the elements made
// with the array) exist from the start; Load adds an element at run time, a copy of the lowest
// element's design settings, hidden until the program shows it. Handlers connected through
// Connect are called with the element's Index first, for every element, present and future.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/event.h"
#include "framework/forms/form.h"
#include "framework/runtime_error.h"

namespace framework {

template <class T>
class ControlArray {
 public:
  // Makes the array with its first element (Index 0).
  ControlArray(Form& form, std::u16string name) : form_(form), name_(std::move(name)) {
    form_.RealizeControl(Add(0));
  }

  // The element; a missing one raises "Control array element doesn't exist" (340).
  T& operator()(int index) const {
    const auto it = elements_.find(index);
    if (it == elements_.end())
      Raise(kErrControlArrayElementMissing, name_, ElementText(index) + u" doesn't exist");
    return *it->second;
  }
  bool Exists(int index) const { return elements_.count(index) != 0; }
  int LBound() const { return elements_.begin()->first; }
  int UBound() const { return elements_.rbegin()->first; }
  int Count() const { return static_cast<int>(elements_.size()); }

  // Adds element `index`: "Object already loaded" (360) when it exists, Invalid procedure call
  // for a negative index.
  T& Load(int index) {
    if (index < 0)
      Raise(kErrInvalidProcedureCall, name_);
    if (Exists(index))
      Raise(kErrObjectAlreadyLoaded, name_, u"Object already loaded");
    T& model = *elements_.begin()->second;
    T& element = Add(index);
    element.CopyDesignFrom(model);
    element.SetVisible(false);
    form_.RealizeControl(element);
    return element;
  }

  // Removes an element added by Load. Elements made with the array cannot be unloaded (365).
  void Unload(int index) {
    T& element = (*this)(index);
    if (index == 0)
      Raise(kErrUnloadNotAllowed, name_, u"Unable to unload within this context");
    elements_.erase(index);
    form_.RemoveControl(element);
  }

  // Connects `handler` to `event` of every element, present and future; the handler receives
  // the element's Index, then the event's arguments.
  template <class... Args>
  void Connect(Event<Args...> T::*event, std::function<void(int, Args...)> handler) {
    connectors_.push_back([event, handler](T& element) {
      const int index = element.Index();
      (element.*event).Connect([index, handler](Args... args) {
        handler(index, std::forward<Args>(args)...);
      });
    });
    for (auto& [index, element] : elements_)
      connectors_.back()(*element);
  }

 private:
  static constexpr std::int32_t kErrControlArrayElementMissing = 340;
  static constexpr std::int32_t kErrObjectAlreadyLoaded = 360;
  static constexpr std::int32_t kErrUnloadNotAllowed = 365;

  std::u16string ElementText(int index) const {
    const std::string number = std::to_string(index);
    return u"Control array element '" + std::u16string(number.begin(), number.end()) + u"'";
  }

  T& Add(int index) {
    T& element = form_.CreateControl<T>(name_);
    element.SetIndex(index);
    elements_[index] = &element;
    for (auto& connect : connectors_)
      connect(element);
    return element;
  }

  Form& form_;
  std::u16string name_;
  std::map<int, T*> elements_;
  std::vector<std::function<void(T&)>> connectors_;
};

}  // namespace framework
