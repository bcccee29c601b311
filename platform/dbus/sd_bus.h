// The sd-bus functions that the layer uses, taken from libsystemd the first time a bus is needed
// rather than linked: the library and the five it pulls in stay out of every program start
// (the session bus is only asked for once the first window shows). The header of sd-bus gives
// the types and the object-table macros. Call sites use sd::bus_x for sd_bus_x.
#pragma once

#include <systemd/sd-bus.h>

namespace win::dbus::sd {

// Loads libsystemd once (on the calling thread); false when it or a function is missing, and
// then no bus can be had. Every function below needs a successful Load() first.
bool Load();

#define LINGVARO_SD_BUS_FUNCTIONS(X)                                                               \
  X(int, bus_new, (sd_bus * *ret), (ret))                                                          \
  X(int, bus_set_address, (sd_bus * bus, const char* address), (bus, address))                     \
  X(int, bus_set_bus_client, (sd_bus * bus, int b), (bus, b))                                      \
  X(int, bus_start, (sd_bus * bus), (bus))                                                         \
  X(sd_bus*, bus_unref, (sd_bus * bus), (bus))                                                     \
  X(sd_bus*, bus_flush_close_unref, (sd_bus * bus), (bus))                                         \
  X(int, bus_is_open, (sd_bus * bus), (bus))                                                       \
  X(int, bus_is_ready, (sd_bus * bus), (bus))                                                      \
  X(int, bus_get_unique_name, (sd_bus * bus, const char** unique), (bus, unique))                  \
  X(int, bus_get_fd, (sd_bus * bus), (bus))                                                        \
  X(int, bus_get_events, (sd_bus * bus), (bus))                                                    \
  X(int, bus_get_timeout, (sd_bus * bus, uint64_t * usec), (bus, usec))                            \
  X(int, bus_process, (sd_bus * bus, sd_bus_message * *r), (bus, r))                               \
  X(sd_bus_message*, bus_get_current_message, (sd_bus * bus), (bus))                               \
  X(int, bus_send, (sd_bus * bus, sd_bus_message * m, uint64_t * cookie), (bus, m, cookie))        \
  X(int, bus_call_async,                                                                           \
    (sd_bus * bus, sd_bus_slot * *slot, sd_bus_message * m, sd_bus_message_handler_t callback,     \
     void* userdata, uint64_t usec),                                                               \
    (bus, slot, m, callback, userdata, usec))                                                      \
  X(int, bus_match_signal_async,                                                                   \
    (sd_bus * bus, sd_bus_slot * *ret, const char* sender, const char* path,                       \
     const char* interface, const char* member, sd_bus_message_handler_t callback,                 \
     sd_bus_message_handler_t install_callback, void* userdata),                                   \
    (bus, ret, sender, path, interface, member, callback, install_callback, userdata))             \
  X(int, bus_request_name_async,                                                                   \
    (sd_bus * bus, sd_bus_slot * *ret, const char* name, uint64_t flags,                           \
     sd_bus_message_handler_t callback, void* userdata),                                           \
    (bus, ret, name, flags, callback, userdata))                                                   \
  X(int, bus_release_name_async,                                                                   \
    (sd_bus * bus, sd_bus_slot * *ret, const char* name, sd_bus_message_handler_t callback,        \
     void* userdata),                                                                              \
    (bus, ret, name, callback, userdata))                                                          \
  X(sd_bus_slot*, bus_slot_unref, (sd_bus_slot * slot), (slot))                                    \
  X(int, bus_slot_set_destroy_callback, (sd_bus_slot * slot, sd_bus_destroy_t callback),           \
    (slot, callback))                                                                              \
  X(int, bus_message_new_method_call,                                                              \
    (sd_bus * bus, sd_bus_message * *m, const char* destination, const char* path,                 \
     const char* interface, const char* member),                                                   \
    (bus, m, destination, path, interface, member))                                                \
  X(int, bus_message_new_signal,                                                                   \
    (sd_bus * bus, sd_bus_message * *m, const char* path, const char* interface,                   \
     const char* member),                                                                          \
    (bus, m, path, interface, member))                                                             \
  X(int, bus_message_new_method_return, (sd_bus_message * call, sd_bus_message * *m), (call, m))   \
  X(sd_bus_message*, bus_message_unref, (sd_bus_message * m), (m))                                 \
  X(int, bus_message_appendv, (sd_bus_message * m, const char* types, va_list ap), (m, types, ap)) \
  X(int, bus_message_readv, (sd_bus_message * m, const char* types, va_list ap), (m, types, ap))   \
  X(int, bus_message_append_array, (sd_bus_message * m, char type, const void* ptr, size_t size),  \
    (m, type, ptr, size))                                                                          \
  X(int, bus_message_open_container, (sd_bus_message * m, char type, const char* contents),        \
    (m, type, contents))                                                                           \
  X(int, bus_message_close_container, (sd_bus_message * m), (m))                                   \
  X(int, bus_message_enter_container, (sd_bus_message * m, char type, const char* contents),       \
    (m, type, contents))                                                                           \
  X(int, bus_message_exit_container, (sd_bus_message * m), (m))                                    \
  X(int, bus_message_skip, (sd_bus_message * m, const char* types), (m, types))                    \
  X(int, bus_message_read_strv, (sd_bus_message * m, char*** list), (m, list))                     \
  X(int, bus_message_is_method_error, (sd_bus_message * m, const char* name), (m, name))           \
  X(const sd_bus_error*, bus_message_get_error, (sd_bus_message * m), (m))                         \
  X(const char*, bus_message_get_path, (sd_bus_message * m), (m))                                  \
  X(const char*, bus_message_get_destination, (sd_bus_message * m), (m))

// Pastes the parts of an entry together as a prototype: bus_start gives int bus_start(sd_bus*
// bus). The argument list goes unused here, but each expansion has to accept the same four parts.
// The names lack the sd_ prefix and sit in this namespace, so they do not clash with those the
// systemd header declares; a direct call to sd_bus_start would compile as well, but would need the
// library at link time.
#define LINGVARO_SD_BUS_DECLARE(result, name, parameters, arguments) result name parameters;
// Prototypes and forwarders come from the same list, so they cannot drift apart. A new entry is
// also a new requirement: if the library lacks that one function, Load() returns false and there
// is no bus at all. Two kinds of function are declared by hand below instead. A variadic function
// cannot hand its arguments on as they are, so the list holds the va_list forms and the wrappers
// build on those; bus_add_object_vtable changes the table it is given, so it takes it as
// non-const.
LINGVARO_SD_BUS_FUNCTIONS(LINGVARO_SD_BUS_DECLARE)
#undef LINGVARO_SD_BUS_DECLARE

// An object table starts with this in place of SD_BUS_VTABLE_START, whose entry names a
// variable of the library (found only once it is loaded); bus_add_object_vtable fills it in.
#define LINGVARO_SD_BUS_VTABLE_START(start_flags)              \
  {                                                            \
    .type = _SD_BUS_VTABLE_START, .flags = start_flags, .x = { \
      .start = {.element_size = sizeof(sd_bus_vtable),         \
                .features = _SD_BUS_VTABLE_PARAM_NAMES,        \
                .vtable_format_reference = nullptr}            \
    }                                                          \
  }
int bus_add_object_vtable(sd_bus* bus, sd_bus_slot** slot, const char* path, const char* interface,
                          sd_bus_vtable* vtable, void* userdata);

// The types text is a D-Bus signature that tells how many arguments follow and how to read them:
// "s" takes one const char*, and "as" takes a count and then that many strings, as in 2, "a", "b".
// The compiler does not compare the two, so a missing argument or one of the wrong width reads
// garbage. A negative result is an error code, and the message should then not be sent.
int bus_message_append(sd_bus_message* m, const char* types, ...);
// Takes the address of a variable for each basic type: "sss" needs three const char* variables.
// Strings are not copied but point into the message, so they have to be copied if they are to
// outlive it, as NameWatch does by storing the owner in a std::string. Each call moves the read
// position on, so a second call continues after the first. A negative result is an error; inside
// an array, 0 marks its end.
int bus_message_read(sd_bus_message* m, const char* types, ...);
// A method's reply with the given arguments, sent.
int bus_reply_method_return(sd_bus_message* call, const char* types, ...);

}  // namespace win::dbus::sd
