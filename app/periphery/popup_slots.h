// The stacking slots of the popup notifiers: slot k (1 to 8) stands k popup heights above the
// bottom of the work area. Shared by every popup of the program.
#pragma once

#include <cstdint>

namespace app {

inline constexpr int kPopupSlotCount = 8;

class PopupSlots {
 public:
  // The slots of the whole program.
  static PopupSlots& Shared();

  // The lowest free slot of 1 to 7, now taken; when all seven are taken, slot 8, which any
  // number of popups share.
  int Take();
  // Frees a slot taken before (nothing for a number outside 1 to 8).
  void Release(int slot);
  // Bit k-1 set for each taken slot k.
  std::uint32_t Taken() const { return taken_; }

 private:
  std::uint32_t taken_ = 0;
};

}  // namespace app
