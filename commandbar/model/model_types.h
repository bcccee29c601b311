// The vocabulary of the command bar model: button styles, the change codes that bars pass to
// the controls showing them, shortcut modifier bits, the add-or-remove states and the
// position-or-key argument of the lookups.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace commandbar {

enum EButtonStyle : std::int32_t {
  eButtonStyleNormal = 0,
  eSeparator = 1,      // never drawn enabled; delimits option groups
  eSplit = 2,          // the last 11 pixels (the first 11 right to left) are a drop part
  ePanel = 3,          // shows a control of the host over the button
  eCheck = 4,          // Checked toggles when chosen
  eRadio = 5,          // option item: one of its group stays checked once one was
  eRadioNullable = 6,  // option item whose group may be left with none checked
};

inline bool TakesCheckedState(std::int32_t style) {
  return style == eCheck || style == eRadio || style == eRadioNullable;
}

// What changed, as a bar tells the controls that show it (code 2 is not used).
enum EBarChange : std::int32_t {
  eBarChangeButtons = 1,  // buttons added or removed
  eBarChangeTitle = 3,
  eBarChangeSize = 4,     // a button's size may have changed
  eBarChangeState = 5,    // a button's enabled or locked state
  eBarChangeChecked = 6,  // a button's checked state
};

// Bits of a shortcut's modifiers, added together.
enum EShortcutModifiers : std::int32_t { eShiftMask = 1, eCtrlMask = 2, eAltMask = 4 };

// The built-in bar of the chevron menu that lists a tool bar's buttons to show or hide them (the
// key compared exactly, letter case included).
inline constexpr char16_t kAddRemoveBarKey[] = u"CHEVRON:ADDORREMOVE";

// A button's place in the chevron's add-or-remove list.
inline constexpr std::int32_t kAddRemoveEntryHidden = 0;  // listed, its button hidden
inline constexpr std::int32_t kAddRemoveEntryShown = 1;   // listed, its button shown
inline constexpr std::int32_t kNotInAddRemoveList = 2;    // an ordinary button

// A 1-based position or a key. A key is always a key, even when it looks like a number.
using IndexOrKey = std::variant<std::int32_t, std::u16string>;

}  // namespace commandbar
