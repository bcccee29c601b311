/*
 * Holds settings in a two-level map: SectionName joins the folded application and section into the
 * outer key, and the folded key name selects the value inside. Save creates whichever level is
 * missing, Get falls back to the default at either level, and Delete leaves no empty section
 * behind.
 */
#include "framework/in_memory_settings_store.h"

#include "framework/case_fold.h"

namespace framework {

std::u16string InMemorySettingsStore::SectionName(std::u16string_view app,
                                                  std::u16string_view section) {
  std::u16string name = FoldCase(app);
  // The null character keeps pairs apart: without it "ab" with "c" and "a" with "bc" would both
  // give "abc".
  name += u'\0';
  name += FoldCase(section);
  return name;
}

std::u16string InMemorySettingsStore::Get(std::u16string_view app, std::u16string_view section,
                                          std::u16string_view key,
                                          std::u16string_view defaultValue) const {
  const auto keys = sections_.find(SectionName(app, section));
  if (keys == sections_.end())
    return std::u16string(defaultValue);
  const auto value = keys->second.find(FoldCase(key));
  return value == keys->second.end() ? std::u16string(defaultValue) : value->second;
}

void InMemorySettingsStore::Save(std::u16string_view app, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view value) {
  sections_[SectionName(app, section)][FoldCase(key)] = std::u16string(value);
}

void InMemorySettingsStore::Delete(std::u16string_view app, std::u16string_view section,
                                   std::u16string_view key) {
  const auto keys = sections_.find(SectionName(app, section));
  if (keys == sections_.end())
    return;
  // An empty key deletes the whole section with its values.
  if (key.empty()) {
    sections_.erase(keys);
    return;
  }
  keys->second.erase(FoldCase(key));
  if (keys->second.empty())
    sections_.erase(keys);
}

}  // namespace framework
