// What the translation core uses of the main window: its two language lists, its two speaker
// controls, its public `SourceFile` text and its pane area. The main window implements it.
#pragma once

#include <string>

#include "platform/base/win_types.h"

namespace core {

class TranslatorHost {
 public:
  virtual ~TranslatorHost() = default;
  // `ListIndex` of the target list (`LangCodes` index; -1 for no selection).
  virtual int TargetListIndex() = 0;
  // `ListIndex` of the source list (`LangCodes` index + 2; 0 detect, 1 dash line).
  virtual int SourceListIndex() = 0;
  // The speakers: 0 beside the target list for the translation, 1 for the source.
  virtual void NavigateSpeaker(int speaker, const std::u16string& path) = 0;
  virtual void SetSpeakerVisible(int speaker, bool visible) = 0;
  virtual void SetSourceFile(const std::u16string& path) = 0;
  // The window that holds the panes (`Pic1`).
  virtual win::HWND PaneArea() = 0;
};

}  // namespace core
