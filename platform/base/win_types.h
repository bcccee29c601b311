// Basic types of the Windows-shaped interface layer (namespace win).
//
// Handles are opaque, typed values: a handle encodes a table tag, a slot and a generation (see
// handle_table.h), so a stale or foreign handle is recognised and the call fails the way Windows
// fails. Handle values fit in 32 bits, like the values callers may keep in 32-bit fields.
#pragma once

#include <cstdint>
#include <string>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using WCHAR = char16_t;
using CHAR = char;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = WORD;
using COLORREF = DWORD;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = CHAR*;
using LPCSTR = const CHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using HANDLE = void*;
using HGDIOBJ = void*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Each name gets a struct of its own, so HWND and HDC are different pointer types and passing one
// for the other does not compile. HANDLE and HGDIOBJ are void*, so they take a typed handle
// without a cast, but the way back needs one. The pointer holds an encoded value, not an address,
// and must not be dereferenced.
#define WIN_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  using name = name##__*

WIN_DECLARE_HANDLE(HWND);
WIN_DECLARE_HANDLE(HDC);
WIN_DECLARE_HANDLE(HPEN);
WIN_DECLARE_HANDLE(HBRUSH);
WIN_DECLARE_HANDLE(HFONT);
WIN_DECLARE_HANDLE(HBITMAP);
WIN_DECLARE_HANDLE(HRGN);
WIN_DECLARE_HANDLE(HPALETTE);
WIN_DECLARE_HANDLE(HICON);
WIN_DECLARE_HANDLE(HMENU);
WIN_DECLARE_HANDLE(HHOOK);
WIN_DECLARE_HANDLE(HINSTANCE);
WIN_DECLARE_HANDLE(HMONITOR);
WIN_DECLARE_HANDLE(HKEY);
WIN_DECLARE_HANDLE(HIMAGELIST);
WIN_DECLARE_HANDLE(HTHEME);
WIN_DECLARE_HANDLE(HDWP);
// The trailing underscore keeps this typed name apart from HGLOBAL, which is an alias of void*
// below.
WIN_DECLARE_HANDLE(HGLOBAL_);

#undef WIN_DECLARE_HANDLE

using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGLOBAL = HANDLE;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// By the Windows convention right and bottom lie just outside the rectangle, so its width is right
// - left and its height bottom - top.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Bits above the low 32 are ignored by this pair: 0x12345678 gives 0x5678 here and 0x1234 from
// HIWORD.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The cast to SHORT brings back the sign, which matters while the mouse is captured and can be
// left of or above the window: the low word 0xFFFB becomes -5, not 65531.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(lp)); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(lp)); }
// The high half is widened before the shift; a WORD would be promoted to a signed int, and 0x8000
// << 16 does not fit in that.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Both halves are cut to 16 bits, so -5 is stored as 0xFFFB and GET_X_LPARAM reads it back as -5,
// while values outside -32768..32767 wrap. The result comes from an unsigned 32-bit value, so with
// a 64-bit LPARAM it is not sign-extended: (0, -1) gives 0xFFFF0000, a positive number.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
constexpr LRESULT MAKELRESULT(int lo, int hi) { return static_cast<LRESULT>(MAKELPARAM(lo, hi)); }

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. The masks keep a component from
// spilling into its neighbour, so 256 counts as 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Length of a NUL-terminated UTF-16 text; 0 for a null pointer.
inline std::size_t WideLength(LPCWSTR s) {
  return s ? std::char_traits<char16_t>::length(s) : 0;
}

}  // namespace win
