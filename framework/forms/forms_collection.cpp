/*
 * Keeps the loaded forms in one list of shared references, which Add and Remove change in place
 * while All and UnloadAll work on copies; Remove also wakes the waiting message loops, so that
 * they test their conditions again.
 */
#include "framework/forms/forms_collection.h"

#include <algorithm>

#include "framework/forms/form.h"
#include "framework/forms/message_loop.h"
#include "platform/base/reset.h"

namespace framework {

namespace {

std::vector<std::shared_ptr<Form>>& Loaded() {
  static std::vector<std::shared_ptr<Form>> forms;
  static const bool hooked = [] {
    // The layer's reset destroys the windows; the forms are simply let go.
    win::detail::RegisterResetHook([] { std::vector<std::shared_ptr<Form>>().swap(Loaded()); });
    return true;
  }();
  (void)hooked;
  return forms;
}

}  // namespace

std::vector<std::shared_ptr<Form>> Forms::All() {
  return Loaded();
}

int Forms::Count() {
  return static_cast<int>(Loaded().size());
}

void Forms::UnloadAll() {
  // Unloading a form can take it out of the list, so the loop walks a copy, which also keeps each
  // form alive until the loop ends.
  const std::vector<std::shared_ptr<Form>> forms = Loaded();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    (*it)->UnloadForm();
}

void Forms::Add(std::shared_ptr<Form> form) {
  auto& forms = Loaded();
  // A null form is ignored, and so is one already listed.
  if (form && std::find(forms.begin(), forms.end(), form) == forms.end())
    forms.push_back(std::move(form));
}

void Forms::Remove(const Form& form) {
  auto& forms = Loaded();
  std::erase_if(forms, [&](const std::shared_ptr<Form>& f) { return f.get() == &form; });
  WakeWaitingLoops();
}

}  // namespace framework
