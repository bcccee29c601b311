/*
 * Keeps the process-wide model: one state object with the list of control windows, the collections
 * that own the bars and buttons, and the popup pool. The first RegisterControl builds it and the
 * last UnregisterControl takes it apart; in between, bars and buttons are created, looked up and
 * removed. Calls that need the model go through RequireState, which raises when there is none,
 * while queries such as HasBar answer false. Removals send notices whose handlers may change the
 * model again, so they hold strong references and check the collections afresh afterwards.
 */
#include "commandbar/model/registry.h"

#include <algorithm>
#include <utility>

#include "commandbar/command_bar_colours.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/control_directory.h"
#include "commandbar/model/registry_state.h"
#include "commandbar/model/shared_machinery.h"
#include "framework/basic_is_numeric.h"
#include "framework/error_guard.h"

namespace commandbar {

namespace detail {

// Returns the slot itself, so that set-up and teardown can fill and empty it. Code that runs
// handlers copies the pointer instead, which keeps the state alive if the slot is reset meanwhile.
std::shared_ptr<RegistryState>& StateSlot() {
  static std::shared_ptr<RegistryState> state;
  return state;
}

std::shared_ptr<RegistryState> RequireState() {
  auto state = StateSlot();
  if (!state)
    framework::Raise(framework::kErrObjectNotSet);
  return state;
}

void DiscardModelForTests() {
  StateSlot().reset();
}

}  // namespace detail

namespace {

using detail::RegistryState;
using detail::RequireState;
using detail::StateSlot;

void SetUpModel(win::HWND window) {
  cSharedMachinery& machinery = SharedMachinery();
  machinery.InitialiseColors();
  machinery.CheckOSVersion();
  // Must be in the slot before any bar is created, since CreateBar raises while the slot is empty.
  StateSlot() = std::make_shared<RegistryState>();
  SetRedrawAllBarsHandler(&RedrawAllBars);
  machinery.AttachKeyboardHook();
  machinery.RefreshColorScheme(window);
  CreateChevronBars();
}

void TearDownModel(const std::shared_ptr<RegistryState>& state) {
  cSharedMachinery& machinery = SharedMachinery();
  framework::ResumeNext steps;
  steps.Run([&] { machinery.EndMenuMode(); });
  steps.Run([&] { machinery.DetachMouseHook(); });
  steps.Run([&] { machinery.DetachKeyboardHook(); });
  steps.Run([&] { state->controls.clear(); });
  steps.Run([&] {
    for (const auto& bar : state->bars)
      bar->ReleaseAll();
    state->bars.Clear();
  });
  steps.Run([&] {
    for (const auto& button : state->buttons)
      button->ReleaseAll();
    state->buttons.Clear();
  });
  // Runs before the slot is reset, because ClearPopupInstances finds the pool through StateSlot
  // and returns at once when that is empty.
  steps.Run([] { ClearPopupInstances(); });
  // A different state that took this one's place during the steps above is left alone.
  if (StateSlot() == state)
    StateSlot().reset();
}

// Returns quietly for a usable key. A free key "12" is refused because it reads as a number, while
// "file12" passes.
void RefuseKey(std::u16string_view key, bool taken) {
  if (taken)
    RaiseCommandBarError(eErrKeyAlreadyUsed);
  if (framework::IsNumeric(key))
    RaiseCommandBarError(eErrTypeMismatch);
}

template <class T>
using Items = framework::KeyedCollection<std::shared_ptr<T>>;

// A new bar or button under a key that is free and does not read as a number.
template <class T>
std::shared_ptr<T> CreateIn(Items<T>& items, std::u16string_view key) {
  RefuseKey(key, items.Contains(key));
  auto item = std::make_shared<T>(std::u16string(key));
  items.Add(item, std::u16string(key));
  return item;
}

template <class T>
std::shared_ptr<T> ItemOf(const Items<T>& items, const IndexOrKey& index) {
  if (const auto* position = std::get_if<std::int32_t>(&index))
    return items.Item(*position);
  return items.Item(std::u16string_view(std::get<std::u16string>(index)));
}

// Removes the item under the key when it is still that very object (a handler may have removed
// it, or put another under the same key, meanwhile).
template <class T>
void RemoveIfStillThere(Items<T>& items, std::u16string_view key, const std::shared_ptr<T>& item) {
  if (items.Contains(key) && items.Item(key) == item)
    items.Remove(key);
}

}  // namespace

// --- Controls ------------------------------------------------------------------------------------

void RegisterControl(win::HWND window, const std::shared_ptr<cCommandBarControl>& control) {
  // Only a first control finds the slot empty. The window is entered after the set-up, so the
  // control list is still empty while SetUpModel runs.
  if (!StateSlot())
    SetUpModel(window);
  auto state = RequireState();
  // Tested before anything is stored, so a refused second registration leaves the first one and
  // its window property untouched.
  if (std::ranges::find(state->controls, window) != state->controls.end())
    framework::Raise(framework::kErrDuplicateKey);
  state->controls.push_back(window);
  BindControlWindow(window, control, true);
}

void UnregisterControl(win::HWND window) {
  auto state = RequireState();
  const auto found = std::ranges::find(state->controls, window);
  if (found == state->controls.end())
    framework::Raise(framework::kErrInvalidProcedureCall);
  state->controls.erase(found);
  // The binding goes before any teardown, so ControlFromHwnd no longer leads to the ending control
  // while TearDownModel runs.
  BindControlWindow(window, nullptr, false);
  // An instance that ended can serve no more menus.
  if (state->popup_pool)
    std::erase(*state->popup_pool, window);
  // With windows A and B registered, ending A leaves B on the list and the model stands; ending B
  // empties the list and takes the bars and buttons along. The local pointer keeps the state alive
  // throughout.
  if (state->controls.empty())
    TearDownModel(state);
}

bool IsModelSetUp() {
  return StateSlot() != nullptr;
}

std::vector<win::HWND> RegisteredControlWindows() {
  const auto& state = StateSlot();
  return state ? state->controls : std::vector<win::HWND>{};
}

bool IsRegisteredControl(win::HWND window) {
  const auto& state = StateSlot();
  return state && std::ranges::find(state->controls, window) != state->controls.end();
}

// --- Bars ----------------------------------------------------------------------------------------

std::int32_t BarCount() {
  return RequireState()->bars.Count();
}

std::shared_ptr<cCommandBarInt> BarItem(const IndexOrKey& index) {
  return ItemOf(RequireState()->bars, index);
}

bool HasBar(std::u16string_view key) {
  const auto& state = StateSlot();
  return state && state->bars.Contains(key);
}

std::shared_ptr<cCommandBarInt> CreateBar(std::u16string_view key) {
  return CreateIn(RequireState()->bars, key);
}

void RemoveBar(std::u16string_view key) {
  const auto state = RequireState();
  if (!state->bars.Contains(key))
    RaiseCommandBarError(eErrItemDoesNotExist);
  // This strong reference keeps the bar alive once the collection has let it go, for the check at
  // the end.
  const auto bar = state->bars.Item(key);
  bar->Clear();
  // SetBar below can set off handlers that add or remove buttons, so the walk goes over a copy
  // that also keeps each button alive.
  std::vector<std::shared_ptr<cButtonInt>> buttons;
  for (const auto& button : state->buttons)
    buttons.push_back(button);
  for (const auto& button : buttons) {
    if (button->Bar() == bar)
      button->SetBar(nullptr);
  }
  RemoveIfStillThere(state->bars, key, bar);
  // A handler of the notices above may have put buttons back; the bar leaves with none.
  if (bar->Count() > 0)
    bar->Clear();
}

// --- Buttons -------------------------------------------------------------------------------------

std::int32_t ButtonCount() {
  return RequireState()->buttons.Count();
}

std::shared_ptr<cButtonInt> ButtonItem(const IndexOrKey& index) {
  return ItemOf(RequireState()->buttons, index);
}

bool HasButton(std::u16string_view key) {
  const auto& state = StateSlot();
  return state && state->buttons.Contains(key);
}

std::shared_ptr<cButtonInt> CreateButton(std::u16string_view key) {
  return CreateIn(RequireState()->buttons, key);
}

void RemoveButton(std::u16string_view key) {
  const auto state = RequireState();
  if (!state->buttons.Contains(key))
    RaiseCommandBarError(eErrItemDoesNotExist);
  const auto button = state->buttons.Item(key);
  // Bars refer to their buttons weakly, so the button leaves them while the registry still owns
  // it.
  button->RemoveFromAllBars();
  RemoveIfStillThere(state->buttons, key, button);
  // A handler of the notices above may have put the button into a bar again.
  if (!button->BarsHeld().empty())
    button->RemoveFromAllBars();
}

// --- Settings and repaint ------------------------------------------------------------------------

namespace {
// Lives outside RegistryState and so keeps its value when the model is torn down and set up again.
bool g_hide_infrequent = false;
}  // namespace

bool HideInfrequentFlag() {
  return g_hide_infrequent;
}

void SetHideInfrequentFlag(bool hide) {
  g_hide_infrequent = hide;
}

bool ShowInfrequentItems() {
  return !g_hide_infrequent;
}

void RedrawAllBars() {
  if (!StateSlot())
    return;
  for (const win::HWND window : RegisteredControlWindows()) {
    // Asked again for each window because a refresh may end other controls, and ControlFromHwnd
    // would raise for those. If refreshing A ends B, B is skipped and C is still refreshed.
    if (IsRegisteredControl(window))
      ControlFromHwnd(window)->RefreshColours();
  }
}

}  // namespace commandbar
