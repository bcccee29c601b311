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
      const GstLibrary& gst = *LoadGstLibrary();
      gst.element_set_state(pipeline, GST_STATE_NULL);
      if (GstBus* bus = gst.element_get_bus(pipeline)) {
        gst.bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst.object_unref(bus);
      }
      gst.object_unref(pipeline);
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

void Connect(gpointer instance, const char* signal, GCallback handler, gpointer data) {
  LoadGstLibrary()->signal_connect_data(instance, signal, handler, data, nullptr, GConnectFlags{});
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

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer data) {
  static_cast<Sound*>(data)->played_bytes += LoadGstLibrary()->buffer_get_size(buffer);
}

// The sink that replaces the desktop's, or null for the desktop's own. A name no element has
// gives `missing`.
GstElement* MakeSink(Sound& sound, const std::string& name, bool& missing) {
  missing = false;
  if (name.empty())
    return nullptr;
  const GstLibrary& gst = *LoadGstLibrary();
  GstElement* sink = gst.element_factory_make(name.c_str(), nullptr);
  if (!sink) {
    missing = true;
    return nullptr;
  }
  // A counting sink (fakesink) takes the sound as fast as it comes and reports each piece.
  auto* type = reinterpret_cast<GTypeInstance*>(sink)->g_class;
  if (gst.object_class_find_property(reinterpret_cast<GObjectClass*>(type), "signal-handoffs")) {
    gst.object_set(sink, "sync", FALSE, "signal-handoffs", TRUE, nullptr);
    Connect(sink, "handoff", reinterpret_cast<GCallback>(&OnHandoff), &sound);
  }
  return sink;
}

bool Start(Sound& sound, const std::string& sink_name) {
  const GstLibrary& gst = *LoadGstLibrary();
  sound.pipeline = gst.element_factory_make("playbin", nullptr);
  if (!sound.pipeline)
    return false;
  bool missing_sink = false;
  GstElement* sink = MakeSink(sound, sink_name, missing_sink);
  if (missing_sink)
    return false;
  if (sink)
    gst.object_set(sound.pipeline, "audio-sink", sink, nullptr);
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
