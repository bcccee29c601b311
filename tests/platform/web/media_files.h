// Media files made in code with GStreamer's test sources, for the speaker's tests: a sound that
// comes with pictures is still only a sound to the speaker.
#pragma once

#include <string>

namespace web_test {

// A Matroska file of one second with a tone (8 kHz, 16-bit mono; 16000 bytes of sound) and, if
// asked, pictures (64 x 48 raw video, 10 of them); empty when it could not be made.
std::string MatroskaFile(bool with_sound, bool with_pictures);

}  // namespace web_test
