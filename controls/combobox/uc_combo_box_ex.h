// The combo box control: a user control that owns one "ComboBoxEx32" window inside its own
// window, keeps its items there (text, image, selected image, indent, data value per item),
// offers three styles (0 simple, 1 drop-down with an edit field, 2 drop-down list), turns the
// notifications of its windows into events and keeps its settings in the host's property bag.
//
// Its windows' messages reach the control through a WindowSubclasser; while one of its inner
// windows has the focus the control is UI-active and routes the keys that the form would take
// for itself (Enter, Esc, arrows, paging, Home, End, Ctrl+Tab) to the right inner window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "controls/combobox/window_subclasser.h"
#include "framework/event.h"
#include "framework/forms/user_control.h"
#include "framework/std_font.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace combobox {

class ucComboBoxEx : public framework::UserControl {
 public:
  ucComboBoxEx(framework::Form& form, std::u16string name);
  ~ucComboBoxEx() override;

  std::u16string TypeName() const override { return u"ucComboBoxEx"; }

  // --- Public members ------------------------------------------------------------------------
  // The edit field's selection, in UTF-16 units; without an edit field 0 / nothing.
  int SelLength() const;
  void SetSelLength(int lNew);
  int SelEnd() const;
  void SetSelEnd(int lNew);
  int SelStart() const;
  void SetSelStart(int lNew);
  // The selected characters of Text; the whole Text without an edit field.
  std::u16string SelText() const;
  // 0 simple, 1 drop-down, 2 drop-down list; a change re-creates the windows (items go).
  int Style() const { return style_; }
  void SetStyle(int iNew);
  // Width and height of the own image list's images; used at the next creation.
  int ImageSize() const { return image_size_; }
  void SetImageSize(int iNew);
  // CBES_EX_NOEDITIMAGE | CBES_EX_NOEDITIMAGEINDENT; 2 also keeps the own image list away.
  int ExtendedStyle() const { return extended_style_; }
  void SetExtendedStyle(int iNew);
  // Adds to the own image list; the new image's index, -1 on failure, 0 without the windows.
  int AddBitmap(win::HBITMAP hBitmap, win::COLORREF MaskColor = 0xFFFFFFFFu);
  int AddIcon(win::HICON hIcon);
  // Inserts before `iIndexInsertBefore` (-1 or below: at the end); sets NewIndex.
  bool AddItem(std::u16string_view sText, int iIndexInsertBefore = -1, int iIconIndex = -1,
               int iIconIndexSelected = -1, std::int32_t iItemData = 0, int iIndent = 0);
  bool RemoveItem(int iIndex);
  // In the container's scale unit; kept in pixels.
  float DroppedWidth() const;
  void SetDroppedWidth(float fNew);
  // Kept and stored only.
  float DroppedHeight() const;
  void SetDroppedHeight(float fNew);
  // Shared by reference: a later change of the object's properties applies it again.
  const std::shared_ptr<framework::StdFont>& Font() const { return font_; }
  void SetFont(std::shared_ptr<framework::StdFont> new_Font);
  int NewIndex() const { return new_index_; }
  // Enabled is the host's (Control::Enabled / SetEnabled).
  bool Dropped() const;
  void SetDropped(bool bNew);
  int ListCount() const;
  // -1 when nothing is selected; setting raises no event, an index the list refuses raises 381.
  int ListIndex() const;
  void SetListIndex(int iNew);
  // The edit text, or (without an edit field) the selected item's text; setting a drop-down
  // list selects the item with exactly that text. No event either way.
  std::u16string Text() const;
  void SetText(std::u16string_view sNew);
  // The list's own search from after item 0 round to it (prefix, or whole text with bExact),
  // letter case ignored; -1 when nothing matches, 0 without the windows.
  int FindItem(std::u16string_view sText, bool bExact = false) const;
  // The first item whose text contains (or with bExactMatch equals) sToFind, unit by unit.
  int FindItem_Unicode(std::u16string_view sToFind, bool bExactMatch = false) const;
  void Clear();
  int ItemIndent(int iIndex) const { return GetItemValue(iIndex, win::CBEIF_INDENT); }
  void SetItemIndent(int iIndex, int iNew) { SetItemValue(iIndex, win::CBEIF_INDENT, iNew); }
  int ItemIconIndex(int iIndex) const { return GetItemValue(iIndex, win::CBEIF_IMAGE); }
  void SetItemIconIndex(int iIndex, int iNew) { SetItemValue(iIndex, win::CBEIF_IMAGE, iNew); }
  int ItemIconIndexSelected(int iIndex) const {
    return GetItemValue(iIndex, win::CBEIF_SELECTEDIMAGE);
  }
  void SetItemIconIndexSelected(int iIndex, int iNew) {
    SetItemValue(iIndex, win::CBEIF_SELECTEDIMAGE, iNew);
  }
  int ItemData(int iIndex) const { return GetItemValue(iIndex, win::CBEIF_LPARAM); }
  void SetItemData(int iIndex, int iNew) { SetItemValue(iIndex, win::CBEIF_LPARAM, iNew); }
  std::u16string ItemText(int iIndex) const { return GetItemText(iIndex); }
  void SetItemText(int iIndex, std::u16string_view sNew);
  std::u16string List(int iIndex) const { return GetItemText(iIndex); }
  void SetList(int iIndex, std::u16string_view sNew) { SetItemText(iIndex, sNew); }
  // 0 is no limit; always 0 and not settable for a drop-down list.
  int MaxLength() const { return style_ == 2 ? 0 : max_length_; }
  void SetMaxLength(int iNew);
  bool ExtendedUI() const { return extended_ui_; }
  void SetExtendedUI(bool bNew);
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool bNew);
  // hWnd() is the control's own window (the host's).
  win::HWND hWndComboEx() const { return hwnd_combo_ex_; }
  win::HWND hWndCombo() const { return hwnd_combo_; }
  // Gives the window an image list from outside; the control never destroys it.
  void SetImageList(win::HIMAGELIST himl);

  // --- Events --------------------------------------------------------------------------------
  framework::Event<> DropDown;
  framework::Event<> CloseUp;
  framework::Event<> EditChange;
  framework::Event<> ListIndexChange;
  framework::Event<> BeginEdit;
  framework::Event<> Click;
  // bEditChanged, iNewIndex, sText, iWhy; changes to the arguments are not used.
  framework::Event<bool, int&, std::u16string&, int> EndEdit;
  // KeyCode, Shift (1 Shift, 2 Ctrl, 4 Alt); changes are not used.
  framework::Event<std::int16_t&, std::int16_t&> KeyDown;
  framework::Event<std::int16_t&, std::int16_t&> KeyUp;
  // The list's screen rectangle at its first paint after a drop-down: the control moves the
  // list to the rectangle the handlers leave, unless one sets bCancel.
  framework::Event<int&, int&, int&, int&, bool&> RequestDropDownResize;

  // --- Inside the program ----------------------------------------------------------------------
  // The key routing while UI-active (WM_KEYDOWN / WM_KEYUP); true when the key was handled.
  bool HandleAcceleratorKey(const win::MSG& msg);
  // 1 Shift, 2 Ctrl, 4 Alt, from the asynchronous key state.
  static std::int16_t GetShiftState();
  // For inspection: the in-place state, the edit window, the subclassing and how often the
  // control made itself UI-active.
  bool UIActive() const { return ui_active_; }
  win::HWND hWndEdit() const { return hwnd_edit_; }
  const WindowSubclasser& Subclasser() const { return subclasser_; }
  int UIActivationCount() const { return wrapper_.activations; }

 protected:
  void OnInitialize() override;
  void OnInitProperties() override;
  void OnReadProperties(const framework::PropertyBag& bag) override;
  void OnWriteProperties(framework::PropertyBag& bag) override;
  void OnResize() override;
  void OnEnterFocus() override;
  void OnExitFocus() override { ui_active_ = false; }
  void OnTerminate() override;
  bool OnTranslateAccelerator(const win::MSG& msg) override;

 private:
  // The in-place active object the form asks for key pre-translation: the control's key
  // routing first, then the control's own handling.
  struct ActiveObjectWrapper {
    ucComboBoxEx* control = nullptr;  // null once detached
    int activations = 0;
    bool TranslateAccelerator(const win::MSG& msg);
  };

  // Creation, layout and destruction of the windows.
  void CreateComboEx();
  void DestroyComboEx();
  void LayoutParts();
  void ApplyFont(const std::shared_ptr<framework::StdFont>& new_Font);
  void ApplyControlHeight();
  void Notify(std::u16string_view property);
  bool DesignMode() const { return !Ambient().UserMode; }
  int ToPixels(float units) const;
  float FromPixels(int pixels) const;

  // Message handling.
  void SubclassParts();
  void WatchWindow(win::HWND window, std::initializer_list<win::UINT> before,
                   std::initializer_list<win::UINT> after);
  void OnSubclassMessage(bool bBefore, bool& bHandled, win::LRESULT& lReturn, win::HWND hWnd,
                         win::UINT uMsg, win::WPARAM wParam, win::LPARAM lParam,
                         win::LONG_PTR& lParamUser);
  void OnControlNotify(const win::NMHDR& header, win::LPARAM lParam);
  void OnControlCommand(win::WPARAM wParam, win::LPARAM lParam);
  void OnDropListPaint(win::HWND list);
  void ActivateInPlace();
  bool RouteHome(bool shift);
  bool RouteEnd(bool shift);

  // Items and texts.
  std::u16string GetItemText(int index) const;
  int GetItemValue(int index, win::UINT mask) const;
  void SetItemValue(int index, win::UINT mask, int value);
  void GetEditSelection(win::DWORD& start, win::DWORD& end) const;
  void SetEditSelection(int start, int end);
  int FindExactText(std::u16string_view text) const;

  win::HWND hwnd_control_ = nullptr;
  win::HWND hwnd_combo_ex_ = nullptr;
  win::HWND hwnd_combo_ = nullptr;
  win::HWND hwnd_edit_ = nullptr;
  win::HWND hwnd_drop_list_ = nullptr;
  int style_ = 1;
  int extended_style_ = 3;
  int image_size_ = 16;
  int dropped_width_ = 0;
  int dropped_height_ = 160;
  int max_length_ = 0;
  bool extended_ui_ = false;
  bool redraw_ = true;
  int new_index_ = 0;
  std::shared_ptr<framework::StdFont> font_;
  framework::ScopedConnection font_connection_;
  const framework::StdFont* watched_font_ = nullptr;
  win::OwnedFont hfont_;
  win::OwnedImageList himl_;
  bool unicode_api_ = true;
  bool ui_active_ = false;
  bool created_ = false;
  bool creation_pending_ = false;
  bool setting_text_ = false;
  ActiveObjectWrapper wrapper_;
  WindowSubclasser subclasser_{u"ucComboBoxEx"};
};

}  // namespace combobox
