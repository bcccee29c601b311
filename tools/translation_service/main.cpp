// lingvaro-translation-service: a translation service and maker's server on 127.0.0.1 for
// trying the translator and the updater without the public service. It prints its address and
// the settings that point the programs at it, then serves until interrupted.
//
//   lingvaro-translation-service [--update-version X.Y.Z] [--update-file PROGRAM]
//                                [--key-file FILE] [--write-settings]
//   lingvaro-translation-service --store-address ADDRESS
//
// The update record offers PROGRAM (a small stand-in script when none is given) as the new
// translator, signed with the key kept in FILE (made on the first run; by default in the user's
// private temporary folder). The updater accepts it once its "UpdateKey" setting holds the
// public key printed here.
//
// --write-settings stores those settings while the service runs. When it stops (Ctrl+C, SIGTERM
// or SIGHUP) every key gets back what it held before, or is removed when it did not exist, so
// that no program keeps sending texts to a port that anyone on the machine may take next. One
// service at a time may do so: another that asks for it while the first runs refuses to start.
//
// --store-address stores ADDRESS (http or https) as the address of the translation service the
// translator uses from its next start, and ends; it serves nothing.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "framework/registry_settings_store.h"
#include "framework/runtime_error.h"
#include "framework/settings_store.h"
#include "framework/utf8.h"
#include "platform/system/temp_folder.h"
#include "tests/support/loopback_http_server.h"
#include "tools/translation_service/service_routes.h"
#include "tools/translation_service/service_settings.h"
#include "tools/translation_service/settings_writer_lock.h"
#include "tools/translation_service/update_signing.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int) {
  stop_requested = 1;
}

struct Options {
  std::string update_version = "0.0.0";
  std::string update_file;
  std::string key_file;
  bool write_settings = false;
  std::optional<std::string> store_address;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--update-version") == 0 && has_value) {
      options.update_version = argv[++i];
    } else if (std::strcmp(argv[i], "--update-file") == 0 && has_value) {
      options.update_file = argv[++i];
    } else if (std::strcmp(argv[i], "--key-file") == 0 && has_value) {
      options.key_file = argv[++i];
    } else if (std::strcmp(argv[i], "--write-settings") == 0) {
      options.write_settings = true;
    } else if (std::strcmp(argv[i], "--store-address") == 0 && has_value) {
      options.store_address = argv[++i];
    } else {
      return false;
    }
  }
  // Storing an address is all that run does.
  return !options.store_address || argc == 3;
}

// The user's private temporary folder (mode 0700) keeps the key between runs.
std::string DefaultKeyFile() {
  char16_t folder[4096];
  const win::DWORD length = win::GetTempPathW(4096, folder);
  if (length == 0 || length >= 4096)
    return "lingvaro-loopback-update.key";
  return framework::ToUtf8(std::u16string(folder, length)) + "loopback-update.key";
}

// Started by the updater, it reports that its start has finished, as the translator does once
// its window is up; else the updater would take its quick end for a failed start.
std::string StandInTranslator(const std::string& version) {
  return "#!/bin/sh\n"
         "# A stand-in translator offered by the loopback service.\n"
         "echo \"Lingvaro stand-in " +
         version +
         " started with: $*\"\n"
         "if [ -n \"$LINGVARO_START_REPORT\" ]; then printf started >&\"$LINGVARO_START_REPORT\"; "
         "fi\n";
}

std::optional<std::string> ReadProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PrintSettings(std::ostream& out, const std::vector<translation_service::Setting>& settings) {
  for (const translation_service::Setting& setting : settings)
    out << "  " << framework::ToUtf8(setting.key) << " = " << framework::ToUtf8(setting.value)
        << "\n";
}

int StoreAddress(const std::string& address) {
  const std::vector<translation_service::Setting> settings =
      translation_service::TranslationServiceSettings(framework::FromUtf8(address));
  if (settings.empty()) {
    std::cerr << "Not an http or https address: " << address << "\n";
    return 2;
  }
  try {
    translation_service::StoreSettings(settings);
  } catch (const framework::RuntimeError&) {
    std::cerr << "The settings store refused the change.\n";
    return 1;
  }
  std::cout << "Stored these settings, section \"Services\"; the translator uses them from its "
               "next start:\n";
  PrintSettings(std::cout, settings);
  return 0;
}

