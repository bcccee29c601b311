// Global memory blocks behind opaque handles.
#include "platform/window/global_memory.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/base/handle_table.h"

namespace win {

namespace {

struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
};

detail::HandleTable<Block>& Blocks() {
  static detail::HandleTable<Block> table{detail::HandleTag::kGlobalMemory};
  return table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  try {
    auto block = std::make_shared<Block>();
    block->bytes.assign(bytes, 0);
    return detail::ToHandle<HGLOBAL>(Blocks().Add(block));
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

LPVOID GlobalLock(HGLOBAL memory) {
  auto block = Blocks().Get(detail::FromHandle(memory));
  if (!block)
    return nullptr;
  ++block->locks;
  // A zero-byte block still gives a valid, unique pointer.
  if (block->bytes.empty())
    block->bytes.reserve(1);
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  auto block = Blocks().Get(detail::FromHandle(memory));
  if (!block || block->locks == 0)
    return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL memory) {
  auto block = Blocks().Get(detail::FromHandle(memory));
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  return Blocks().Remove(detail::FromHandle(memory)) ? nullptr : memory;
}

}  // namespace win
