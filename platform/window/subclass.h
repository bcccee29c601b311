// Subclassing windows with per-instance data: one way for any number of owners to watch and
// change a window's messages, each undone on its own.
//
// An entry is a procedure and an id; its reference data goes to every call of it. Setting a
// (procedure, id) pair again only changes its reference data and keeps its place. Entries set
// later are called first; each passes a message on with DefSubclassProc, and the bottom entry's
// DefSubclassProc calls the procedure that was current when the window got its first entry.
// The entries sit in the window's procedure chain (window_api.h) behind one dispatch procedure
// of the layer, so procedures installed with SetWindowLongPtrW(GWLP_WNDPROC) before or after them
// keep working, and when the last entry goes the window gets its previous procedure back
// (GetWindowLongPtrW(GWLP_WNDPROC) shows it again once no procedure was installed on top).
//
// Removal works in any order. An entry removed while its procedure runs (by itself or by
// anyone) finishes that call normally: its DefSubclassProc still reaches the live entries below
// it, skipping removed ones. A removed entry is never called again, so its reference data may be
// freed once RemoveWindowSubclass returns, except by a call that is running at that moment: a
// procedure that can be removed while it runs keeps its own data alive until it returns (for
// instance by taking a shared_ptr to it on entry).
//
// Destruction: WM_NCDESTROY reaches every entry of the window exactly once, also an entry below
// one that answered it without passing it on (its DefSubclassProc then returns 0 instead of
// calling the window's own procedure a second time or at all); after WM_NCDESTROY the window has
// no entries, and reference data still held by an owner can be freed there.
//
// Threads: entries are set, read and removed on the window's thread; the functions fail for a
// window of another thread (ERROR_ACCESS_DENIED), a stale handle or a destroyed window
// (ERROR_INVALID_WINDOW_HANDLE). Left undone: there is no ANSI form; every window is Unicode.
//
// A client list per window and message (what an attach/detach facility needs) is one entry per
// message, with the message as the id and the list as the reference data:
//
//   LRESULT ClientsProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR watched,
//                       DWORD_PTR data) {
//     auto list = reinterpret_cast<ClientList*>(data)->shared_from_this();  // alive for the call
//     if (msg == WM_NCDESTROY) list->Forget(hwnd);  // the entry is gone after this message
//     if (msg != watched) return DefSubclassProc(hwnd, msg, wp, lp);
//     ...call the clients, and DefSubclassProc where the window's own answer is wanted...
//   }
//   Attach: GetWindowSubclass(hwnd, ClientsProc, msg, &data) finds the message's list; without
//           one, make it and SetWindowSubclass(hwnd, ClientsProc, msg, list).
//   Detach: take the client out; when the list is empty, RemoveWindowSubclass(hwnd, ClientsProc,
//           msg) and let the list go.
#pragma once

#include "platform/base/win_types.h"

namespace win {

using SUBCLASSPROC = LRESULT (*)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                 UINT_PTR id_subclass, DWORD_PTR ref_data);

// Adds the entry on top of the window's entries, or gives an existing one new reference data.
// FALSE for a null procedure (ERROR_INVALID_PARAMETER), a window that cannot take entries (above)
// or no memory for the entry (ERROR_NOT_ENOUGH_MEMORY).
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass, DWORD_PTR ref_data);
// TRUE with the entry's reference data (when `ref_data` is given); FALSE (and 0) without the entry.
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass, DWORD_PTR* ref_data);
// Takes the entry out; FALSE when the window has no such entry.
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id_subclass);
// From inside a subclass procedure of `hwnd`: calls the next live entry below it, or the window's
// previous procedure. Called anywhere else it does nothing and returns 0.
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace win
