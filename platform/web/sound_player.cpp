#include "platform/web/sound_player.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "platform/base/reset.h"
#include "platform/web/gst_library.h"
#include "platform/window/window.h"

namespace win::detail::web {

namespace {

// playbin's flags (GstPlayFlags): audio, with the volume applied in software. Without the flags
// for video, subtitles and visualisations, playbin leaves such streams undecoded and makes no
// window for them.
constexpr guint kPlayAudio = 0x2;
constexpr guint kPlaySoftVolume = 0x10;
constexpr guint kAudioOnly = kPlayAudio | kPlaySoftVolume;

// One sound: its pipeline and what its streaming threads report.
struct Sound {
  std::uint64_t id = 0;
  std::vector<std::uint8_t> bytes;
  HWND window = nullptr;
  UINT message = 0;
  GstElement* pipeline = nullptr;
  std::atomic<bool> finished{false};
  std::atomic<bool> reached_end{false};
  std::atomic<std::size_t> played_bytes{0};
  std::atomic<std::size_t> video_buffers{0};

  ~Sound() {
    if (pipeline) {
      const GstLibrary& gst = *LoadGstLibrary();
      gst.element_set_state(pipeline, GST_STATE_NULL);
      if (GstBus* bus = gst.element_get_bus(pipeline)) {
        gst.bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst.object_unref(bus);
      }
      gst.object_unref(pipeline);
    }
  }

  // Reports the end once, from whichever thread sees it first (unless `tell_window` is false);
  // the announced cross-thread work ends with it.
  void Finish(bool end, bool tell_window = true) {
    if (finished.exchange(true))
      return;
    reached_end = end;
    if (tell_window)
      PostMessageW(window, message, static_cast<WPARAM>(id), 0);
    EndCrossThreadWork();
  }
};

struct PlayerState {
  std::shared_future<bool> started;
  std::unique_ptr<Sound> current;
  std::uint64_t last_id = 0;
  std::string sink_element;
  std::string video_sink_element;
};

PlayerState& State() {
  static auto* state = [] {
    auto* made = new PlayerState();
    RegisterResetHook([made] {
      if (made->current)
        made->current->Finish(false, false);
      made->current.reset();
      made->sink_element.clear();
      made->video_sink_element.clear();
    });
    return made;
  }();
  return *state;
}

bool SoundSystemStarted() {
  PlayerState& state = State();
  PrepareSoundSystem();
  return state.started.get();
}

void Connect(gpointer instance, const char* signal, GCallback handler, gpointer data) {
  LoadGstLibrary()->signal_connect_data(instance, signal, handler, data, nullptr, GConnectFlags{});
}

// True when the pipeline found no sound among the streams of the bytes; the others are not
// played, so it would wait for good.
bool HasNoSound(GstElement* pipeline) {
  gint audio_streams = 0;
  LoadGstLibrary()->object_get(pipeline, "n-audio", &audio_streams, nullptr);
  return audio_streams == 0;
}

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* sound = static_cast<Sound*>(data);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      sound->Finish(true);
      break;
    case GST_MESSAGE_ERROR:
      sound->Finish(false);
      break;
    case GST_MESSAGE_ASYNC_DONE:  // the streams are known and ready to play
      if (HasNoSound(sound->pipeline))
        sound->Finish(false);
      break;
    default:
      break;
  }
  return GST_BUS_DROP;
}

// The pipeline reads the sound from memory: its source is an application source that gets the
// whole sound at once.
void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
  const GstLibrary& gst = *LoadGstLibrary();
  auto* sound = static_cast<Sound*>(data);
  gst.object_set(source, "size", static_cast<gint64>(sound->bytes.size()), "format",
                 GST_FORMAT_BYTES, nullptr);
  GstBuffer* buffer = gst.buffer_new_allocate(nullptr, sound->bytes.size(), nullptr);
  gst.buffer_fill(buffer, 0, sound->bytes.data(), sound->bytes.size());
  GstFlowReturn flow = GST_FLOW_OK;
  gst.signal_emit_by_name(source, "push-buffer", buffer, &flow);
  gst.mini_object_unref(GST_MINI_OBJECT_CAST(buffer));
  gst.signal_emit_by_name(source, "end-of-stream", &flow);
}

void OnAudioHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer data) {
  static_cast<Sound*>(data)->played_bytes += LoadGstLibrary()->buffer_get_size(buffer);
}

void OnVideoHandoff(GstElement*, GstBuffer*, GstPad*, gpointer data) {
  ++static_cast<Sound*>(data)->video_buffers;
}

// The sink that replaces the sound system's own choice, or null for that. A name no element has
// gives `missing`. A counting sink (fakesink) takes what comes as fast as it comes and reports
// each piece to `on_handoff`.
GstElement* MakeSink(Sound& sound, const std::string& name, GCallback on_handoff, bool& missing) {
  missing = false;
  if (name.empty())
    return nullptr;
  const GstLibrary& gst = *LoadGstLibrary();
  GstElement* sink = gst.element_factory_make(name.c_str(), nullptr);
  if (!sink) {
    missing = true;
    return nullptr;
  }
  auto* type = reinterpret_cast<GTypeInstance*>(sink)->g_class;
  if (gst.object_class_find_property(reinterpret_cast<GObjectClass*>(type), "signal-handoffs")) {
    gst.object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
    Connect(sink, "handoff", on_handoff, &sound);
  }
  return sink;
}

bool Start(Sound& sound, const PlayerState& state) {
  const GstLibrary& gst = *LoadGstLibrary();
  sound.pipeline = gst.element_factory_make("playbin", nullptr);
  if (!sound.pipeline)
    return false;
  gst.object_set(sound.pipeline, "flags", kAudioOnly, nullptr);
  bool missing_sink = false;
  GstElement* sink = MakeSink(sound, state.sink_element,
                              reinterpret_cast<GCallback>(&OnAudioHandoff), missing_sink);
  if (missing_sink)
    return false;
  if (sink)
    gst.object_set(sound.pipeline, "audio-sink", sink, nullptr);
  if (GstElement* video_sink = MakeSink(sound, state.video_sink_element,
                                        reinterpret_cast<GCallback>(&OnVideoHandoff), missing_sink))
    gst.object_set(sound.pipeline, "video-sink", video_sink, nullptr);
  gst.object_set(sound.pipeline, "uri", "appsrc://", nullptr);
  Connect(sound.pipeline, "source-setup", reinterpret_cast<GCallback>(&OnSourceSetup), &sound);
  GstBus* bus = gst.element_get_bus(sound.pipeline);
  gst.bus_set_sync_handler(bus, &OnBusMessage, &sound, nullptr);
  gst.object_unref(bus);
  BeginCrossThreadWork();
  if (gst.element_set_state(sound.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    sound.Finish(false);
    return true;  // the end is reported like any other
  }
  return true;
}

}  // namespace

void PrepareSoundSystem() {
  PlayerState& state = State();
  if (!state.started.valid())
    state.started = std::async(std::launch::async, [] {
                      const GstLibrary* gst = LoadGstLibrary();
                      return gst && gst->init_check(nullptr, nullptr, nullptr) != FALSE;
                    }).share();
}

std::uint64_t PlaySoundBytes(std::vector<std::uint8_t> bytes, HWND window, UINT message) {
  StopSound();
  if (!SoundSystemStarted())
    return 0;
  PlayerState& state = State();
  auto sound = std::make_unique<Sound>();
  sound->id = ++state.last_id;
  sound->bytes = std::move(bytes);
  sound->window = window;
  sound->message = message;
  if (!Start(*sound, state))
    return 0;
  state.current = std::move(sound);
  return state.last_id;
}

namespace {

void Stop(bool tell_window) {
  PlayerState& state = State();
  if (!state.current)
    return;
  state.current->Finish(false, tell_window);
  state.current.reset();
}

}  // namespace

void StopSound() {
  Stop(true);
}

void DropSound() {
  Stop(false);
}

std::optional<SoundEnd> TakeSoundEnd(std::uint64_t id) {
  PlayerState& state = State();
  if (!state.current || state.current->id != id)
    return std::nullopt;
  SoundEnd end{id, state.current->reached_end, state.current->played_bytes,
               state.current->video_buffers};
  state.current.reset();
  return end;
}

void SetAudioSinkElement(std::string factory_name) {
  State().sink_element = std::move(factory_name);
}

void SetVideoSinkElement(std::string factory_name) {
  State().video_sink_element = std::move(factory_name);
}

}  // namespace win::detail::web
