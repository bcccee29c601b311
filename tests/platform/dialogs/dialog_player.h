// Plays the user on a dialog that runs its own modal loop. Each step runs from an idle callback,
// one step each time the dialog's loop has nothing else to do; input is injected, not pumped, so
// that the dialog's own loop and its dialog manager take it as they take the user's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace win::testing {

class DialogPlayer {
 public:
  // A step returns false to be asked again at the next idle turn (to wait for something); the
  // layer's clock moves on to the next timer meanwhile.
  using Step = std::function<bool()>;
  explicit DialogPlayer(std::vector<Step> steps);
  ~DialogPlayer();
  DialogPlayer(const DialogPlayer&) = delete;
  DialogPlayer& operator=(const DialogPlayer&) = delete;

  bool Finished() const { return next_ == steps_.size(); }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int idle_ = 0;
};

// A step that always acts.
DialogPlayer::Step Do(std::function<void()> action);

// The open drawn dialog (class "LingvaroDialog"), and its control with `id`.
HWND OpenDialog();
HWND DialogItem(int id);

// Input for the dialog's loop, at a point of a control's client area (its centre by default).
void InjectClick(HWND control);
void InjectClickAt(HWND control, POINT client);
void InjectDoubleClickAt(HWND control, POINT client);

// Rows of a list box: their texts, and a point inside a row (which is scrolled to the top).
std::vector<std::u16string> ListRows(HWND list);
POINT RowPoint(HWND list, int row);
int RowOf(HWND list, std::u16string_view text);

std::u16string TextOf(HWND hwnd);
// The text of a ComboBoxEx's selected item.
std::u16string ComboText(HWND combo_ex);

}  // namespace win::testing
