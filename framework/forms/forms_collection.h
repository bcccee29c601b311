// The Forms collection: every loaded form, in the order they were loaded. The collection holds
// a reference to each, so a form lives while it is loaded even if the program dropped its own.
#pragma once

#include <memory>
#include <vector>

namespace framework {

class Form;

class Forms {
 public:
  static std::vector<std::shared_ptr<Form>> All();
  static int Count();
  // Unloads every loaded form (mode kUnloadCode), latest first; forms that cancel stay.
  static void UnloadAll();

  // Used by Form when it is loaded and unloaded.
  static void Add(std::shared_ptr<Form> form);
  static void Remove(const Form& form);
};

}  // namespace framework
