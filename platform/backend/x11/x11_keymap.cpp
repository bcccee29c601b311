/*
 * Translates between X key symbols and virtual keys. Letters, digits and function keys are
 * computed from their ranges, and other keys come from one table scanned in either direction.
 * HandleKey, FollowKeyboard and HandleHotKey go from symbol to key; GrabHotKey and ReleaseHotKey
 * go back. Several symbols can share a virtual key, so a round trip may return a different symbol.
 */
#include "platform/backend/x11/x11_keymap.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace win::detail {

namespace {

// Keys whose symbol is not a letter or digit. The first entry for a virtual key is the symbol it
// maps back to.
constexpr std::pair<KeySym, int> kKeys[] = {
    {XK_BackSpace, 0x08},   {XK_Tab, 0x09},          {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},       {XK_Return, 0x0D},       {XK_KP_Enter, 0x0D},
    {XK_Shift_L, 0x10},     {XK_Shift_R, 0x10},      {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},   {XK_Alt_L, 0x12},        {XK_Alt_R, 0x12},
    {XK_Pause, 0x13},       {XK_Caps_Lock, 0x14},    {XK_Escape, 0x1B},
    {XK_space, 0x20},       {XK_Prior, 0x21},        {XK_KP_Prior, 0x21},
    {XK_Next, 0x22},        {XK_KP_Next, 0x22},      {XK_End, 0x23},
    {XK_KP_End, 0x23},      {XK_Home, 0x24},         {XK_KP_Home, 0x24},
    {XK_Left, 0x25},        {XK_KP_Left, 0x25},      {XK_Up, 0x26},
    {XK_KP_Up, 0x26},       {XK_Right, 0x27},        {XK_KP_Right, 0x27},
    {XK_Down, 0x28},        {XK_KP_Down, 0x28},      {XK_Print, 0x2C},
    {XK_Insert, 0x2D},      {XK_KP_Insert, 0x2D},    {XK_Delete, 0x2E},
    {XK_KP_Delete, 0x2E},   {XK_Super_L, 0x5B},      {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},        {XK_KP_0, 0x60},         {XK_KP_1, 0x61},
    {XK_KP_2, 0x62},        {XK_KP_3, 0x63},         {XK_KP_4, 0x64},
    {XK_KP_5, 0x65},        {XK_KP_6, 0x66},         {XK_KP_7, 0x67},
    {XK_KP_8, 0x68},        {XK_KP_9, 0x69},         {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},      {XK_KP_Separator, 0x6C}, {XK_KP_Subtract, 0x6D},
    {XK_KP_Decimal, 0x6E},  {XK_KP_Divide, 0x6F},    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91}, {XK_semicolon, 0xBA},    {XK_equal, 0xBB},
    {XK_comma, 0xBC},       {XK_minus, 0xBD},        {XK_period, 0xBE},
    {XK_slash, 0xBF},       {XK_grave, 0xC0},        {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},   {XK_bracketright, 0xDD}, {XK_apostrophe, 0xDE},
};

constexpr int kVkF1 = 0x70;
// F1 to F24 take 0x70 to 0x87, which no table entry uses.
constexpr int kFunctionKeys = 24;

}  // namespace

int VirtualKeyFromKeySym(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z)
    return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z)
    return static_cast<int>(sym);
  // Digit symbols have their ASCII codes, which are also the virtual keys. Keypad digits are other
  // symbols and come from the table.
  if (sym >= XK_0 && sym <= XK_9)
    return static_cast<int>(sym);
  // XK_F5 is four past XK_F1 and gives 0x74.
  if (sym >= XK_F1 && sym < XK_F1 + kFunctionKeys)
    return kVkF1 + static_cast<int>(sym - XK_F1);
  for (const auto& [key, vk] : kKeys) {
    if (key == sym)
      return vk;
  }
  return 0;
}

KeySym KeySymFromVirtualKey(int vk) {
  // A letter comes back as its lower-case symbol, so XK_Q goes to 'Q' and returns as XK_q.
  if (vk >= 'A' && vk <= 'Z')
    return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9')
    return static_cast<KeySym>(vk);
  if (vk >= kVkF1 && vk < kVkF1 + kFunctionKeys)
    return XK_F1 + (vk - kVkF1);
  // Table order decides here: 0x0D gives XK_Return, not XK_KP_Enter, and 0x10 gives XK_Shift_L.
  // Reordering entries changes which key a hot key grabs.
  for (const auto& [key, mapped] : kKeys) {
    if (mapped == vk)
      return key;
  }
  return NoSymbol;
}

}  // namespace win::detail
