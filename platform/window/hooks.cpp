// Thread hooks (WH_KEYBOARD, WH_MOUSE). Newest hook first; CallNextHookEx walks on from the
// given hook. A hook unhooked while the chain runs is skipped from then on and freed when the
// outermost call returns.
#include <algorithm>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/base/reset.h"
#include "platform/window/hooks_internal.h"
#include "platform/window/input.h"
#include "platform/window/window_internal.h"

namespace win {

namespace detail {

namespace {

struct Hook {
  HHOOK handle = nullptr;
  int id = 0;
  HOOKPROC proc = nullptr;
  bool removed = false;
};

struct HookStore {
  HandleTable<Hook> table{HandleTag::kHook};
  std::vector<std::shared_ptr<Hook>> chain;  // newest first
  int depth = 0;
};

HookStore& Store() {
  static HookStore store = [] {
    RegisterResetHook([] {
      HookStore& s = Store();
      for (const auto& h : s.chain)
        s.table.Remove(FromHandle(h->handle));
      s.chain.clear();
      s.depth = 0;
    });
    return HookStore{};
  }();
  return store;
}

void Prune() {
  HookStore& s = Store();
  if (s.depth == 0)
    std::erase_if(s.chain, [](const auto& h) { return h->removed; });
}

LRESULT CallFrom(std::size_t start, int id, int code, WPARAM wparam, LPARAM lparam) {
  HookStore& s = Store();
  for (std::size_t i = start; i < s.chain.size(); ++i) {
    std::shared_ptr<Hook> h = s.chain[i];
    if (h->removed || h->id != id)
      continue;
    ++s.depth;
    LRESULT result = h->proc(code, wparam, lparam);
    --s.depth;
    Prune();
    return result;
  }
  return 0;
}

}  // namespace

LRESULT CallHookChain(int id, int code, WPARAM wparam, LPARAM lparam) {
  return CallFrom(0, id, code, wparam, lparam);
}

}  // namespace detail

HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE, DWORD) {
  if (!proc || (id != WH_KEYBOARD && id != WH_MOUSE))
    return nullptr;
  auto hook = std::make_shared<detail::Hook>();
  hook->id = id;
  hook->proc = proc;
  hook->handle = detail::ToHandle<HHOOK>(detail::Store().table.Add(hook));
  detail::Store().chain.insert(detail::Store().chain.begin(), hook);
  return hook->handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
  auto hook = detail::Store().table.Remove(detail::FromHandle(handle));
  if (!hook)
    return FALSE;
  hook->removed = true;
  detail::Prune();
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wparam, LPARAM lparam) {
  auto& chain = detail::Store().chain;
  auto it =
      std::find_if(chain.begin(), chain.end(), [&](const auto& h) { return h->handle == handle; });
  if (it == chain.end())
    return 0;
  return detail::CallFrom(static_cast<std::size_t>(it - chain.begin()) + 1, (*it)->id, code, wparam,
                          lparam);
}

}  // namespace win
