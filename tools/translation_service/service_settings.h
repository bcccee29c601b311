// The settings that point the translator and the updater at a service: the addresses in section
// "Services" of the translator's settings, and the key updates are signed with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace translation_service {

struct Setting {
  std::u16string key;  // in section "Services"
  std::u16string value;
};

// The settings that make the programs use the loopback service at `base` ("http://127.0.0.1:
// <port>") for translations, speech, update records and the update key `update_key`.
std::vector<Setting> LoopbackSettings(std::u16string_view base, std::u16string_view update_key);
// The settings that make the translator use the translation service at `address` (an http or
// https address; a final "/" is left out): its translation page, speech player and player
// download. Empty when `address` is no http or https address.
std::vector<Setting> TranslationServiceSettings(std::u16string_view address);

// The text a key holds now, or nothing when the key is absent.
std::optional<std::u16string> StoredSetting(std::u16string_view key);
// Stores the settings for good. Raises a run-time error (75) when the store refuses the write.
void StoreSettings(const std::vector<Setting>& settings);

// Settings stored for as long as the object lives: when it ends (or Restore runs), each key gets
// back what it held before, its earlier text or no key at all. A key that no longer holds what
// was stored (someone changed it meanwhile) keeps its newer text.
class BorrowedSettings {
 public:
  // Stores the settings in turn; raises a run-time error (75) when the store refuses one, after
  // putting back those it had stored.
  explicit BorrowedSettings(const std::vector<Setting>& settings);
  ~BorrowedSettings();
  BorrowedSettings(const BorrowedSettings&) = delete;
  BorrowedSettings& operator=(const BorrowedSettings&) = delete;

  // Puts the earlier texts back once. Returns the keys that could not be put back (the store
  // refused the write); they keep what was stored.
  std::vector<std::u16string> Restore();

 private:
  struct Borrowed {
    Setting stored;
    std::optional<std::u16string> earlier;
  };
  std::vector<Borrowed> borrowed_;
};

}  // namespace translation_service
