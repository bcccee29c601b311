// GStreamer's functions, looked up in its library when the first sound needs them, so that a
// program that plays no sound neither loads GStreamer and GLib nor pays for their start.
#pragma once

#include <gst/gst.h>

namespace win::detail::web {

struct GstLibrary {
  decltype(&gst_init_check) init_check;
  decltype(&gst_element_factory_make) element_factory_make;
  decltype(&gst_element_set_state) element_set_state;
  decltype(&gst_element_get_bus) element_get_bus;
  decltype(&gst_bus_set_sync_handler) bus_set_sync_handler;
  decltype(&gst_object_unref) object_unref;
  decltype(&gst_buffer_new_allocate) buffer_new_allocate;
  decltype(&gst_buffer_fill) buffer_fill;
  decltype(&gst_buffer_get_size) buffer_get_size;
  decltype(&gst_mini_object_unref) mini_object_unref;
  decltype(&g_object_set) object_set;
  decltype(&g_object_get) object_get;
  decltype(&g_object_class_find_property) object_class_find_property;
  decltype(&g_signal_connect_data) signal_connect_data;
  decltype(&g_signal_emit_by_name) signal_emit_by_name;
};

// The functions, or null when the library or one of them is missing. Loaded once; the library
// stays loaded for the rest of the run.
const GstLibrary* LoadGstLibrary();

}  // namespace win::detail::web
