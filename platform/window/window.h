// The window core of the interface layer: include this to use windows and messages.
//
// What lives where:
//   window_api.h     classes, CreateWindowExW / DestroyWindow, relations, procedures and the
//                    subclass chain, window longs, text, properties, thread and process ids
//   subclass.h       SetWindowSubclass / DefSubclassProc: per-instance subclassing with data
//   message_api.h    SendMessageW, PostMessageW (any thread), GetMessageW and its idle rule,
//                    PeekMessageW, TranslateMessage, DispatchMessageW, RegisterWindowMessageW
//   geometry.h       SetWindowPos, ShowWindow, rectangles, coordinate mapping, hit testing,
//                    window regions, layered windows
//   paint.h          update regions, BeginPaint / EndPaint, GetDC / GetWindowDC / ReleaseDC
//   input.h          virtual keys, key state, focus, activation, capture, mouse tracking, thread
//                    hooks, hot keys
//   timers.h         SetTimer / KillTimer, GetTickCount, Sleep (the layer's clock)
//   clipboard.h      the clipboard and its viewer chain; global_memory.h for its handles
//   system_info.h    monitors, work area, system parameters and metrics, system-colour brushes
//   rect_api.h       rectangle helpers; ansi_functions.h the ANSI forms the program calls
//   (on their own)   window_dc.h a DC that releases itself; register_class.h RegisterClassOnce;
//                    window_state.h the state a procedure keeps on its window
//
// Orders the rest of the system may rely on:
//   creation     WM_GETMINMAXINFO (top-level), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
//                WM_MOVE, WM_PARENTNOTIFY to the parent; with WS_VISIBLE then WM_SHOWWINDOW,
//                WM_WINDOWPOSCHANGING, activation (top-level), WM_WINDOWPOSCHANGED
//   destruction  owned windows first, WM_DESTROY parent before children, WM_NCDESTROY children
//                before the parent; the handle is stale after its WM_NCDESTROY
//   activation   old: WM_NCACTIVATE, WM_ACTIVATE; WM_ACTIVATEAPP when the program gains or loses
//                activation; new: WM_NCACTIVATE, WM_ACTIVATE, then WM_KILLFOCUS / WM_SETFOCUS
//   retrieval    posted messages, input, WM_QUIT, WM_PAINT, WM_TIMER
//
// All of it belongs to the UI thread except PostMessageW, PostThreadMessageW and the
// cross-thread work announcements of message_api.h.
#pragma once

#include "platform/window/ansi_functions.h"
#include "platform/window/clipboard.h"
#include "platform/window/geometry.h"
#include "platform/window/global_memory.h"
#include "platform/window/input.h"
#include "platform/window/message_api.h"
#include "platform/window/message_ids.h"
#include "platform/window/paint.h"
#include "platform/window/rect_api.h"
#include "platform/window/styles.h"
#include "platform/window/subclass.h"
#include "platform/window/system_info.h"
#include "platform/window/timers.h"
#include "platform/window/window_api.h"
#include "platform/window/window_structs.h"
