// lingvaro-translation-service: a translation service and maker's server on 127.0.0.1 for
// trying the translator and the updater without the public service. It prints its address and
// the settings that point the programs at it (or stores them), then serves until interrupted.
//
//   lingvaro-translation-service [--update-version X.Y.Z] [--update-file PROGRAM]
//                                [--key-file FILE] [--write-settings]
//
// The update record offers PROGRAM (a small stand-in script when none is given) as the new
// translator, signed with the key kept in FILE (made on the first run; by default in the user's
// private temporary folder). The updater accepts it once its "UpdateKey" setting holds the
// public key printed here.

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
#include "framework/settings_store.h"
#include "framework/utf8.h"
#include "platform/system/temp_folder.h"
#include "tests/support/loopback_http_server.h"
#include "tools/translation_service/service_routes.h"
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
    } else {
      return false;
    }
  }
  return true;
}

// The user's private temporary folder (mode 0700) keeps the key between runs.
std::string DefaultKeyFile() {
  char16_t folder[4096];
  const win::DWORD length = win::GetTempPathW(4096, folder);
  if (length == 0 || length >= 4096)
    return "lingvaro-loopback-update.key";
  return framework::ToUtf8(std::u16string(folder, length)) + "loopback-update.key";
}

std::string StandInTranslator(const std::string& version) {
  return "#!/bin/sh\n"
         "# A stand-in translator offered by the loopback service.\n"
         "echo \"Lingvaro stand-in " +
         version + " started with: $*\"\n";
}

std::optional<std::string> ReadProgram(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSettings(const std::string& base, const std::string& update_key) {
  framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
  const std::u16string address = framework::FromUtf8(base);
  for (const char16_t* key :
       {u"TranslateWebHost", u"TranslateStaticHost", u"PlayerDownloadHost", u"MakerServer"}) {
    framework::SaveSetting(u"Lingvaro", u"Services", key, address);
  }
  framework::SaveSetting(u"Lingvaro", u"Services", u"UpdateKey", framework::FromUtf8(update_key));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: " << argv[0]
              << " [--update-version X.Y.Z] [--update-file PROGRAM] [--key-file FILE]"
                 " [--write-settings]\n";
    return 2;
  }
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
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  const std::string base = server.BaseUrl();
  const std::string update_key = key->PublicKeyText();
  if (options.write_settings)
    WriteSettings(base, update_key);
  std::cout << "Translation service at " << base << "\n"
            << "Update offered: version " << options.update_version << ", " << program->size()
            << " bytes at " << base << translation_service::kDownloadPath
            << ", signed with the key in " << key_file << "\n"
            << (options.write_settings ? "Stored these settings, section \"Services\":\n"
                                       : "Point the programs at it with the settings, section "
                                         "\"Services\":\n")
            << "  TranslateWebHost = " << base << "\n"
            << "  TranslateStaticHost = " << base << "\n"
            << "  PlayerDownloadHost = " << base << "\n"
            << "  MakerServer = " << base << "\n"
            << "  UpdateKey = " << update_key << "\n"
            << "Stop with Ctrl+C." << std::endl;

  while (!stop_requested)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  std::cout << "Served " << server.RequestCount() << " requests." << std::endl;
  return 0;
}
