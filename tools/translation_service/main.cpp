// lingvaro-translation-service: a translation service and maker's server on 127.0.0.1 for
// trying the translator without the public service. It prints its address and the settings
// that point the translator at it, then serves until interrupted.
//
//   lingvaro-translation-service [--update-version X.Y.Z]

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/loopback_http_server.h"
#include "tools/translation_service/service_routes.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int) {
  stop_requested = 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string update_version = "0.0.0";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--update-version") == 0 && i + 1 < argc) {
      update_version = argv[++i];
    } else {
      std::cerr << "usage: " << argv[0] << " [--update-version X.Y.Z]\n";
      return 2;
    }
  }

  test_support::LoopbackHttpServer server;
  translation_service::InstallServiceRoutes(server, update_version);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  const std::string base = server.BaseUrl();
  std::cout << "Translation service at " << base << "\n"
            << "Point the translator at it with the settings, section \"Services\":\n"
            << "  TranslateWebHost = " << base << "\n"
            << "  TranslateStaticHost = " << base << "\n"
            << "  PlayerDownloadHost = " << base << "\n"
            << "  MakerServer = " << base << "\n"
            << "Stop with Ctrl+C." << std::endl;

  while (!stop_requested)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  std::cout << "Served " << server.RequestCount() << " requests." << std::endl;
  return 0;
}
