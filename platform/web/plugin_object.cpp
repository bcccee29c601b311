/*
 * Finds what a sound-player object plays by narrowing step by step: the movie's file name is
 * matched first, then the flashvars are searched, and the decoded name is resolved, encoded and
 * checked for its scheme. A step that fails ends the search with nullopt.
 */
#include "platform/web/plugin_object.h"

#include <algorithm>
#include <cctype>

#include "platform/web/web_address.h"

namespace win::detail::web {

bool IsSoundPlayerMovie(std::string_view movie) {
  std::string_view path = WithoutFragment(movie);
  // The query goes before the last slash is looked for, as it may hold slashes itself:
  // "p/sound_player2.swf?u=x/y" would otherwise give "y".
  path = path.substr(0, path.find('?'));
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::equal(name.begin(), name.end(), kSoundPlayerMovie.begin(), kSoundPlayerMovie.end(),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

std::optional<std::string> FlashVar(std::string_view flashvars, std::string_view name) {
  while (!flashvars.empty()) {
    const std::size_t amp = flashvars.find('&');
    const std::string_view pair = flashvars.substr(0, amp);
    const std::size_t equals = pair.find('=');
    // Names are compared undecoded and in exact case, and the first match wins: in "a&a=1", "a"
    // has no '=' and gives an empty value, not "1".
    if (pair.substr(0, equals) == name)
      return PercentDecode(equals == std::string_view::npos ? std::string_view()
                                                            : pair.substr(equals + 1));
    if (amp == std::string_view::npos)
      break;
    flashvars.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

std::optional<std::string> SoundAddress(const PluginParams& params, std::string_view base) {
  if (!IsSoundPlayerMovie(params.movie))
    return std::nullopt;
  const std::optional<std::string> sound = FlashVar(params.flashvars, "sound_name");
  if (!sound || sound->empty())
    return std::nullopt;
  // The name is a path and a query: a '#' in the spoken text belongs to the query.
  std::string name;
  for (char c : *sound)
    name += c == '#' ? std::string("%23") : std::string(1, c);
  const std::string address = EncodeForRequest(ResolveAddress(base, name));
  // Checked on the resolved address, since the name itself may be relative.
  if (!IsHttpAddress(address))
    return std::nullopt;
  return address;
}

}  // namespace win::detail::web
