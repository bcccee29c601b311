/*
 * Keeps a list of navigations and a list of sounds, which the Record functions fill and the test
 * API copies out. Recording returns the entry's index, and the browser side passes that index back
 * later to set how the navigation or sound went. A layer reset empties both lists, so an index is
 * good only until then. BrowserBusy and the sink setters store nothing here: they ask the control
 * or pass the name on to the sound player.
 */
#include "platform/web/web_records.h"

#include <vector>

#include "platform/base/reset.h"
#include "platform/web/browser_control.h"
#include "platform/web/sound_player.h"
#include "platform/window/window_state.h"

namespace win::detail::web {

namespace {

struct Records {
  std::vector<testing::BrowserNavigation> navigations;
  std::vector<testing::SoundPlayback> sounds;
};

Records& TheRecords() {
  // Made on first use and never deleted, so the pointer held by the reset hook stays valid; the
  // hook empties the object in place.
  static auto* records = [] {
    auto* made = new Records();
    RegisterResetHook([made] { *made = Records(); });
    return made;
  }();
  return *records;
}

}  // namespace

std::size_t RecordNavigation(HWND window, std::u16string address,
                             testing::BrowserNavigation::Result result) {
  auto& navigations = TheRecords().navigations;
  navigations.push_back({window, std::move(address), result});
  return navigations.size() - 1;
}

void SetNavigationResult(std::size_t index, testing::BrowserNavigation::Result result) {
  auto& navigations = TheRecords().navigations;
  // An index past the end, as when a reset has emptied the list since, is ignored.
  if (index < navigations.size())
    navigations[index].result = result;
}

std::size_t RecordSound(HWND window, std::u16string address) {
  auto& sounds = TheRecords().sounds;
  sounds.push_back(
      {window, std::move(address), 0, 0, 0, testing::SoundPlayback::Outcome::kFetching});
  return sounds.size() - 1;
}

void SetSoundFetched(std::size_t index, std::size_t bytes) {
  auto& sounds = TheRecords().sounds;
  if (index < sounds.size()) {
    sounds[index].fetched_bytes = bytes;
    // The arrival of the bytes is itself what turns kFetching into kPlaying; no separate call does
    // it.
    sounds[index].outcome = testing::SoundPlayback::Outcome::kPlaying;
  }
}

void SetSoundOutcome(std::size_t index, testing::SoundPlayback::Outcome outcome,
                     std::size_t played_bytes, std::size_t video_buffers) {
  auto& sounds = TheRecords().sounds;
  if (index < sounds.size()) {
    sounds[index].outcome = outcome;
    sounds[index].played_bytes = played_bytes;
    sounds[index].video_buffers = video_buffers;
  }
}

}  // namespace win::detail::web

namespace win::testing {

std::vector<BrowserNavigation> BrowserNavigations() {
  return detail::web::TheRecords().navigations;
}

std::vector<SoundPlayback> SoundPlaybacks() {
  return detail::web::TheRecords().sounds;
}

bool BrowserBusy(HWND browser) {
  const auto control = detail::WindowState<detail::web::BrowserControl>(browser);
  // A window without browser state counts as not busy.
  return control && control->Busy();
}

void SetAudioSink(std::string element) {
  detail::web::SetAudioSinkElement(std::move(element));
}

void SetVideoSink(std::string element) {
  detail::web::SetVideoSinkElement(std::move(element));
}

}  // namespace win::testing
