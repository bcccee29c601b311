// A registry pointed at a fresh temporary configuration folder, with the event log recorded.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace win
