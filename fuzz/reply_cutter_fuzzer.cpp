// The translation service's reply, cut into translation, romanisation and dictionary.
#include "core/reply_cutter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string reply = fuzz::TextOf(data, size);
  const core::CutReplyTexts texts = core::CutReply(reply);
  fuzz::Check(texts.translation == core::CutTranslation(reply), "the cut is repeatable");
  core::DecodeTranslation(reply);
  core::DecodeRomanisation(reply);
  return 0;
}
