// Test API of the web browser control: its navigations and sounds as they went, whether a
// browser is still loading, and the audio sink that sounds go to. Everything here is undone by
// the layer's reset.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

struct BrowserNavigation {
  enum class Result { kLoading, kShown, kFailed, kRefused };
  HWND window = nullptr;
  std::u16string address;  // as given to WBM_NAVIGATE
  Result result = Result::kLoading;
};
// Every navigation asked of every browser, in order.
std::vector<BrowserNavigation> BrowserNavigations();

// True while the browser fetches a page, a style sheet, an image or a sound.
bool BrowserBusy(HWND browser);

struct SoundPlayback {
  enum class Outcome { kFetching, kPlaying, kEnded, kFailed, kStopped };
  HWND window = nullptr;
  std::u16string address;
  std::size_t fetched_bytes = 0;  // the sound's bytes as they arrived
  std::size_t played_bytes = 0;   // what a counting sink took (see SetAudioSink)
  std::size_t video_buffers = 0;  // pictures a counting video sink was given (see SetVideoSink)
  Outcome outcome = Outcome::kFetching;
};
// Every sound a speaker asked for, in order.
std::vector<SoundPlayback> SoundPlaybacks();

// The GStreamer element later sounds go to instead of the desktop's sink. "fakesink" takes the
// sound as fast as it comes and counts its bytes (played_bytes); a name that no element has
// stands for a system without a sound device; an empty name restores the desktop's sink.
void SetAudioSink(std::string element);
// The GStreamer element that the pictures of later sounds would go to, were any shown; sounds
// play audio only, so tests set "fakesink", which counts what it is given (video_buffers), to
// make sure it is given nothing. An empty name leaves the choice to the sound system.
void SetVideoSink(std::string element);

}  // namespace win::testing
