/*
 * Fills one process-wide table of function pointers from libsystemd on the first Load() and sends
 * the sd::bus_x calls through it. The plain forwarders are generated from the function list in
 * sd_bus.h, while the object-table call and the variadic ones are written out by hand. The
 * pointers start as null and nothing checks them at a call, so only a Load() that returned true
 * makes the rest usable.
 */
#include "platform/dbus/sd_bus.h"

#include <dlfcn.h>

#include <cstdarg>

namespace win::dbus::sd {

namespace {

struct Functions {
#define LINGVARO_SD_BUS_POINTER(result, name, parameters, arguments) \
  result(*name) parameters = nullptr;
  LINGVARO_SD_BUS_FUNCTIONS(LINGVARO_SD_BUS_POINTER)
#undef LINGVARO_SD_BUS_POINTER
  int (*bus_add_object_vtable)(sd_bus*, sd_bus_slot**, const char*, const char*,
                               const sd_bus_vtable*, void*) = nullptr;
  const unsigned* vtable_format = nullptr;
};

Functions& Table() {
  static Functions functions;
  return functions;
}

// Every function, or none: a library without one of them is not used.
bool Resolve(void* library) {
  Functions& f = Table();
  bool complete = true;
#define LINGVARO_SD_BUS_RESOLVE(result, name, parameters, arguments)            \
  f.name = reinterpret_cast<result(*) parameters>(dlsym(library, "sd_" #name)); \
  complete = complete && f.name != nullptr;
  LINGVARO_SD_BUS_FUNCTIONS(LINGVARO_SD_BUS_RESOLVE)
#undef LINGVARO_SD_BUS_RESOLVE
  f.bus_add_object_vtable = reinterpret_cast<decltype(f.bus_add_object_vtable)>(
      dlsym(library, "sd_bus_add_object_vtable"));
  f.vtable_format = static_cast<const unsigned*>(dlsym(library, "sd_bus_object_vtable_format"));
  return complete && f.bus_add_object_vtable && f.vtable_format;
}

}  // namespace

bool Load() {
  // The result is kept for the process, a failure too: a library missing at the first call is not
  // looked for again.
  static const bool loaded = [] {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    return library && Resolve(library);  // a loaded library stays for the process
  }();
  return loaded;
}

#define LINGVARO_SD_BUS_FORWARD(result, name, parameters, arguments) \
  result name parameters {                                           \
    return Table().name arguments;                                   \
  }
LINGVARO_SD_BUS_FUNCTIONS(LINGVARO_SD_BUS_FORWARD)
#undef LINGVARO_SD_BUS_FORWARD

int bus_add_object_vtable(sd_bus* bus, sd_bus_slot** slot, const char* path, const char* interface,
                          sd_bus_vtable* vtable, void* userdata) {
  // Written on each call, before the library reads the table; the address exists only once the
  // library is loaded.
  vtable[0].x.start.vtable_format_reference = Table().vtable_format;
  return Table().bus_add_object_vtable(bus, slot, path, interface, vtable, userdata);
}

int bus_message_append(sd_bus_message* m, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  const int r = Table().bus_message_appendv(m, types, ap);
  va_end(ap);
  return r;
}

int bus_message_read(sd_bus_message* m, const char* types, ...) {
  va_list ap;
  va_start(ap, types);
  const int r = Table().bus_message_readv(m, types, ap);
  va_end(ap);
  return r;
}

int bus_reply_method_return(sd_bus_message* call, const char* types, ...) {
  sd_bus_message* reply = nullptr;
  int r = Table().bus_message_new_method_return(call, &reply);
  if (r < 0)
    return r;
  // With null or empty types the reply goes out without arguments.
  if (types && *types) {
    va_list ap;
    va_start(ap, types);
    r = Table().bus_message_appendv(reply, types, ap);
    va_end(ap);
  }
  // Sent only when the arguments went in; with a null bus, sd-bus uses the connection the message
  // belongs to.
  if (r >= 0)
    r = Table().bus_send(nullptr, reply, nullptr);
  // Drops this function's own reference on success and failure alike; a queued message is held by
  // the bus.
  Table().bus_message_unref(reply);
  return r;
}

}  // namespace win::dbus::sd