// Puts back what the settings held before the service stored its own; the exit code.
int PutBack(translation_service::BorrowedSettings& stored) {
  const std::vector<std::u16string> refused = stored.Restore();
  for (const std::u16string& key : refused) {
    std::cerr << "The settings store refused to put back " << framework::ToUtf8(key)
              << "; it still points at this service.\n";
  }
  if (!refused.empty())
    return 1;
  std::cout << "The settings hold again what they held before." << std::endl;
  return 0;
}

// Takes the lock that lets one service at a time store its settings; false, with the reason
// told, when it cannot.
bool TakeSettingsWriterLock(std::optional<translation_service::SettingsWriterLock>& lock) {
  using State = translation_service::SettingsWriterLock::State;
  const std::string path = translation_service::SettingsWriterLockPath();
  switch (lock.emplace(path).state()) {
    case State::kHeld:
      return true;
    case State::kHeldByOther:
      std::cerr << "Another service has stored its settings and runs: stop it first, or start "
                   "this one without --write-settings.\n";
      return false;
    case State::kUnavailable:
      std::cerr << "Cannot lock " << path << "; the settings are left as they are.\n";
      return false;
  }
  return false;
}

int Serve(const Options& options) {
  const std::string key_file = options.key_file.empty() ? DefaultKeyFile() : options.key_file;
  const std::optional<translation_service::SigningKey> key =
      translation_service::SigningKey::LoadOrCreate(key_file);
  if (!key) {
    std::cerr << "No signing key in " << key_file << " and none can be written there.\n";
    return 1;
  }
  const std::optional<std::string> program = options.update_file.empty()
                                                 ? StandInTranslator(options.update_version)
                                                 : ReadProgram(options.update_file);
  if (!program) {
    std::cerr << "Cannot read " << options.update_file << ".\n";
    return 1;
  }

  test_support::LoopbackHttpServer server;
  translation_service::InstallServiceRoutes(
      server, options.update_version,
      translation_service::OfferedTranslator{*program, key->Sign(*program)});
  // Handlers before the settings are stored: a stop at any moment after puts them back.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGHUP, RequestStop);

  const std::string base = server.BaseUrl();
  const std::vector<translation_service::Setting> settings = translation_service::LoopbackSettings(
      framework::FromUtf8(base), framework::FromUtf8(key->PublicKeyText()));
  // Declared before the stored settings: the lock goes only once they are put back.
  std::optional<translation_service::SettingsWriterLock> lock;
  std::optional<translation_service::BorrowedSettings> stored;
  if (options.write_settings) {
    if (!TakeSettingsWriterLock(lock))
      return 1;
    try {
      stored.emplace(settings);
    } catch (const framework::RuntimeError&) {
      std::cerr << "The settings store refused the service's settings.\n";
      return 1;
    }
  }
  std::cout << "Translation service at " << base << "\n"
            << "Update offered: version " << options.update_version << ", " << program->size()
            << " bytes at " << base << translation_service::kDownloadPath
            << ", signed with the key in " << key_file << "\n"
            << (stored ? "Stored these settings, section \"Services\", until the service stops:\n"
                       : "Point the programs at it with the settings, section \"Services\":\n");
  PrintSettings(std::cout, settings);
  std::cout << "Stop with Ctrl+C." << std::endl;

  while (!stop_requested)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  std::cout << "Served " << server.RequestCount() << " requests." << std::endl;
  return stored ? PutBack(*stored) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: " << argv[0]
              << " [--update-version X.Y.Z] [--update-file PROGRAM] [--key-file FILE]"
                 " [--write-settings]\n"
                 "       "
              << argv[0] << " --store-address ADDRESS\n";
    return 2;
  }
  framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
  if (options.store_address)
    return StoreAddress(*options.store_address);
  return Serve(options);
}
