// Plug-in objects of pages (<object>, <embed>): no plug-in runs here. The translation service's
// sound player is recognised by its movie and stands for a speaker that plays the sound its
// "sound_name" names; every other object is an empty box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win::detail::web {

// The file name of the sound player's movie.
inline constexpr std::string_view kSoundPlayerMovie = "sound_player2.swf";

struct PluginParams {
  std::string movie;      // the movie's address: the "movie" parameter, "src" or "data"
  std::string flashvars;  // the "flashvars" parameter or attribute
};

// True when the movie's file name is the sound player's (any host, any letter case).
bool IsSoundPlayerMovie(std::string_view movie);

// The value of one variable of a flashvars text ("a=1&b=2"), percent-decoded once; nullopt
// when the variable is missing.
std::optional<std::string> FlashVar(std::string_view flashvars, std::string_view name);

// The address of the sound that a sound-player object plays: its "sound_name" resolved against
// the page's base address and made fit for a request. Nullopt when the object is no sound
// player, names no sound, or the result is not an http or https address.
std::optional<std::string> SoundAddress(const PluginParams& params, std::string_view base);

}  // namespace win::detail::web
