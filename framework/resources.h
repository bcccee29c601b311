// Resources linked into the program: custom resources (bytes) found by name and type, and string
// tables (identifier -> text). The build turns the files listed in a manifest into a generated
// source (tools/resource_packer) whose static ResourceRegistration adds them here at start-up;
// names and types are matched without regard to letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct ResourceData {
  const char16_t* name;
  const char16_t* type;
  const std::uint8_t* bytes;
  std::size_t size;
};

struct StringData {
  std::uint32_t id;
  const char16_t* text;
  std::size_t length;
};

struct ResourceModule {
  std::span<const ResourceData> resources;
  std::span<const StringData> strings;
};

// Adds a module's resources for its own lifetime (a static object of the generated source). The
// module's data must outlive the registration.
class ResourceRegistration {
 public:
  explicit ResourceRegistration(const ResourceModule& module);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  const ResourceModule* module_;
};

// The bytes of a custom resource, or none.
std::optional<std::span<const std::uint8_t>> FindResource(std::u16string_view name,
                                                          std::u16string_view type);

// The bytes of a custom resource; "Resource not found" (326) when there is none.
std::vector<std::uint8_t> LoadResData(std::u16string_view name, std::u16string_view type);

// The text of a string-table entry; "Resource not found" (326) when the table lacks it.
std::u16string LoadResString(std::uint32_t id);

}  // namespace framework
