/*
 * Opens the GStreamer library at run time and fills a table with the addresses of the functions
 * that sounds need. LoadGstLibrary runs Load on its first call and hands out the same result
 * afterwards. Callers get a complete table or null, and must test for null before using it.
 */
#include "platform/web/gst_library.h"

#include <dlfcn.h>

#include "platform/system/library_functions.h"

namespace win::detail::web {

namespace {

// The runtime library of the Debian package; its own dependencies (GLib, GObject) come with it
// and their functions are found through its handle.
constexpr char kLibraryName[] = "libgstreamer-1.0.so.0";

GstLibrary* Load() {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return nullptr;
  static GstLibrary functions;
  // The chain stops at the first function not found and leaves the rest unset; null is then
  // returned, so a half-filled table is not handed out.
  const bool found =
      FindLibraryFunction(library, "gst_init_check", functions.init_check) &&
      FindLibraryFunction(library, "gst_element_factory_make", functions.element_factory_make) &&
      FindLibraryFunction(library, "gst_element_set_state", functions.element_set_state) &&
      FindLibraryFunction(library, "gst_element_get_bus", functions.element_get_bus) &&
      FindLibraryFunction(library, "gst_bus_set_sync_handler", functions.bus_set_sync_handler) &&
      FindLibraryFunction(library, "gst_object_unref", functions.object_unref) &&
      FindLibraryFunction(library, "gst_buffer_new_allocate", functions.buffer_new_allocate) &&
      FindLibraryFunction(library, "gst_buffer_fill", functions.buffer_fill) &&
      FindLibraryFunction(library, "gst_buffer_get_size", functions.buffer_get_size) &&
      FindLibraryFunction(library, "gst_mini_object_unref", functions.mini_object_unref) &&
      FindLibraryFunction(library, "g_object_set", functions.object_set) &&
      FindLibraryFunction(library, "g_object_get", functions.object_get) &&
      FindLibraryFunction(library, "g_object_class_find_property",
                          functions.object_class_find_property) &&
      FindLibraryFunction(library, "g_signal_connect_data", functions.signal_connect_data) &&
      FindLibraryFunction(library, "g_signal_emit_by_name", functions.signal_emit_by_name);
  return found ? &functions : nullptr;
}

}  // namespace

const GstLibrary* LoadGstLibrary() {
  // The initialisation runs once even when threads arrive together, and a failure is kept too:
  // loading is not tried again.
  static const GstLibrary* library = Load();
  return library;
}

}  // namespace win::detail::web
