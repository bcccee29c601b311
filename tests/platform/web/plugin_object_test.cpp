// Which plug-in objects are speakers, and the address of the sound a speaker plays.
#include "platform/web/plugin_object.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace win::detail::web {
namespace {

constexpr char kMovie[] = "http://static.test/translate/sound_player2.swf";
constexpr char kBase[] = "http://127.0.0.1:5000";

// Builds the variables as a speech page passes them. The question mark, equals signs and ampersand
// of the sound's own query are percent-encoded, so that the one plain ampersand separates the two
// variables. The text goes in as given, which lets a row pass raw spaces and marks.
std::string FlashVars(const std::string& encoded_text, const std::string& lang) {
  return "sound_name=translate_tts%3Fq%3D" + encoded_text + "%26tl%3D" + lang +
         "&sound_name_cb=_inputTTSSoundFile";
}

// A sound of nullopt means that the object is not a speaker.
struct Case {
  const char* name;
  PluginParams params;
  std::string base;
  std::optional<std::string> sound;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class SoundAddressTest : public ::testing::TestWithParam<Case> {};

TEST_P(SoundAddressTest, NamesTheSound) {
  EXPECT_EQ(SoundAddress(GetParam().params, GetParam().base), GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundAddressTest,
    ::testing::Values(
        Case{"SpeechPage",
             {kMovie, FlashVars("Hello", "en")},
             kBase,
             std::string(kBase) + "/translate_tts?q=Hello&tl=en"},
        Case{"EncodedText",
             {kMovie, FlashVars("%C3%A9t%C3%A9", "fr")},
             kBase,
             std::string(kBase) + "/translate_tts?q=%C3%A9t%C3%A9&tl=fr"},
        Case{"SpacesAndMarks",
             {kMovie, FlashVars("C# 1+1 \"x\"", "en")},
             kBase,
             std::string(kBase) + "/translate_tts?q=C%23%201+1%20%22x%22&tl=en"},
        Case{"MovieInAnyCaseWithQuery",
             {"HTTP://S/Translate/Sound_Player2.SWF?v=2", FlashVars("a", "de")},
             "https://svc.test/base/page",
             std::string("https://svc.test/base/translate_tts?q=a&tl=de")},
        Case{"OtherMovie", {"http://s/player.swf", FlashVars("a", "en")}, kBase, std::nullopt},
        Case{"NoSoundName", {kMovie, "sound_name_cb=x"}, kBase, std::nullopt},
        Case{"EmptySoundName", {kMovie, "sound_name="}, kBase, std::nullopt},
        Case{"LocalBase", {kMovie, FlashVars("a", "en")}, "file:///tmp/soun(0).tmp", std::nullopt},
        Case{"SoundNameElsewhere",
             {kMovie, "sound_name=javascript%3Aalert(1)"},
             kBase,
             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Decoding once turns %253D into %3D and not into an equals sign. A variable that is absent gives
// nullopt, but one named without a value gives an empty string.
TEST(FlashVarTest, ReadsOneVariableDecodedOnce) {
  EXPECT_EQ(FlashVar("a=1&b=x%253D&c", "b"), "x%3D");
  EXPECT_EQ(FlashVar("a=1&b=2", "c"), std::nullopt);
  EXPECT_EQ(FlashVar("a=1&c", "c"), "");
}

}  // namespace
}  // namespace win::detail::web
