// Speech pages: small local HTML pages that embed the translation service's sound player with
// a text and its language, shown in the main window's two speakers (0 the translation, 1 the
// source).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/services.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/translator_host.h"

namespace core {

// Languages that get a speech page, in the order they are tested.
inline constexpr std::array<std::u16string_view, 42> SpeechLangCodes = {
    u"sq", u"en", u"ar", u"is", u"pl", u"af", u"da",    u"de", u"ru",   u"fr", u"fi",
    u"ht", u"ko", u"nl", u"ca", u"cs", u"hr", u"la",    u"lv", u"ro",   u"mk", u"no",
    u"pt", u"ja", u"sv", u"sr", u"sk", u"sw", u"tr",    u"cy", u"el",   u"es", u"hu",
    u"hy", u"it", u"hi", u"ta", u"id", u"vi", u"zh-CN", u"zh", u"zh-TW"};

inline constexpr int kSpeakerCount = 2;

bool IsSpeechLanguage(std::u16string_view code);

// "soun(0).tmp" for speaker 0, "soun(1).tmp" for speaker 1.
std::u16string SpeechPageFileName(int speaker);

// Writes "&", "<", ">", '"' and "'" as HTML entities.
std::u16string EscapeHtml(std::u16string_view text);

// The text as the page's flashvars carry it: every "&" written as "%26" (a bare one would end
// the sound's name early, and the language after it with it), then encoded with UrlEncodeUtf8
// and escaped with EscapeHtml. A source text comes escaped already, so its "%26" stay as they are.
std::u16string EncodeSpeechText(std::u16string_view text);

// The page as one line (without its line break) for a text encoded with EncodeSpeechText.
std::u16string BuildSpeechPage(std::u16string_view encoded_text, std::u16string_view lang_code,
                               const ServiceAddresses& addresses);

// Writes and shows the speech pages of the two speakers.
class SpeechPageWriter {
 public:
  SpeechPageWriter(SharedState& state, TranslatorHost& host, FileSystem& files,
                   SystemServices& system, const ServiceAddresses& addresses)
      : state_(state), host_(host), files_(files), system_(system), addresses_(addresses) {}

  // Writes the page of `speaker` for the text in the language and shows it; returns false and
  // hides the speaker when the language has no speech (removing the speaker's old page) or when
  // the page cannot be written.
  bool MakeSpeechPage(std::u16string_view text, std::u16string_view lang_code, int speaker);
  // The bytes of the page last written for `speaker` (what a copy of it holds).
  const std::string& PageBytes(int speaker) const {
    return page_bytes_[static_cast<std::size_t>(speaker)];
  }

 private:
  SharedState& state_;
  TranslatorHost& host_;
  FileSystem& files_;
  SystemServices& system_;
  const ServiceAddresses& addresses_;
  std::array<std::string, kSpeakerCount> page_bytes_;
};

}  // namespace core
