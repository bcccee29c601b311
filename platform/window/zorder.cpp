/*
 * Keeps each parent's `children` vector in z-order, with the topmost window at index 0. A
 * placement takes the window out of the list, works out an index for it in what remains, and
 * inserts it there. Under the desktop the index also depends on the WS_EX_TOPMOST bit, which the
 * placement may change, and the windows owned by the placed one are then moved to sit above it.
 * Under other parents there are no bands and the bit is left alone.
 */
#include "platform/window/zorder.h"

#include <algorithm>

#include "platform/window/styles.h"

namespace win::detail {

namespace {

bool IsTopmost(const WindowPtr& w) {
  return (w->ex_style & WS_EX_TOPMOST) != 0;
}

// Returns the list's size when all windows are topmost, which is then also the right insertion
// point.
std::size_t FirstNonTopmost(const std::vector<WindowPtr>& list) {
  auto it =
      std::find_if(list.begin(), list.end(), [](const WindowPtr& w) { return !IsTopmost(w); });
  return static_cast<std::size_t>(it - list.begin());
}

std::size_t IndexOf(const std::vector<WindowPtr>& list, const Window* w) {
  auto it =
      std::find_if(list.begin(), list.end(), [w](const WindowPtr& p) { return p.get() == w; });
  return static_cast<std::size_t>(it - list.begin());
}

// Expects a list without `w`, and settles the topmost bit along with the index. HWND_TOP and a
// handle that is not in the list both end at the last line: the top of the band the window is
// already in.
std::size_t TopLevelPosition(const WindowPtr& w, std::vector<WindowPtr>& list, HWND after) {
  if (after == HWND_TOPMOST) {
    w->ex_style |= WS_EX_TOPMOST;
    return 0;
  }
  if (after == HWND_NOTOPMOST) {
    w->ex_style &= ~WS_EX_TOPMOST;
    return FirstNonTopmost(list);
  }
  if (after == HWND_BOTTOM) {
    w->ex_style &= ~WS_EX_TOPMOST;
    return list.size();
  }
  if (after != HWND_TOP) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]->handle == after) {
        // Placed directly below a sibling, the window joins that sibling's band.
        if (IsTopmost(list[i])) {
          w->ex_style |= WS_EX_TOPMOST;
        } else {
          w->ex_style &= ~WS_EX_TOPMOST;
        }
        return i + 1;
      }
    }
  }
  return IsTopmost(w) ? 0 : FirstNonTopmost(list);
}

// A handle that matches no sibling puts the child on top, as HWND_TOP does.
std::size_t ChildPosition(std::vector<WindowPtr>& list, HWND after) {
  if (after == HWND_BOTTOM)
    return list.size();
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST)
    return 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->handle == after)
      return i + 1;
  }
  return 0;
}

// Windows owned (directly or not) by `owner`, in their current z-order.
std::vector<WindowPtr> OwnedChain(const std::vector<WindowPtr>& list, const WindowPtr& owner) {
  std::vector<WindowPtr> out;
  for (const WindowPtr& w : list) {
    if (IsOwnedBy(*w, *owner))
      out.push_back(w);
  }
  return out;
}

// Keeps owned windows directly above their owner (they join a topmost owner's band; an owned
// window that is topmost itself stays in the topmost band above a plain owner).
void LiftOwnedWindows(const WindowPtr& owner, std::vector<WindowPtr>& list) {
  std::vector<WindowPtr> owned = OwnedChain(list, owner);
  std::erase_if(owned, [&](const WindowPtr& w) { return IsTopmost(w) && !IsTopmost(owner); });
  if (owned.empty())
    return;
  std::erase_if(list, [&](const WindowPtr& w) {
    return std::find(owned.begin(), owned.end(), w) != owned.end();
  });
  // The owner's index is looked up after the owned windows have left the list, since their removal
  // can shift it. Inserting at that index pushes the owner down below them.
  std::size_t at = IndexOf(list, owner.get());
  for (const WindowPtr& w : owned) {
    if (IsTopmost(owner))
      w->ex_style |= WS_EX_TOPMOST;
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), owned.begin(), owned.end());
}

}  // namespace

void RemoveFromParent(const WindowPtr& w) {
  if (WindowPtr parent = ParentOf(*w))
    std::erase(parent->children, w);
}

void PlaceInZOrder(const WindowPtr& w, HWND insert_after) {
  WindowPtr parent = ParentOf(*w);
  if (!parent)
    return;
  auto& list = parent->children;
  if (insert_after == w->handle)
    return;
  // Removal comes before the index is computed. Moving w after A in [w, A, B] leaves [A, B], gives
  // index 1 and ends as [A, w, B].
  std::erase(list, w);
  std::size_t at = parent->is_desktop ? TopLevelPosition(w, list, insert_after)
                                      : ChildPosition(list, insert_after);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), w);
  if (parent->is_desktop)
    LiftOwnedWindows(w, list);
}

}  // namespace win::detail
