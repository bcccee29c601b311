// The pictures that stand for plug-in objects: a loudspeaker for the sound player (drawn for an
// 18 x 18 box, scaled to the box it gets up to 128 x 128 and centred in larger ones) and an
// empty frame for any other object.
#pragma once

#include "platform/gdi/gdi.h"

namespace win::detail::web {

struct SpeakerLook {
  bool hot = false;      // the mouse is over it
  bool playing = false;  // its sound is being fetched or played
};

void DrawSpeaker(HDC dc, const RECT& box, SpeakerLook look);
void DrawEmptyPluginBox(HDC dc, const RECT& box);

}  // namespace win::detail::web
