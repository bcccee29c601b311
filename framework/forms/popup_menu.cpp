/*
 * Turns a tree of menu objects into a plain description, hands it to a replaceable presenter and
 * raises Click on the item whose id comes back. PopupMenu drives this: it settles the screen
 * point, numbers the items through Describe, calls the presenter and looks the result up in the
 * map filled while describing. The presenter is one function-local static that
 * SetPopupMenuPresenter replaces.
 */
#include "framework/forms/popup_menu.h"

#include <map>

#include "framework/forms/form.h"
#include "framework/forms/popup_menu_presenter.h"
#include "platform/base/reset.h"

namespace framework {

namespace {

PopupMenuPresenter& CurrentPresenter() {
  static PopupMenuPresenter presenter;
  // Registered once, on first use; a layer reset then empties the presenter, which brings back
  // ShowWithLayerMenus.
  static const bool hooked = [] {
    win::detail::RegisterResetHook([] { CurrentPresenter() = nullptr; });
    return true;
  }();
  (void)hooked;
  return presenter;
}

// Ids rise depth first, parent before children: A with child B, then C, get 1, 2 and 3. An
// invisible item drops out with its whole subtree.
std::vector<PopupMenuItem> Describe(const Menu& menu, const Menu* defaultItem, unsigned& nextId,
                                    std::map<unsigned, std::shared_ptr<Menu>>& byId) {
  std::vector<PopupMenuItem> items;
  for (const auto& item : menu.Items()) {
    if (!item->Visible())
      continue;
    PopupMenuItem described;
    described.text = item->Caption();
    described.separator = item->Caption() == u"-";
    described.enabled = item->Enabled();
    described.checked = item->Checked();
    described.isDefault = item.get() == defaultItem;
    if (!described.separator) {
      described.id = nextId++;
      byId[described.id] = item;
    }
    described.children = Describe(*item, defaultItem, nextId, byId);
    items.push_back(std::move(described));
  }
  return items;
}

}  // namespace

std::shared_ptr<Menu> Menu::Create(std::u16string caption) {
  auto menu = std::make_shared<Menu>();
  menu->caption_ = std::move(caption);
  return menu;
}

Menu& Menu::Add(std::u16string_view caption) {
  items_.push_back(Create(std::u16string(caption)));
  return *items_.back();
}

void SetPopupMenuPresenter(PopupMenuPresenter presenter) {
  CurrentPresenter() = std::move(presenter);
}

void PopupMenu(Form& form, Menu& menu, unsigned flags, std::optional<double> x,
               std::optional<double> y, const Menu* defaultItem) {
  PopupMenuRequest request;
  request.owner = form.hWnd();
  request.flags = flags;
  win::GetCursorPos(&request.screen);
  if (x || y) {
    win::POINT point{};
    win::ScreenToClient(request.owner, &point);  // the client origin, negated
    // An omitted coordinate keeps the cursor's: with the client origin at screen x 100 and the
    // cursor at 130, it becomes 130 - 100 = 30, which ClientToScreen turns back into 130.
    win::POINT at{x ? form.ContainerSurface().ToPixels(*x) : request.screen.x + point.x,
                  y ? form.ContainerSurface().ToPixels(*y) : request.screen.y + point.y};
    win::ClientToScreen(request.owner, &at);
    request.screen = at;
  }
  unsigned nextId = 1;
  std::map<unsigned, std::shared_ptr<Menu>> byId;
  request.items = Describe(menu, defaultItem, nextId, byId);
  // Keeps a shared form alive while the presenter and Click run; byId does the same for the items.
  const auto alive = form.weak_from_this().lock();
  const PopupMenuPresenter& presenter = CurrentPresenter();
  const unsigned chosen = presenter ? presenter(request) : ShowWithLayerMenus(request);
  const auto it = byId.find(chosen);
  if (it != byId.end() && it->second->Enabled())
    it->second->Click.Raise();
}

}  // namespace framework
