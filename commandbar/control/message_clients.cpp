/*
 * Lets several objects watch single messages of one window through a shared list per window and
 * message. Attaching the first client installs ClientsProc as a subclass whose id is the message
 * number and whose data points to the list; later clients only join that list. When the message
 * arrives, CallClients walks a snapshot of the list and decides whose result counts. Detaching the
 * last client, or the destruction of the window, drops the list again.
 */
#include "commandbar/control/message_clients.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/executable_name.h"
#include "framework/runtime_error.h"
#include "platform/base/reset.h"
#include "platform/window/subclass.h"

namespace commandbar {

namespace {

// Lists() owns each list, while the window's subclass entry holds only its bare address. Deriving
// from enable_shared_from_this lets ClientsProc turn that address back into an owning pointer for
// the length of a call.
struct ClientList : std::enable_shared_from_this<ClientList> {
  std::vector<std::weak_ptr<ISubclass>> clients;  // in the order they attached
};

using ListKey = std::pair<win::HWND, win::UINT>;

using ListMap = std::map<ListKey, std::shared_ptr<ClientList>>;

ListMap& Lists() {
  // A reset of the layer takes every window (and its entries) away.
  static ListMap lists = [] {
    win::detail::RegisterResetHook([] { Lists().clear(); });
    return ListMap{};
  }();
  return lists;
}

std::shared_ptr<ClientList> ListOf(win::HWND window, win::UINT message) {
  const auto found = Lists().find({window, message});
  return found == Lists().end() ? nullptr : found->second;
}

[[noreturn]] void RaiseSubclassError(ESubclassError error) {
  static const std::map<ESubclassError, std::u16string> kTexts = {
      {eErrCannotSubclass, u"Can't subclass window"},
      {eErrAlreadyHandled, u"Message already handled by another class"},
      {eErrInvalidWindow, u"Invalid window"},
      {eErrExternalWindow, u"Can't modify external window"},
  };
  // Combined as unsigned values because the base has the top bit set. For example 13081 (0x3319)
  // becomes 0x80043319, a negative number once cast back.
  framework::Raise(static_cast<std::int32_t>(static_cast<std::uint32_t>(error) |
                                             static_cast<std::uint32_t>(kSubclassErrorBase)),
                   framework::ExecutableName() + u".WindowProc", kTexts.at(error));
}

bool IsOwnWindow(win::HWND window) {
  win::DWORD process = 0;
  win::GetWindowThreadProcessId(window, &process);
  return process == win::GetCurrentProcessId();
}

bool Holds(const ClientList& list, const ISubclass& client) {
  return std::ranges::any_of(list.clients, [&](const auto& held) {
    const auto alive = held.lock();
    // An ended client locks to null, which cannot equal the address of a live one, so stale
    // entries never count as a match.
    return alive.get() == &client;
  });
}

// Calls the clients of one message, the latest attached first; the first-attached client's
// answer says when the window's own procedure runs.
win::LRESULT CallClients(const ClientList& list, win::HWND window, win::UINT message,
                         win::WPARAM wparam, win::LPARAM lparam) {
  // A copy, so that clients which attach or detach during the calls do not disturb the walk. With
  // three clients the positions run 2, 1, 0.
  const std::vector<std::weak_ptr<ISubclass>> clients = list.clients;
  bool own_called = false;
  bool client_called = false;
  win::LRESULT result = 0;
  std::int32_t last_response = emrConsume;
  for (std::size_t position = clients.size(); position-- > 0;) {
    const std::shared_ptr<ISubclass> client = clients[position].lock();
    if (!client)
      continue;
    if (position == 0 && client->MsgResponse() == emrPreProcess && !own_called) {
      win::DefSubclassProc(window, message, wparam, lparam);
      own_called = true;
    }
    result = client->WindowProc(window, message, wparam, lparam);
    // Read after the call, so a client can still choose its response while it handles the message.
    // The value of the last client called is the one that remains.
    last_response = client->MsgResponse();
    client_called = true;
  }
  // When every client has ended, the message is handled as if nobody watched it.
  if (!client_called || (last_response == emrPostProcess && !own_called))
    result = win::DefSubclassProc(window, message, wparam, lparam);
  return result;
}

win::LRESULT ClientsProc(win::HWND window, win::UINT message, win::WPARAM wparam,
                         win::LPARAM lparam, win::UINT_PTR watched, win::DWORD_PTR data) {
  // Alive for this call even when the last client detaches meanwhile.
  const std::shared_ptr<ClientList> list = reinterpret_cast<ClientList*>(data)->shared_from_this();
  win::LRESULT result = message == watched ? CallClients(*list, window, message, wparam, lparam)
                                           : win::DefSubclassProc(window, message, wparam, lparam);
  if (message == win::WM_NCDESTROY) {
    // The window's entries go with this message.
    const auto found = Lists().find({window, static_cast<win::UINT>(watched)});
    // The list is compared as well, because a client may have detached and a new list been
    // attached under the same key during the calls above.
    if (found != Lists().end() && found->second == list)
      Lists().erase(found);
  }
  return result;
}

}  // namespace

void AttachMessageClient(const std::shared_ptr<ISubclass>& client, win::HWND window,
                         win::UINT message) {
  // Tested before the process check, so that a dead handle is reported as invalid rather than as
  // external.
  if (!win::IsWindow(window))
    RaiseSubclassError(eErrInvalidWindow);
  if (!IsOwnWindow(window))
    RaiseSubclassError(eErrExternalWindow);
  std::shared_ptr<ClientList> list = ListOf(window, message);
  if (list && Holds(*list, *client))
    RaiseSubclassError(eErrAlreadyHandled);
  if (!list) {
    list = std::make_shared<ClientList>();
    if (!win::SetWindowSubclass(window, &ClientsProc, message,
                                reinterpret_cast<win::DWORD_PTR>(list.get())))
      RaiseSubclassError(eErrCannotSubclass);
    // Stored only once the subclass is in place, so a failed attachment leaves no list behind.
    Lists()[{window, message}] = list;
  }
  // Ended clients are dropped before the new one is added, so position 0 belongs to the oldest
  // client still alive; CallClients gives that position a special part.
  std::erase_if(list->clients, [](const auto& held) { return held.expired(); });
  list->clients.push_back(client);
}

void DetachMessageClient(const ISubclass& client, win::HWND window, win::UINT message) {
  if (!win::IsWindow(window) || !IsOwnWindow(window))
    return;
  const std::shared_ptr<ClientList> list = ListOf(window, message);
  if (!list)
    return;
  std::erase_if(list->clients, [&](const auto& held) {
    const auto alive = held.lock();
    return !alive || alive.get() == &client;
  });
  if (!list->clients.empty())
    return;
  // The subclass entry goes before the list whose address it holds. A call already under way keeps
  // its own reference to the list.
  win::RemoveWindowSubclass(window, &ClientsProc, message);
  Lists().erase({window, message});
}

// Counts only living clients; ended ones can stay in the list until the next attach or detach
// clears them.
int MessageClientCount(win::HWND window, win::UINT message) {
  const std::shared_ptr<ClientList> list = ListOf(window, message);
  if (!list)
    return 0;
  return static_cast<int>(
      std::ranges::count_if(list->clients, [](const auto& held) { return !held.expired(); }));
}

}  // namespace commandbar
