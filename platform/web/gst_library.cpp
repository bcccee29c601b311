#include "platform/web/gst_library.h"

#include <dlfcn.h>

namespace win::detail::web {

namespace {

// The runtime library of the Debian package; its own dependencies (GLib, GObject) come with it
// and their functions are found through its handle.
constexpr char kLibraryName[] = "libgstreamer-1.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

GstLibrary* Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return nullptr;
  static GstLibrary functions;
  const bool found =
      Find(library, "gst_init_check", functions.init_check) &&
      Find(library, "gst_element_factory_make", functions.element_factory_make) &&
      Find(library, "gst_element_set_state", functions.element_set_state) &&
      Find(library, "gst_element_get_bus", functions.element_get_bus) &&
      Find(library, "gst_bus_set_sync_handler", functions.bus_set_sync_handler) &&
      Find(library, "gst_object_unref", functions.object_unref) &&
      Find(library, "gst_buffer_new_allocate", functions.buffer_new_allocate) &&
      Find(library, "gst_buffer_fill", functions.buffer_fill) &&
      Find(library, "gst_buffer_get_size", functions.buffer_get_size) &&
      Find(library, "gst_mini_object_unref", functions.mini_object_unref) &&
      Find(library, "g_object_set", functions.object_set) &&
      Find(library, "g_object_class_find_property", functions.object_class_find_property) &&
      Find(library, "g_signal_connect_data", functions.signal_connect_data) &&
      Find(library, "g_signal_emit_by_name", functions.signal_emit_by_name);
  return found ? &functions : nullptr;
}

}  // namespace

const GstLibrary* LoadGstLibrary() {
  static const GstLibrary* library = Load();
  return library;
}

}  // namespace win::detail::web
