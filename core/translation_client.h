// The translation request: the source pane's text goes to the translation service in one
// synchronous POST; the reply is cut into the translation, romanisation and dictionary panes;
// speech pages are written for short texts; and, with caching on, the result is kept in the
// next history slot.
#pragma once

#include <string>

#include "core/services.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/speech_page.h"
#include "core/text_panes.h"
#include "core/translator_host.h"

namespace core {

// The window waits through a translation: at most 20 s, for a reply of at most 1 MiB. That is the
// service's page for the longest source a pane takes (32,767 characters of up to three UTF-8
// bytes each), echoed, translated and romanised, several times over; a larger reply fails as an
// unreachable service does.
inline constexpr HttpLimits kTranslationLimits{std::chrono::seconds(20), 1u << 20};

// The services a translation runs on.
struct TranslationServices {
  PaneTexts& panes;
  HttpClient& http;
  FileSystem& files;
  SystemServices& system;
};

class TranslationClient {
 public:
  TranslationClient(SharedState& state, TranslatorHost& host, const TranslationServices& services,
                    ServiceAddresses addresses);
  TranslationClient(const TranslationClient&) = delete;
  TranslationClient& operator=(const TranslationClient&) = delete;

  // Translates the source pane. `blFromFile` is always false. Never fails towards the caller: a
  // failing step is skipped and the next one runs, so a failed exchange leaves empty results.
  void fanYi(bool blFromFile);

  const ServiceAddresses& addresses() const { return addresses_; }

 private:
  void ClearResultPanes();
  std::u16string Exchange(const std::u16string& body);
  void WriteResults(const std::u16string& reply, std::u16string& translation);
  bool SpeakOrHide(const std::u16string& text, const std::u16string& lang, int speaker);
  void WriteHistorySlot();
  bool KeepSpeechCopy(int slot, int side, bool page_exists);

  SharedState& state_;
  TranslatorHost& host_;
  TranslationServices services_;
  ServiceAddresses addresses_;
  SpeechPageWriter speech_;
};

}  // namespace core
