// The process-wide registry of the command bar: the control windows that started, the bars and
// the buttons kept by key, the pool of control instances that serve as popup menus, the
// built-in chevron bars and the hide-infrequent-items setting.
//
// Bars and buttons belong to the process, not to a control: any control can show any bar, and
// one button object stands in every bar that holds it. The registry holds the only lasting
// strong references to bars and buttons; everything else refers to them by weak reference or
// by key. Controls are the host's; the registry keeps their window handles and finds a control
// with ControlFromHwnd.
//
// Life cycle: nothing exists before the first RegisterControl, which sets the shared machinery
// up (colours, system flags, the model's lists, the keyboard hook, the colour scheme, the
// chevron bars, in this order). Each control registers its window when it starts and
// unregisters it when it ends; the last UnregisterControl tears everything down (menu mode off,
// mouse then keyboard hook removed, every bar then every button released, the popup pool
// dropped), running every step even when one fails. A later registration starts afresh. The
// other operations need a registered control (they raise Object variable not set, 91, when
// nothing is set up).
//
// Keys of bars and buttons compare without regard to letter case (the keyed lists' folding,
// which covers the Latin, Greek and Cyrillic alphabets); a key that reads as a number is
// refused. Bar keys and button keys are separate.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "commandbar/model/model_types.h"
#include "platform/window/window.h"

namespace commandbar {

class cButtonInt;
class cCommandBarControl;
class cCommandBarInt;

// --- Controls ------------------------------------------------------------------------------------
// The first call sets the model up; every call records the window (a window already registered
// raises 457) and makes it lead back to the control (BindControlWindow).
void RegisterControl(win::HWND window, const std::shared_ptr<cCommandBarControl>& control);
// Forgets the window, its property and its place in the popup pool (missing-key error 5, before
// anything changes, for a window that is not registered); the last one tears the model down.
void UnregisterControl(win::HWND window);
bool IsModelSetUp();
// The registered windows in the order of registration (empty when nothing is set up).
std::vector<win::HWND> RegisteredControlWindows();
bool IsRegisteredControl(win::HWND window);

// --- Bars and buttons ----------------------------------------------------------------------------
std::int32_t BarCount();
// The bar at a position (subscript error 9) or under a key (missing-key error 5).
std::shared_ptr<cCommandBarInt> BarItem(const IndexOrKey& index);
bool HasBar(std::u16string_view key);
// A new empty bar. Command bar error 5 when a bar has the key (tested first), error 4 when the
// key reads as a number; nothing is made then.
std::shared_ptr<cCommandBarInt> CreateBar(std::u16string_view key);
// Empties the bar, takes it out of the model and leaves no button dropping it down. Command bar
// error 3 when no bar has the key.
void RemoveBar(std::u16string_view key);

std::int32_t ButtonCount();
std::shared_ptr<cButtonInt> ButtonItem(const IndexOrKey& index);
bool HasButton(std::u16string_view key);
// A new button with the initial values of cButtonInt; errors as CreateBar.
std::shared_ptr<cButtonInt> CreateButton(std::u16string_view key);
// Takes the button out of every bar that holds it, then out of the model. Command bar error 3
// when no button has the key.
void RemoveButton(std::u16string_view key);

// The three bars and six buttons of the chevron menu; made by the first registration.
void CreateChevronBars();

// --- Popup instances -----------------------------------------------------------------------------
// A control instance for a popup menu: a free pooled one (marked in use), else one the first
// registered control asks its host for (added to the pool, not yet marked in use); null when no
// control is registered or the host gave none. Command bar error 2 for a pooled or first window
// without its control.
std::shared_ptr<cCommandBarControl> GetPopupInstance();
// The first pooled instance not in use, marked in use; null when none.
std::shared_ptr<cCommandBarControl> TakePopupInstance();
void AddPopupInstance(const std::shared_ptr<cCommandBarControl>& instance);
// Marks every pooled instance free (menu mode ended).
void FreePopupInstances();
// Removes the window property of every pooled window that still exists, then drops the pool.
void ClearPopupInstances();
std::vector<win::HWND> PooledPopupWindows();

// --- Process-wide settings -----------------------------------------------------------------------
bool HideInfrequentFlag();
void SetHideInfrequentFlag(bool hide);
// Whether drop-down menus show items marked infrequent: while they are not hidden.
bool ShowInfrequentItems();

// Every registered control re-reads its icon tints and repaints (RefreshColours), in the order
// of registration; nothing when no control is registered.
void RedrawAllBars();

namespace detail {
// Drops the whole model at once without the tear-down steps (test fixtures only).
void DiscardModelForTests();
}  // namespace detail

}  // namespace commandbar
