/*
 * Builds a GStreamer pipeline from text, runs it to its end and returns the bytes of the file it
 * wrote. Each stream asked for adds a branch that feeds the one muxer, and the file lives in a
 * temporary folder that goes when the function returns.
 */
#include "tests/platform/web/media_files.h"

#include <gst/gst.h>

#include <fstream>
#include <iterator>

#include "tests/support/scoped_temp_dir.h"

namespace web_test {

namespace {

// 10 buffers of 800 samples are 8000 samples, one second at 8000 Hz. "mux." links the branch to
// the element of that name.
constexpr char kSoundBranch[] =
    " audiotestsrc num-buffers=10 samplesperbuffer=800 ! "
    "audio/x-raw,format=S16LE,rate=8000,channels=1 ! mux.";
constexpr char kPictureBranch[] =
    " videotestsrc num-buffers=10 ! video/x-raw,format=I420,width=64,height=48,framerate=10/1 "
    "! mux.";

// Runs the pipeline until it has written everything (or failed).
bool RunToTheEnd(GstElement* pipeline) {
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
    return false;
  GstBus* bus = gst_element_get_bus(pipeline);
  // There is no time limit: only the end of the stream or an error ends the wait.
  GstMessage* message = gst_bus_timed_pop_filtered(
      bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ended = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
  if (message)
    gst_message_unref(message);
  gst_object_unref(bus);
  // An element must be back in the NULL state before its last reference is dropped.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  return ended;
}

}  // namespace

std::string MatroskaFile(bool with_sound, bool with_pictures) {
  if (!gst_init_check(nullptr, nullptr, nullptr))
    return {};
  const test_support::ScopedTempDir folder;
  const std::string path = folder.File("media.mkv");
  std::string description = "matroskamux name=mux ! filesink location=\"" + path + "\"";
  if (with_sound)
    description += kSoundBranch;
  if (with_pictures)
    description += kPictureBranch;
  GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
  if (!pipeline)
    return {};
  const bool written = RunToTheEnd(pipeline);
  gst_object_unref(pipeline);
  std::string bytes;
  if (written) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), {});
  }
  return bytes;
}

}  // namespace web_test
