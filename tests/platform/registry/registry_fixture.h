// A registry pointed at a fresh temporary configuration folder, with the event log recorded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_testing.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "tests/support/scoped_temp_dir.h"

namespace win {

// A Windows error number as the registry functions return it.
inline LSTATUS E(DWORD error) {
  return static_cast<LSTATUS>(error);
}

// The bytes of a text as a REG_SZ value holds them: UTF-16 with the NUL.
inline std::string Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
}

// The bytes a file holds; empty when it cannot be read.
inline std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How often standard error's text `said` names `folder` (followed by a blank, as the layer's
// warnings name a folder).
inline std::size_t TimesNamed(const std::string& said, const std::string& folder) {
  std::size_t times = 0;
  for (std::size_t at = said.find(folder + " "); at != std::string::npos;
       at = said.find(folder + " ", at + 1)) {
    ++times;
  }
  return times;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { detail::RunResetHooks(); }

  // Forgets everything held in memory, as a new run of the program would.
  void Restart() {
    detail::RunResetHooks();
    Start();
  }

  std::string StoreFile() const { return dir_.File("lingvaro/user.registry"); }

  HKEY Create(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyW(root, path, &key), E(ERROR_SUCCESS));
    return key;
  }

  test_support::ScopedTempDir dir_;

 private:
  void Start() {
    testing::SetConfigHome(dir_.path().string());
    testing::RecordEventLog(true);
  }
};

// A store holding the number N under Software\\Lingvaro.
class StoreFileTest : public RegistryTest {
 protected:
  LSTATUS SetN(DWORD value) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Lingvaro");
    const LSTATUS status =
        RegSetValueExW(key, u"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
    return status;
  }
  void WriteN(DWORD value) { EXPECT_EQ(SetN(value), E(ERROR_SUCCESS)); }
  std::optional<DWORD> ReadN() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Lingvaro", 0, KEY_READ, &key) !=
        E(ERROR_SUCCESS)) {
      return std::nullopt;
    }
    DWORD value = 0, size = 4;
    const LSTATUS status =
        RegQueryValueExW(key, u"N", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == E(ERROR_SUCCESS) ? std::optional<DWORD>(value) : std::nullopt;
  }
};

}  // namespace win
