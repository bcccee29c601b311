#include "platform/web/sound_player.h"

#include <gst/gst.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "platform/base/reset.h"
#include "platform/window/window.h"

namespace win::detail::web {

namespace {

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

  ~Sound() {
    if (pipeline) {
      gst_element_set_state(pipeline, GST_STATE_NULL);
      if (GstBus* bus = gst_element_get_bus(pipeline)) {
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
      }
      gst_object_unref(pipeline);
    }
  }

  // Reports the end once, from whichever thread sees it first; the announced cross-thread work
  // ends with it.
  void Finish(bool end) {
    if (finished.exchange(true))
      return;
    reached_end = end;
    PostMessageW(window, message, static_cast<WPARAM>(id), 0);
    EndCrossThreadWork();
  }
};

struct PlayerState {
  std::shared_future<bool> started;
  std::unique_ptr<Sound> current;
  std::uint64_t last_id = 0;
  std::string sink_element;
};

PlayerState& State() {
  static auto* state = [] {
    auto* made = new PlayerState();
    RegisterResetHook([made] {
      if (made->current)
        made->current->Finish(false);
      made->current.reset();
      made->sink_element.clear();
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

GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto* sound = static_cast<Sound*>(data);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
      sound->Finish(true);
      break;
    case GST_MESSAGE_ERROR:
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
  auto* sound = static_cast<Sound*>(data);
  g_object_set(source, "size", static_cast<gint64>(sound->bytes.size()), "format", GST_FORMAT_BYTES,
               nullptr);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, sound->bytes.size(), nullptr);
  gst_buffer_fill(buffer, 0, sound->bytes.data(), sound->bytes.size());
  GstFlowReturn flow = GST_FLOW_OK;
  g_signal_emit_by_name(source, "push-buffer", buffer, &flow);
  gst_buffer_unref(buffer);
  g_signal_emit_by_name(source, "end-of-stream", &flow);
}

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer data) {
  static_cast<Sound*>(data)->played_bytes += gst_buffer_get_size(buffer);
}

// The sink that replaces the desktop's, or null for the desktop's own. A name no element has
// gives `missing`.
GstElement* MakeSink(Sound& sound, const std::string& name, bool& missing) {
  missing = false;
  if (name.empty())
    return nullptr;
  GstElement* sink = gst_element_factory_make(name.c_str(), nullptr);
  if (!sink) {
    missing = true;
    return nullptr;
  }
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "signal-handoffs")) {
    g_object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(OnHandoff), &sound);
  }
  return sink;
}

bool Start(Sound& sound, const std::string& sink_name) {
  sound.pipeline = gst_element_factory_make("playbin", nullptr);
  if (!sound.pipeline)
    return false;
  bool missing_sink = false;
  GstElement* sink = MakeSink(sound, sink_name, missing_sink);
  if (missing_sink)
    return false;
  if (sink)
    g_object_set(sound.pipeline, "audio-sink", sink, nullptr);
  g_object_set(sound.pipeline, "uri", "appsrc://", nullptr);
  g_signal_connect(sound.pipeline, "source-setup", G_CALLBACK(OnSourceSetup), &sound);
  GstBus* bus = gst_element_get_bus(sound.pipeline);
  gst_bus_set_sync_handler(bus, &OnBusMessage, &sound, nullptr);
  gst_object_unref(bus);
  BeginCrossThreadWork();
  if (gst_element_set_state(sound.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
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
                      return gst_init_check(nullptr, nullptr, nullptr) != FALSE;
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
  if (!Start(*sound, state.sink_element))
    return 0;
  state.current = std::move(sound);
  return state.last_id;
}

void StopSound() {
  PlayerState& state = State();
  if (!state.current)
    return;
  state.current->Finish(false);
  state.current.reset();
}

std::optional<SoundEnd> TakeSoundEnd(std::uint64_t id) {
  PlayerState& state = State();
  if (!state.current || state.current->id != id)
    return std::nullopt;
  SoundEnd end{id, state.current->reached_end, state.current->played_bytes};
  state.current.reset();
  return end;
}

void SetAudioSinkElement(std::string factory_name) {
  State().sink_element = std::move(factory_name);
}

}  // namespace win::detail::web
