/*
 * Keeps a list of the registered modules and searches it in order of registration, so the first
 * match wins when two modules hold the same resource. The list stores pointers only. One mutex
 * guards it during registration, removal and lookup, while the resource data itself is read
 * without copying until a Load function builds its result.
 */
#include "framework/resources.h"

#include <algorithm>
#include <mutex>

#include "framework/case_fold.h"
#include "framework/runtime_error.h"

namespace framework {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<const ResourceModule*> modules;
};

// Built on first use, so a static registration in another source file can run before this file's
// own statics would be ready. As the list is complete before that registration's constructor ends,
// it is also destroyed after it.
Registry& Modules() {
  static Registry registry;
  return registry;
}

[[noreturn]] void RaiseNotFound(std::u16string_view identifier) {
  std::u16string description = u"Resource with identifier '";
  description += identifier;
  description += u"' not found";
  // The source stays empty, and the text naming the identifier takes the place of the standard
  // description.
  Raise(kErrResourceNotFound, {}, std::move(description));
}

std::u16string DecimalText(std::uint32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

ResourceRegistration::ResourceRegistration(const ResourceModule& module) : module_(&module) {
  Registry& registry = Modules();
  std::lock_guard lock(registry.mutex);
  registry.modules.push_back(module_);
}

ResourceRegistration::~ResourceRegistration() {
  Registry& registry = Modules();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.modules, module_);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::u16string_view name,
                                                          std::u16string_view type) {
  Registry& registry = Modules();
  std::lock_guard lock(registry.mutex);
  for (const ResourceModule* module : registry.modules) {
    for (const ResourceData& resource : module->resources) {
      if (EqualsNoCase(resource.name, name) && EqualsNoCase(resource.type, type)) {
        // The span points into the module's data and is used after the lock is released, so it is
        // valid only as long as that data.
        return std::span<const std::uint8_t>(resource.bytes, resource.size);
      }
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> LoadResData(std::u16string_view name, std::u16string_view type) {
  const auto bytes = FindResource(name, type);
  if (!bytes)
    RaiseNotFound(name);
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::u16string LoadResString(std::uint32_t id) {
  {
    // The inner block releases the lock before the not-found error is built and thrown.
    Registry& registry = Modules();
    std::lock_guard lock(registry.mutex);
    for (const ResourceModule* module : registry.modules) {
      for (const StringData& entry : module->strings) {
        if (entry.id == id)
          return std::u16string(entry.text, entry.length);
      }
    }
  }
  RaiseNotFound(DecimalText(id));
}

}  // namespace framework
