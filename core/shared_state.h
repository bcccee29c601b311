// The translator's shared state, kept by the translation core for the whole run and changed
// by the main window from the user's actions.
#pragma once

#include <array>
#include <string>

#include "core/history.h"
#include "platform/base/win_types.h"

namespace core {

struct SharedState {
  // The four text panes: source, translation, romanisation, dictionary.
  win::HWND hEditSource = nullptr;
  win::HWND hEditResult = nullptr;
  win::HWND hEditRoman = nullptr;
  win::HWND hEditDict = nullptr;

  std::u16string sUiLang;      // "1" to "6"
  int iStyle = 0;              // visual style 0 to 3
  std::u16string sLangFrom;    // source code; empty lets the service detect it
  std::u16string sLangInto;    // target code
  std::u16string sLangHl;      // service interface language code
  bool bCacheOn = false;       // write a history slot after each translation
  bool bExitApp = false;       // closing the main window ends the translator
  bool bSelfCopy = false;      // the last clipboard change is the translator's own copy
  std::u16string sUpdateInfo;  // last fetched update-information record

  // Live speech pages: entry 0 the translation, entry 1 the source.
  std::array<std::u16string, 2> SpeechPage;
  bool bSpeakTo = false;
  bool bSpeakFrom = false;

  // History slots: per slot the four texts (source, translation, romanisation, dictionary),
  // the target and source list indexes and whether each speech page was copied.
  std::array<std::array<std::u16string, 4>, kHistorySlots> HistText;
  std::array<int, kHistorySlots> HistTo{};
  std::array<int, kHistorySlots> HistFrom{};
  std::array<bool, kHistorySlots> HistSpeakTo{};
  std::array<bool, kHistorySlots> HistSpeakFrom{};
  int iHistNext = 0;  // the slot the next cached translation writes
  int iHistCur = 0;   // the slot written last (stepped by Back)
};

// The process-wide instance; the layer's reset returns it to its initial state.
SharedState& Shared();

}  // namespace core
