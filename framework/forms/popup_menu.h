// The popup-menu service: a framework menu (a caption with items, each with Checked, Enabled,
// Visible and a Click event) shown modally at a point of a form, with alignment flags and a
// bold default item. The chosen item's Click is raised after the menu closed.
//
// Showing goes through a presenter that turns the menu description into the layer's popup menu
// and returns the chosen item; tests and the program may replace it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/event.h"
#include "framework/object.h"
#include "platform/base/win_types.h"

namespace framework {

class Form;

class Menu : public Object {
 public:
  static std::shared_ptr<Menu> Create(std::u16string caption = {});

  std::u16string TypeName() const override { return u"Menu"; }

  Event<> Click;

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption) { caption_ = std::u16string(caption); }
  bool Checked() const { return checked_; }
  void SetChecked(bool on) { checked_ = on; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  // A caption of "-" makes a separator.
  Menu& Add(std::u16string_view caption);
  const std::vector<std::shared_ptr<Menu>>& Items() const { return items_; }

 private:
  std::u16string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::vector<std::shared_ptr<Menu>> items_;
};

// Alignment and button flags (the same values as the layer's TPM_ flags).
inline constexpr unsigned kPopupMenuLeftAlign = 0x0000;
inline constexpr unsigned kPopupMenuCenterAlign = 0x0004;
inline constexpr unsigned kPopupMenuRightAlign = 0x0008;
inline constexpr unsigned kPopupMenuLeftButton = 0x0000;
inline constexpr unsigned kPopupMenuRightButton = 0x0002;

// What a presenter shows: the visible items (ids from 1 in depth-first order; separators have
// id 0), the screen point, the flags and the owner window.
struct PopupMenuItem {
  std::u16string text;
  unsigned id = 0;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  bool isDefault = false;
  std::vector<PopupMenuItem> children;
};
struct PopupMenuRequest {
  win::HWND owner = nullptr;
  win::POINT screen{};
  unsigned flags = 0;
  std::vector<PopupMenuItem> items;
};
// Shows the menu modally and returns the chosen id, 0 when it was cancelled.
using PopupMenuPresenter = std::function<unsigned(const PopupMenuRequest&)>;
// Replaces the presenter; an empty one restores the layer's popup menus. Reset by the layer's
// reset.
void SetPopupMenuPresenter(PopupMenuPresenter presenter);

// Shows `menu`'s items at (x, y) in the form's scale units (the mouse position when omitted),
// with `defaultItem` (one of the items) bold. Returns when the menu closed; the chosen item's
// Click has been raised by then.
void PopupMenu(Form& form, Menu& menu, unsigned flags = 0, std::optional<double> x = {},
               std::optional<double> y = {}, const Menu* defaultItem = nullptr);

}  // namespace framework
