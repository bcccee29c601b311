/*
 * Hands out stacking positions as bits of one number that all popups share.
 */
#include "app/periphery/popup_slots.h"

namespace app {

namespace {

std::uint32_t Bit(int slot) {
  return 1u << (slot - 1);
}

}  // namespace

PopupSlots& PopupSlots::Shared() {
  static PopupSlots slots;
  return slots;
}

int PopupSlots::Take() {
  for (int slot = 1; slot < kPopupSlotCount; ++slot) {
    if (!(taken_ & Bit(slot))) {
      taken_ |= Bit(slot);
      return slot;
    }
  }
  // With slots 1 to 7 taken the mask goes from 0x7F to 0xFF, and later calls get 8 again.
  taken_ |= Bit(kPopupSlotCount);
  return kPopupSlotCount;
}

void PopupSlots::Release(int slot) {
  if (slot >= 1 && slot <= kPopupSlotCount)
    taken_ &= ~Bit(slot);
}

}  // namespace app
