/*
 * Turns a speech query into a short WAV tone whose pitch depends on the text and language, so the
 * same request gives the same sound. ParseSpeechQuery fills the request and SpeechSoundWav writes
 * the header and then the samples.
 */
#include "tools/translation_service/speech_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/translation_service/translate_form.h"

namespace translation_service {

namespace {

void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

SpeechRequest ParseSpeechQuery(std::string_view query) {
  SpeechRequest request;
  // Other fields are ignored, and a missing one leaves its text empty.
  ForEachFormField(query, [&request](std::string_view name, std::string value) {
    if (name == "q")
      request.text = std::move(value);
    else if (name == "tl")
      request.lang = std::move(value);
  });
  return request;
}

std::string SpeechSoundWav(const SpeechRequest& request) {
  std::uint32_t seed = 0;
  // Unsigned arithmetic wraps on long texts without harm. With text and language both empty only
  // "|" (124) counts, giving 330 + 124 = 454 Hz; the range is 330 to 729.
  for (const char c : request.text + "|" + request.lang)
    seed = seed * 31 + static_cast<unsigned char>(c);
  const double frequency = 330.0 + static_cast<double>(seed % 400);
  constexpr std::uint32_t kDataBytes = kSpeechDataBytes;
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  AppendLittleEndian(wav, 36 + kDataBytes, 4);
  wav += "WAVEfmt ";
  AppendLittleEndian(wav, 16, 4);                     // format chunk size
  AppendLittleEndian(wav, 1, 2);                      // PCM
  AppendLittleEndian(wav, 1, 2);                      // mono
  AppendLittleEndian(wav, kSpeechSampleRate, 4);      // samples a second
  AppendLittleEndian(wav, kSpeechSampleRate * 2, 4);  // bytes a second
  AppendLittleEndian(wav, 2, 2);                      // bytes a sample
  AppendLittleEndian(wav, 16, 2);                     // bits a sample
  wav += "data";
  AppendLittleEndian(wav, kDataBytes, 4);
  for (int i = 0; i < kSpeechSamples; ++i) {
    // Rises and falls over 200 samples at the ends, which avoids clicks.
    const double fade = std::min({1.0, i / 200.0, (kSpeechSamples - i) / 200.0});
    const double value =
        0.4 * fade * std::sin(2 * std::numbers::pi * frequency * i / kSpeechSampleRate);
    // The 0.4 factor keeps the value within 16 bits; the signed cast comes first so that negative
    // samples keep their two's complement form.
    AppendLittleEndian(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)),
                       2);
  }
  return wav;
}

}  // namespace translation_service
