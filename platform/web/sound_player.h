// Plays the sounds of speakers through the desktop's sound system (GStreamer's playbin): one
// sound at a time for the whole program, a new one stopping the one before. Only sound plays:
// the pictures and subtitles of a file that has them are never decoded or shown, and no
// visualisation is made. The sound system is started on first need, in the background. No
// sound system, no sound device or no decoder for the bytes: nothing plays and nothing fails;
// the end is reported as for any other sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail::web {

struct SoundEnd {
  std::uint64_t id = 0;
  bool reached_end = false;  // the sound played to its end (false: it failed or was stopped)
  std::size_t played_bytes = 0;
  std::size_t video_buffers = 0;  // pictures a counting video sink was given (see below)
};

// Starts the sound system in the background, so that the first sound need not wait as long.
void PrepareSoundSystem();

// Stops the sound that plays (its window hears of it) and plays these bytes. When the sound
// ends, fails or is stopped, `message` is posted to `window` with the returned id in wParam;
// the window then calls TakeSoundEnd. Returns 0 when nothing can play (the window then hears
// nothing).
std::uint64_t PlaySoundBytes(std::vector<std::uint8_t> bytes, HWND window, UINT message);

// Stops the sound that plays, if any.
void StopSound();
// Stops the sound that plays without posting its end to its window, for a window that goes
// away (also in the layer's reset, when no window may hear of anything).
void DropSound();

// Releases an ended sound and tells how it ended; nullopt for an id that is not the last sound
// (its end was reported already).
std::optional<SoundEnd> TakeSoundEnd(std::uint64_t id);

// The element that later sounds go to instead of the desktop's sink (for tests); an empty name
// restores the desktop's sink.
void SetAudioSinkElement(std::string factory_name);
// The element that pictures would go to, were any shown (for tests that make sure none are); an
// empty name leaves the choice to the sound system.
void SetVideoSinkElement(std::string factory_name);

}  // namespace win::detail::web
