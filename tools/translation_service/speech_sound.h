// The loopback service's speech: the sound it answers to "/translate_tts?q=<text>&tl=<code>".
#pragma once

#include <string>
#include <string_view>

namespace translation_service {

inline constexpr std::string_view kSpeechContentType = "audio/wav";

struct SpeechRequest {
  std::string text;  // UTF-8
  std::string lang;
};

// Reads "q" and "tl" of the request's query (form-decoded).
SpeechRequest ParseSpeechQuery(std::string_view query);

inline constexpr int kSpeechSampleRate = 8000;
inline constexpr int kSpeechSamples = 2000;  // a quarter of a second
inline constexpr std::size_t kSpeechDataBytes = kSpeechSamples * 2;

// A WAV file (PCM, 16-bit, mono, 8 kHz, a quarter of a second) that stands for the spoken
// text: a tone whose pitch follows the text and language, faded in and out.
std::string SpeechSoundWav(const SpeechRequest& request);

}  // namespace translation_service
