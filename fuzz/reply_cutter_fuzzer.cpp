// The translation service's reply, cut into translation, romanisation and dictionary, and the
// translation as the speech page hands it to the sound player.
#include "core/reply_cutter.h"
#include "core/speech_page.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string reply = fuzz::TextOf(data, size);
  const core::CutReplyTexts texts = core::CutReply(reply);
  fuzz::Check(texts.translation == core::CutTranslation(reply), "the cut is repeatable");
  core::DecodeTranslation(reply);
  core::DecodeRomanisation(reply);
  // The page's flashvars are read as "&"-separated variables after the attribute's entities are
  // decoded: an "&amp;" from the text would end the sound's name before its language.
  fuzz::Check(core::EncodeSpeechText(texts.translation).find(u"&amp;") == std::u16string::npos,
              "the spoken text never splits the player's variables");
  return 0;
}
