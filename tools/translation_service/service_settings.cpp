/*
 * Builds the lists of settings that point the programs at a service, and writes them to the
 * settings store either for good or on loan. BorrowedSettings remembers what each key held before
 * its own write, and Restore puts that back unless the key has changed since. All reads and writes
 * go to one application and section.
 */
#include "tools/translation_service/service_settings.h"

#include "core/settings.h"
#include "framework/runtime_error.h"
#include "framework/settings_store.h"

namespace translation_service {

namespace {

constexpr std::u16string_view kApp = u"Lingvaro";
constexpr std::u16string_view kUpdateKey = u"UpdateKey";

bool IsWebAddress(std::u16string_view address) {
  for (std::u16string_view scheme : {u"http://", u"https://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme)
      return true;
  }
  return false;
}

}  // namespace

std::vector<Setting> LoopbackSettings(std::u16string_view base, std::u16string_view update_key) {
  std::vector<Setting> settings;
  for (std::u16string_view key :
       {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey}) {
    settings.push_back({std::u16string(key), std::u16string(base)});
  }
  settings.push_back({std::u16string(kUpdateKey), std::u16string(update_key)});
  return settings;
}

std::vector<Setting> TranslationServiceSettings(std::u16string_view address) {
  while (!address.empty() && address.back() == u'/')
    address.remove_suffix(1);
  if (!IsWebAddress(address))
    return {};
  std::vector<Setting> settings;
  for (std::u16string_view key : {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey})
    settings.push_back({std::u16string(key), std::u16string(address)});
  return settings;
}

// No text equals both defaults, so a key that gives both back is absent.
std::optional<std::u16string> StoredSetting(std::u16string_view key) {
  // A key that really holds "0" passes for absent here, but the second read then gives "0" instead
  // of "1" and returns it.
  std::u16string text = framework::GetSetting(kApp, core::kServicesSection, key, u"0");
  if (text != u"0")
    return text;
  text = framework::GetSetting(kApp, core::kServicesSection, key, u"1");
  if (text != u"1")
    return text;
  return std::nullopt;
}

void StoreSettings(const std::vector<Setting>& settings) {
  for (const Setting& setting : settings)
    framework::SaveSetting(kApp, core::kServicesSection, setting.key, setting.value);
}

BorrowedSettings::BorrowedSettings(const std::vector<Setting>& settings) {
  try {
    for (const Setting& setting : settings) {
      // The earlier text must be read before the write replaces it. The record is added only after
      // the write succeeds, so a refused key is not among those to put back.
      std::optional<std::u16string> earlier = StoredSetting(setting.key);
      framework::SaveSetting(kApp, core::kServicesSection, setting.key, setting.value);
      borrowed_.push_back({setting, std::move(earlier)});
    }
  } catch (const framework::RuntimeError&) {
    // The destructor does not run for an object whose constructor throws, so the settings already
    // stored are put back here.
    Restore();
    throw;
  }
}

BorrowedSettings::~BorrowedSettings() {
  Restore();
}

std::vector<std::u16string> BorrowedSettings::Restore() {
  std::vector<std::u16string> refused;
  for (const Borrowed& b : borrowed_) {
    // A key removed meanwhile also differs from the stored text, so it stays removed.
    if (StoredSetting(b.stored.key) != b.stored.value)
      continue;
    try {
      if (b.earlier)
        framework::SaveSetting(kApp, core::kServicesSection, b.stored.key, *b.earlier);
      else
        framework::DeleteSetting(kApp, core::kServicesSection, b.stored.key);
    } catch (const framework::RuntimeError&) {
      // Told below: the key still holds what was stored.
    }
    // The store's content decides, not the exception: a key counts as refused when it does not
    // read back as its earlier state.
    if (StoredSetting(b.stored.key) != b.earlier)
      refused.push_back(b.stored.key);
  }
  // Makes a second call, such as the destructor's after an explicit Restore, do nothing.
  borrowed_.clear();
  return refused;
}

}  // namespace translation_service
