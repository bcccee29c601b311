/*
 * Translates between virtual keys, scan codes, characters and key names by searching fixed tables.
 * The physical keys are the same for both layouts; characters follow the United States rules, with
 * the Russian tables consulted first when that layout is selected. CharFromKey goes from key to
 * character and VkKeyScanW goes back over the same tables, so an edit to a character table moves
 * both directions. The selected layout is one atomic value shared by all threads, and a reset
 * returns it to the United States layout.
 */
#include "platform/window/keyboard_layout.h"

#include <array>
#include <atomic>
#include <string>

#include "platform/base/reset.h"
#include "platform/window/input.h"
#include "platform/window/text_util.h"

namespace win {

namespace detail {

namespace {

// Searches take the first match, so order counts: VK_RETURN appears twice, and the main Enter must
// stay ahead of the numeric one for KeyByVk to find it. The pair of scan code and extended flag is
// unique. Modifiers are listed by side, not under their generic keys.
constexpr KeyInfo kKeys[] = {
    {VK_ESCAPE, 0x01, false, u"Esc"},
    {'1', 0x02, false, u"1"},
    {'2', 0x03, false, u"2"},
    {'3', 0x04, false, u"3"},
    {'4', 0x05, false, u"4"},
    {'5', 0x06, false, u"5"},
    {'6', 0x07, false, u"6"},
    {'7', 0x08, false, u"7"},
    {'8', 0x09, false, u"8"},
    {'9', 0x0A, false, u"9"},
    {'0', 0x0B, false, u"0"},
    {VK_OEM_MINUS, 0x0C, false, u"-"},
    {VK_OEM_PLUS, 0x0D, false, u"="},
    {VK_BACK, 0x0E, false, u"Backspace"},
    {VK_TAB, 0x0F, false, u"Tab"},
    {'Q', 0x10, false, u"Q"},
    {'W', 0x11, false, u"W"},
    {'E', 0x12, false, u"E"},
    {'R', 0x13, false, u"R"},
    {'T', 0x14, false, u"T"},
    {'Y', 0x15, false, u"Y"},
    {'U', 0x16, false, u"U"},
    {'I', 0x17, false, u"I"},
    {'O', 0x18, false, u"O"},
    {'P', 0x19, false, u"P"},
    {VK_OEM_4, 0x1A, false, u"["},
    {VK_OEM_6, 0x1B, false, u"]"},
    {VK_RETURN, 0x1C, false, u"Enter"},
    {VK_LCONTROL, 0x1D, false, u"Ctrl"},
    {'A', 0x1E, false, u"A"},
    {'S', 0x1F, false, u"S"},
    {'D', 0x20, false, u"D"},
    {'F', 0x21, false, u"F"},
    {'G', 0x22, false, u"G"},
    {'H', 0x23, false, u"H"},
    {'J', 0x24, false, u"J"},
    {'K', 0x25, false, u"K"},
    {'L', 0x26, false, u"L"},
    {VK_OEM_1, 0x27, false, u";"},
    {VK_OEM_7, 0x28, false, u"'"},
    {VK_OEM_3, 0x29, false, u"`"},
    {VK_LSHIFT, 0x2A, false, u"Shift"},
    {VK_OEM_5, 0x2B, false, u"\\"},
    {'Z', 0x2C, false, u"Z"},
    {'X', 0x2D, false, u"X"},
    {'C', 0x2E, false, u"C"},
    {'V', 0x2F, false, u"V"},
    {'B', 0x30, false, u"B"},
    {'N', 0x31, false, u"N"},
    {'M', 0x32, false, u"M"},
    {VK_OEM_COMMA, 0x33, false, u","},
    {VK_OEM_PERIOD, 0x34, false, u"."},
    {VK_OEM_2, 0x35, false, u"/"},
    {VK_RSHIFT, 0x36, false, u"Right Shift"},
    {VK_MULTIPLY, 0x37, false, u"Num *"},
    {VK_LMENU, 0x38, false, u"Alt"},
    {VK_SPACE, 0x39, false, u"Space"},
    {VK_CAPITAL, 0x3A, false, u"Caps Lock"},
    {VK_F1, 0x3B, false, u"F1"},
    {VK_F2, 0x3C, false, u"F2"},
    {VK_F3, 0x3D, false, u"F3"},
    {VK_F4, 0x3E, false, u"F4"},
    {VK_F5, 0x3F, false, u"F5"},
    {VK_F6, 0x40, false, u"F6"},
    {VK_F7, 0x41, false, u"F7"},
    {VK_F8, 0x42, false, u"F8"},
    {VK_F9, 0x43, false, u"F9"},
    {VK_F10, 0x44, false, u"F10"},
    {VK_PAUSE, 0x45, false, u"Pause"},
    {VK_SCROLL, 0x46, false, u"Scroll Lock"},
    {VK_NUMPAD0 + 7, 0x47, false, u"Num 7"},
    {VK_NUMPAD0 + 8, 0x48, false, u"Num 8"},
    {VK_NUMPAD0 + 9, 0x49, false, u"Num 9"},
    {VK_SUBTRACT, 0x4A, false, u"Num -"},
    {VK_NUMPAD0 + 4, 0x4B, false, u"Num 4"},
    {VK_NUMPAD0 + 5, 0x4C, false, u"Num 5"},
    {VK_NUMPAD0 + 6, 0x4D, false, u"Num 6"},
    {VK_ADD, 0x4E, false, u"Num +"},
    {VK_NUMPAD0 + 1, 0x4F, false, u"Num 1"},
    {VK_NUMPAD0 + 2, 0x50, false, u"Num 2"},
    {VK_NUMPAD0 + 3, 0x51, false, u"Num 3"},
    {VK_NUMPAD0, 0x52, false, u"Num 0"},
    {VK_DECIMAL, 0x53, false, u"Num Del"},
    {VK_F11, 0x57, false, u"F11"},
    {VK_F12, 0x58, false, u"F12"},
    {VK_RETURN, 0x1C, true, u"Num Enter"},
    {VK_RCONTROL, 0x1D, true, u"Right Ctrl"},
    {VK_DIVIDE, 0x35, true, u"Num /"},
    {VK_SNAPSHOT, 0x37, true, u"Prnt Scrn"},
    {VK_RMENU, 0x38, true, u"Right Alt"},
    {VK_NUMLOCK, 0x45, true, u"Num Lock"},
    {VK_HOME, 0x47, true, u"Home"},
    {VK_UP, 0x48, true, u"Up"},
    {VK_PRIOR, 0x49, true, u"Page Up"},
    {VK_LEFT, 0x4B, true, u"Left"},
    {VK_RIGHT, 0x4D, true, u"Right"},
    {VK_END, 0x4F, true, u"End"},
    {VK_DOWN, 0x50, true, u"Down"},
    {VK_NEXT, 0x51, true, u"Page Down"},
    {VK_INSERT, 0x52, true, u"Insert"},
    {VK_DELETE, 0x53, true, u"Delete"},
    {VK_LWIN, 0x5B, true, u"Left Windows"},
    {VK_RWIN, 0x5C, true, u"Right Windows"},
    {VK_APPS, 0x5D, true, u"Application"},
};

// Unshifted and shifted characters of the punctuation keys.
struct Punctuation {
  int vk;
  char16_t plain;
  char16_t shifted;
};
constexpr Punctuation kPunctuation[] = {
    {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
    {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
    {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},
};
// Indexed by the digit, so the character for Shift+0 comes first: index 2 gives '@' for Shift+2.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

// The Russian layout: its letters on the keys, the characters it puts on the shifted digits and
// the two keys whose punctuation differs; every other key is as in the United States layout.
struct LayoutLetter {
  int vk;
  char16_t small;
  char16_t capital;
};
// Several keys that carry punctuation in the United States layout carry letters here, such as
// VK_OEM_4 with х for '['. Being letters, they also obey Caps Lock, which punctuation does not.
constexpr LayoutLetter kRussianLetters[] = {
    {'Q', u'й', u'Й'},          {'W', u'ц', u'Ц'},           {'E', u'у', u'У'},
    {'R', u'к', u'К'},          {'T', u'е', u'Е'},           {'Y', u'н', u'Н'},
    {'U', u'г', u'Г'},          {'I', u'ш', u'Ш'},           {'O', u'щ', u'Щ'},
    {'P', u'з', u'З'},          {VK_OEM_4, u'х', u'Х'},      {VK_OEM_6, u'ъ', u'Ъ'},
    {'A', u'ф', u'Ф'},          {'S', u'ы', u'Ы'},           {'D', u'в', u'В'},
    {'F', u'а', u'А'},          {'G', u'п', u'П'},           {'H', u'р', u'Р'},
    {'J', u'о', u'О'},          {'K', u'л', u'Л'},           {'L', u'д', u'Д'},
    {VK_OEM_1, u'ж', u'Ж'},     {VK_OEM_7, u'э', u'Э'},      {'Z', u'я', u'Я'},
    {'X', u'ч', u'Ч'},          {'C', u'с', u'С'},           {'V', u'м', u'М'},
    {'B', u'и', u'И'},          {'N', u'т', u'Т'},           {'M', u'ь', u'Ь'},
    {VK_OEM_COMMA, u'б', u'Б'}, {VK_OEM_PERIOD, u'ю', u'Ю'}, {VK_OEM_3, u'ё', u'Ё'},
};
// Indexed by the digit like kShiftedDigits: index 3 gives '№' for Shift+3.
constexpr char16_t kRussianShiftedDigits[] = u")!\"№;%:?*(";
constexpr Punctuation kRussianPunctuation[] = {
    {VK_OEM_2, u'.', u','},
    {VK_OEM_5, u'\\', u'/'},
};

std::atomic<KeyboardLayoutId>& LayoutSetting() {
  static std::atomic<KeyboardLayoutId> layout = [] {
    // The hook is registered when the setting is first used. It reaches this same static through
    // SelectKeyboardLayout, so it must not run during the initialisation.
    RegisterResetHook([] { SelectKeyboardLayout(KeyboardLayoutId::kUnitedStates); });
    return KeyboardLayoutId::kUnitedStates;
  }();
  return layout;
}

bool RussianSelected() {
  return SelectedKeyboardLayout() == KeyboardLayoutId::kRussian;
}

// Null means the key has no Russian letter. The pointer refers to a constant table and stays valid
// for the whole run.
const LayoutLetter* RussianLetterOnKey(int vk) {
  for (const LayoutLetter& letter : kRussianLetters) {
    if (letter.vk == vk)
      return &letter;
  }
  return nullptr;
}

// The character of a key of the Russian layout where it differs from the United States one.
std::optional<char16_t> RussianCharFromKey(int vk, bool shift, bool caps_lock) {
  // Shift and Caps Lock cancel out: Q gives Й with either one and й with both or neither.
  if (const LayoutLetter* letter = RussianLetterOnKey(vk))
    return shift != caps_lock ? letter->capital : letter->small;
  if (vk >= '0' && vk <= '9' && shift)
    return kRussianShiftedDigits[vk - '0'];
  for (const Punctuation& p : kRussianPunctuation) {
    if (p.vk == vk)
      return shift ? p.shifted : p.plain;
  }
  // Plain digits, Space, the numeric keypad and the like end up here, and CharFromKey goes on with
  // the United States rules.
  return std::nullopt;
}

int GenericVk(int vk) {
  switch (vk) {
    case VK_SHIFT:
      return VK_LSHIFT;
    case VK_CONTROL:
      return VK_LCONTROL;
    case VK_MENU:
      return VK_LMENU;
    default:
      return vk;
  }
}

}  // namespace

const KeyInfo* KeyByVk(int vk) {
  // The table has no generic modifiers, so VK_SHIFT is looked up as the left Shift and yields scan
  // code 0x2A.
  vk = GenericVk(vk);
  for (const KeyInfo& k : kKeys) {
    if (k.vk == vk)
      return &k;
  }
  return nullptr;
}

const KeyInfo* KeyByScan(WORD scan, bool extended) {
  for (const KeyInfo& k : kKeys) {
    // The flag is part of the key's identity: scan code 0x48 is Num 8 without it and Up with it.
    if (k.scan == scan && k.extended == extended)
      return &k;
  }
  return nullptr;
}

void SelectKeyboardLayout(KeyboardLayoutId layout) {
  LayoutSetting() = layout;
}

KeyboardLayoutId SelectedKeyboardLayout() {
  return LayoutSetting();
}

std::optional<char16_t> CharFromKey(int vk, bool shift, bool ctrl, bool alt, bool caps_lock) {
  // Ctrl and Alt together make no character in either layout. Alt alone does not change the
  // result.
  if (ctrl && alt)
    return std::nullopt;
  // With Ctrl down the Russian tables are passed over, so Ctrl+C gives character 3 in both
  // layouts.
  if (!ctrl && RussianSelected()) {
    if (auto ch = RussianCharFromKey(vk, shift, caps_lock))
      return ch;
  }
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl)
      return static_cast<char16_t>(vk - 'A' + 1);
    bool upper = shift != caps_lock;
    // Virtual keys of letters equal their capitals, and the small letters lie 32 higher: 'A' is
    // 65, 'a' is 97.
    return static_cast<char16_t>(upper ? vk : vk + 32);
  }
  // Past the letters, these five keys are the ones that make a character with Ctrl. Returning here
  // keeps Ctrl+1 from typing a '1'.
  if (ctrl) {
    if (vk == VK_OEM_4)
      return u'\x1B';
    if (vk == VK_OEM_5)
      return u'\x1C';
    if (vk == VK_OEM_6)
      return u'\x1D';
    if (vk == VK_RETURN)
      return u'\n';
    if (vk == VK_BACK)
      return u'\x7F';
    return std::nullopt;
  }
  // From here on Caps Lock has no effect; Shift alone picks the second character of digits and
  // punctuation.
  if (vk >= '0' && vk <= '9')
    return shift ? kShiftedDigits[vk - '0'] : static_cast<char16_t>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    return static_cast<char16_t>(u'0' + vk - VK_NUMPAD0);
  for (const Punctuation& p : kPunctuation) {
    if (p.vk == vk)
      return shift ? p.shifted : p.plain;
  }
  switch (vk) {
    case VK_SPACE:
      return u' ';
    case VK_RETURN:
      return u'\r';
    case VK_TAB:
      return u'\t';
    case VK_BACK:
      return u'\b';
    case VK_ESCAPE:
      return u'\x1B';
    case VK_MULTIPLY:
      return u'*';
    case VK_ADD:
      return u'+';
    case VK_SUBTRACT:
      return u'-';
    case VK_DECIMAL:
      return u'.';
    case VK_DIVIDE:
      return u'/';
    default:
      return std::nullopt;
  }
}

}  // namespace detail

namespace {

// The low byte of a scan result is the virtual key and the high byte the modifiers: 'A' gives
// 0x141, Shift plus key 0x41.
constexpr int kShift = 0x100;
constexpr int kCtrl = 0x200;

SHORT UnitedStatesKeyScan(WCHAR ch) {
  if (ch >= u'a' && ch <= u'z')
    return static_cast<SHORT>(ch - 32);
  if (ch >= u'A' && ch <= u'Z')
    return static_cast<SHORT>(kShift | ch);
  if (ch >= u'0' && ch <= u'9')
    return static_cast<SHORT>(ch);
  for (int d = 0; d < 10; ++d) {
    if (detail::kShiftedDigits[d] == ch)
      return static_cast<SHORT>(kShift | ('0' + d));
  }
  for (const auto& p : detail::kPunctuation) {
    if (p.plain == ch)
      return static_cast<SHORT>(p.vk);
    if (p.shifted == ch)
      return static_cast<SHORT>(kShift | p.vk);
  }
  // These must come before the Ctrl+letter range below, which overlaps them: character 8 is
  // answered as Backspace, not Ctrl+H, and 13 as Enter, not Ctrl+M.
  switch (ch) {
    case u' ':
      return VK_SPACE;
    case u'\r':
      return VK_RETURN;
    case u'\t':
      return VK_TAB;
    case u'\b':
      return VK_BACK;
    case u'\x1B':
      return VK_ESCAPE;
    default:
      break;
  }
  // What remains of the control characters maps to Ctrl and a letter: 10 gives 0x24A, Ctrl+J.
  // Anything else, zero included, has no key and gives -1.
  if (ch >= 1 && ch <= 26)
    return static_cast<SHORT>(kCtrl | ('A' + ch - 1));
  return -1;
}

// The Russian layout's own characters first; then the keys it shares with the United States
// layout, provided the key really makes that character here (Latin letters make none).
SHORT RussianKeyScan(WCHAR ch) {
  for (const detail::LayoutLetter& letter : detail::kRussianLetters) {
    if (letter.small == ch)
      return static_cast<SHORT>(letter.vk);
    if (letter.capital == ch)
      return static_cast<SHORT>(kShift | letter.vk);
  }
  if (const SHORT scan = UnitedStatesKeyScan(ch); scan != -1) {
    const int vk = scan & 0xFF;
    const bool shift = (scan & kShift) != 0;
    const bool ctrl = (scan & kCtrl) != 0;
    // Typing the key back weeds out those whose meaning differs. For '.', the United States answer
    // is VK_OEM_PERIOD, which makes ю here, so it is refused and the punctuation table below gives
    // VK_OEM_2.
    if (detail::CharFromKey(vk, shift, ctrl, false, false) == ch)
      return scan;
  }
  // Reached by characters that moved to another key, such as ';': its United States key makes ж
  // here, so the answer is Shift+4, 0x134.
  for (int d = 0; d < 10; ++d) {
    if (detail::kRussianShiftedDigits[d] == ch)
      return static_cast<SHORT>(kShift | ('0' + d));
  }
  for (const auto& p : detail::kRussianPunctuation) {
    if (p.plain == ch)
      return static_cast<SHORT>(p.vk);
    if (p.shifted == ch)
      return static_cast<SHORT>(kShift | p.vk);
  }
  return -1;
}

}  // namespace

SHORT VkKeyScanW(WCHAR ch) {
  return detail::RussianSelected() ? RussianKeyScan(ch) : UnitedStatesKeyScan(ch);
}

UINT MapVirtualKeyW(UINT code, UINT map_type) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC: {
      const detail::KeyInfo* k = detail::KeyByVk(static_cast<int>(code));
      return k ? k->scan : 0;
    }
    case MAPVK_VK_TO_VSC_EX: {
      const detail::KeyInfo* k = detail::KeyByVk(static_cast<int>(code));
      if (!k)
        return 0;
      // The 0xE0 prefix tells apart keys that share a scan code: VK_UP gives 0xE048, where
      // MAPVK_VK_TO_VSC gives a bare 0x48.
      return k->extended ? 0xE000u | k->scan : k->scan;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      const detail::KeyInfo* k = detail::KeyByScan(static_cast<WORD>(code & 0xFF), false);
      if (!k)
        return 0;
      if (map_type == MAPVK_VSC_TO_VK_EX)
        return static_cast<UINT>(k->vk);
      // Without the EX variant the side is dropped: 0x36 gives VK_SHIFT, not VK_RSHIFT. Both Shift
      // keys need the test, but right Ctrl and right Alt are extended keys, which the lookup above
      // does not return.
      if (k->vk == VK_LSHIFT || k->vk == VK_RSHIFT)
        return VK_SHIFT;
      if (k->vk == VK_LCONTROL)
        return VK_CONTROL;
      if (k->vk == VK_LMENU)
        return VK_MENU;
      return static_cast<UINT>(k->vk);
    }
    case MAPVK_VK_TO_CHAR: {
      int vk = static_cast<int>(code);
      if (detail::RussianSelected()) {
        // Letter keys answer with their capital although no Shift is asked for. CharFromKey would
        // give the small letter, so letters are settled before it is called.
        if (const detail::LayoutLetter* letter = detail::RussianLetterOnKey(vk))
          return letter->capital;
      }
      if (vk >= 'A' && vk <= 'Z')
        return static_cast<UINT>(vk);
      auto ch = detail::CharFromKey(vk, false, false, false, false);
      return ch ? *ch : 0;
    }
    default:
      return 0;
  }
}

int GetKeyNameTextW(LONG lparam, LPWSTR buffer, int size) {
  // The argument is laid out like the lParam of a key message, so a program can pass that on
  // unchanged: 0x00360000 names the right Shift.
  WORD scan = static_cast<WORD>((lparam >> 16) & 0xFF);
  bool extended = ((lparam >> 24) & 1) != 0;
  bool no_side = ((lparam >> 25) & 1) != 0;  // "do not care" about left and right
  const detail::KeyInfo* k = detail::KeyByScan(scan, extended);
  // Falls back to the other extended state, so F1 is still named when its message carries the
  // extended bit. If that fails too, the buffer is left untouched.
  if (!k)
    k = detail::KeyByScan(scan, !extended);
  if (!k)
    return 0;
  std::u16string name = k->name;
  // With bit 25 set, 0x02360000 gives "Shift" for the right Shift. The space in the prefix
  // matters: it keeps the arrow key named "Right" whole.
  if (no_side && name.rfind(u"Right ", 0) == 0)
    name = name.substr(6);
  return detail::window_text::CopyToBuffer(name, buffer, size);
}

}  // namespace win
