// The loopback service's settings writers, run as the program they are: --write-settings puts
// back what the settings held when the service stops, and --store-address stores an address of
// the user's choice for good.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "framework/registry_settings_store.h"
#include "framework/settings_store.h"
#include "framework/utf8.h"
#include "platform/registry/registry_testing.h"
#include "platform/testing/layer_test.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/service_settings.h"

extern char** environ;

namespace translation_service {
namespace {

using framework::FromUtf8;

// A guard against a service that never answers, not a pace: reads return as soon as the
// service writes.
constexpr int kReadTimeoutMs = 60000;

// The service program run with `config_home` as its XDG configuration folder, its standard
// output read line by line.
class ServiceProcess {
 public:
  ServiceProcess(const std::string& config_home, const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
      return;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
      if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0)
        environment.emplace_back(*entry);
    }
    environment.push_back("XDG_CONFIG_HOME=" + config_home);
    std::vector<std::string> words{LINGVARO_TRANSLATION_SERVICE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    const bool started = posix_spawn(&pid_, words[0].c_str(), &actions, nullptr,
                                     Pointers(words).data(), Pointers(environment).data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
    if (!started)
      pid_ = -1;
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;
  ~ServiceProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
      close(output_);
  }

  // Reads the output up to the line that starts with `start`; that line without it, or nothing
  // when the output ends first.
  std::optional<std::string> LineStartingWith(const std::string& start) {
    for (;;) {
      for (std::size_t end; (end = read_.find('\n')) != std::string::npos;) {
        std::string line = read_.substr(0, end);
        read_.erase(0, end + 1);
        if (line.rfind(start, 0) == 0)
          return line.substr(start.size());
      }
      pollfd ready{output_, POLLIN, 0};
      char buffer[4096];
      if (poll(&ready, 1, kReadTimeoutMs) <= 0)
        return std::nullopt;
      const ssize_t got = read(output_, buffer, sizeof(buffer));
      if (got <= 0)
        return std::nullopt;
      read_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // Sends `signal` (none: does not) and waits for the end; the exit code, or -1 when it did not
  // exit by itself.
  int Stop(std::optional<int> signal = std::nullopt) {
    if (signal)
      kill(pid_, *signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
      pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string read_;
};

class ServiceSettingsTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    win::testing::SetConfigHome(config_.path().string());
    framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
    // What the user had: an address of their own, a key, and settings of the translator's own.
    framework::SaveSetting(u"Lingvaro", core::kServicesSection, core::kWebHostKey,
                           u"https://mine.example");
    framework::SaveSetting(u"Lingvaro", core::kServicesSection, u"UpdateKey", u"my key");
    framework::SaveSetting(u"Lingvaro", core::kSetupSection, core::kLanguageKey, u"6");
    before_ = Snapshot();
  }

  // Every key the service may touch, and one it never does.
  struct Settings {
    std::optional<std::u16string> web_host, static_host, player_host, maker_server, update_key,
        language;
    bool operator==(const Settings&) const = default;
  };
  static Settings Snapshot() {
    return {StoredSetting(core::kWebHostKey),
            StoredSetting(core::kStaticHostKey),
            StoredSetting(core::kPlayerHostKey),
            StoredSetting(core::kMakerServerKey),
            StoredSetting(u"UpdateKey"),
            framework::GetSetting(u"Lingvaro", core::kSetupSection, core::kLanguageKey)};
  }

  ServiceProcess Run(const std::vector<std::string>& arguments) {
    return ServiceProcess(config_.path().string(), arguments);
  }
  // The service with --write-settings, once it has stored them; its address.
  std::optional<std::u16string> StartWritingSettings(ServiceProcess& service) {
    std::optional<std::string> base = service.LineStartingWith("Translation service at ");
    if (!base || !service.LineStartingWith("Stop with Ctrl+C."))
      return std::nullopt;
    return FromUtf8(*base);
  }
  std::vector<std::string> WriteSettingsArguments() const {
    return {"--write-settings", "--key-file", config_.File("update.key")};
  }

  test_support::ScopedTempDir config_;
  Settings before_;
};

class StopBySignalTest : public ServiceSettingsTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopBySignalTest, PutsBackWhatTheSettingsHeld) {
  ServiceProcess service = Run(WriteSettingsArguments());
  const std::optional<std::u16string> base = StartWritingSettings(service);
  ASSERT_TRUE(base);
  ASSERT_EQ(base->rfind(u"http://127.0.0.1:", 0), 0u) << framework::ToUtf8(*base);
  const Settings running = Snapshot();
  EXPECT_EQ(running.web_host, base);
  EXPECT_EQ(running.static_host, base);
  EXPECT_EQ(running.player_host, base);
  EXPECT_EQ(running.maker_server, base);
  EXPECT_NE(running.update_key, before_.update_key);
  EXPECT_EQ(running.language, before_.language);

  EXPECT_EQ(service.Stop(GetParam()), 0);
  EXPECT_EQ(Snapshot(), before_) << "keys that were absent are absent again";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopBySignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(ServiceSettingsTest, AKeyChangedWhileTheServiceRunsKeepsTheChange) {
  ServiceProcess service = Run(WriteSettingsArguments());
  ASSERT_TRUE(StartWritingSettings(service));
  framework::SaveSetting(u"Lingvaro", core::kServicesSection, core::kMakerServerKey,
                         u"https://updates.example");
  EXPECT_EQ(service.Stop(SIGTERM), 0);
  Settings expected = before_;
  expected.maker_server = u"https://updates.example";
  EXPECT_EQ(Snapshot(), expected);
}

// A second service would take the first one's address for what the user had and put it back at
// the end, leaving the settings on a port that nobody serves.
TEST_F(ServiceSettingsTest, OneServiceAtATimeStoresItsSettings) {
  ServiceProcess first = Run(WriteSettingsArguments());
  const std::optional<std::u16string> first_base = StartWritingSettings(first);
  ASSERT_TRUE(first_base);
  ServiceProcess second = Run(WriteSettingsArguments());
  const bool second_serves = second.LineStartingWith("Stop with Ctrl+C.").has_value();
  EXPECT_FALSE(second_serves);
  EXPECT_EQ(second.Stop(second_serves ? std::optional<int>(SIGTERM) : std::nullopt), 1);
  EXPECT_EQ(StoredSetting(core::kWebHostKey), first_base);

  EXPECT_EQ(first.Stop(SIGTERM), 0);
  EXPECT_EQ(Snapshot(), before_);

  ServiceProcess third = Run(WriteSettingsArguments());
  ASSERT_TRUE(StartWritingSettings(third)) << "the lock went with the first service";
  EXPECT_EQ(third.Stop(SIGINT), 0);
  EXPECT_EQ(Snapshot(), before_);
}

TEST_F(ServiceSettingsTest, WithoutWriteSettingsNothingIsStored) {
  ServiceProcess service = Run({"--key-file", config_.File("update.key")});
  ASSERT_TRUE(service.LineStartingWith("Stop with Ctrl+C."));
  EXPECT_EQ(Snapshot(), before_);
  EXPECT_EQ(service.Stop(SIGINT), 0);
}

// --store-address stores the translation service's three addresses for good and serves nothing;
// the maker's server, the update key and the translator's own settings stay.
TEST_F(ServiceSettingsTest, StoreAddressStoresAnHttpAddressForGood) {
  struct Case {
    const char* address;
    int exit_code;
    std::optional<std::u16string> stored;  // none: nothing changes
  };
  const Case cases[] = {
      {"https://translate.example/", 0, u"https://translate.example"},
      {"http://192.0.2.7:8080", 0, u"http://192.0.2.7:8080"},
      {"translate.example", 2, std::nullopt},
      {"ftp://translate.example", 2, std::nullopt},
      {"https://", 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const Settings earlier = Snapshot();
    ServiceProcess service = Run({"--store-address", c.address});
    EXPECT_EQ(service.Stop(), c.exit_code);
    Settings expected = earlier;
    if (c.stored)
      expected.web_host = expected.static_host = expected.player_host = c.stored;
    EXPECT_EQ(Snapshot(), expected);
  }
}

TEST_F(ServiceSettingsTest, StoreAddressGoesAlone) {
  ServiceProcess service =
      Run({"--store-address", "https://translate.example", "--write-settings"});
  EXPECT_EQ(service.Stop(), 2);
  EXPECT_EQ(Snapshot(), before_);
}

}  // namespace
}  // namespace translation_service
