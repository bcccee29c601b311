// Lifecycle, stored settings, properties, font and the creation of the windows.
#include "controls/combobox/uc_combo_box_ex.h"

#include <cmath>
#include <utility>

#include "framework/app.h"
#include "framework/forms/form.h"
#include "framework/property_bag_objects.h"
#include "framework/runtime_error.h"
#include "platform/system/module.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace combobox {

namespace {

// OnReadProperties and OnWriteProperties pass the same defaults, so a setting absent from the bag
// reads back as the value it stood for. Changing one also changes stored controls that lack the
// entry.
constexpr int kDefaultStyle = 1;
constexpr int kDefaultExtendedStyle = 3;
constexpr int kDefaultImageSize = 16;
constexpr int kDefaultDroppedHeight = 160;
constexpr int kDefaultDroppedWidth = 0;
// 1440 twips per inch at 96 dots per inch make 15 twips per pixel.
constexpr int kTwipsPerPixel = 15;

// Values other than 0 and 2 give the drop-down style.
win::DWORD StyleBits(int style) {
  switch (style) {
    case 0:
      return win::CBS_SIMPLE;
    case 2:
      return win::CBS_DROPDOWNLIST;
    default:
      return win::CBS_DROPDOWN;
  }
}

// a * b / c rounded to the nearest whole number, as font heights are scaled.
int ScaleRounded(int a, int b, int c) {
  // Multiplying as double avoids integer overflow; lround takes halves away from zero. 10 * 96 /
  // 72 = 13.33 gives 13.
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

ucComboBoxEx::ucComboBoxEx(framework::Form& form, std::u16string name)
    : UserControl(form, std::move(name)) {}

ucComboBoxEx::~ucComboBoxEx() {
  // The wrapper and the window callbacks both point to this object, so both are cut before its
  // members go.
  wrapper_.control = nullptr;
  subclasser_.ssc_ReleaseAll();
}

// --- Lifecycle --------------------------------------------------------------------------------

void ucComboBoxEx::OnInitialize() {
  font_ = framework::StdFont::Create();
  win::InitCommonControls();
  // Registers the ComboBoxEx window class; without it CreateComboEx could not create its window.
  const win::INITCOMMONCONTROLSEX init{sizeof(win::INITCOMMONCONTROLSEX), win::ICC_USEREX_CLASSES};
  win::InitCommonControlsEx(&init);
  win::OSVERSIONINFOA version{};
  // GetVersionExA fails unless the structure's size is filled in first.
  version.dwOSVersionInfoSize = sizeof(version);
  win::GetVersionExA(&version);
  unicode_api_ = (version.dwPlatformId & win::VER_PLATFORM_WIN32_NT) != 0;
}

void ucComboBoxEx::OnInitProperties() {
  // No window exists yet, so this only prepares the font and connects to its changes;
  // CreateComboEx applies it to the window.
  SetFont(Ambient().Font);
  style_ = kDefaultStyle;
  extended_style_ = kDefaultExtendedStyle;
  image_size_ = kDefaultImageSize;
  dropped_height_ = kDefaultDroppedHeight;
  dropped_width_ = kDefaultDroppedWidth;
  SetEnabled(true);
  max_length_ = 0;
  extended_ui_ = false;
  redraw_ = true;
  creation_pending_ = true;
}

void ucComboBoxEx::OnReadProperties(const framework::PropertyBag& bag) {
  // Without a stored font the one made in OnInitialize is applied, which also connects its change
  // event.
  SetFont(bag.Contains(u"Font") ? framework::ReadFontProperty(bag, u"Font", font_) : font_);
  style_ = bag.ReadLong(u"Sty", kDefaultStyle);
  extended_style_ = bag.ReadLong(u"ExSty", kDefaultExtendedStyle);
  dropped_height_ = bag.ReadLong(u"DHt", kDefaultDroppedHeight);
  dropped_width_ = bag.ReadLong(u"DWd", kDefaultDroppedWidth);
  SetEnabled(bag.ReadBoolean(u"Enbld", true));
  max_length_ = bag.ReadLong(u"MaxLen", 0);
  extended_ui_ = bag.ReadBoolean(u"ExtUI", false);
  // Redraw is not stored; a loaded control starts with drawing on.
  redraw_ = true;
  image_size_ = bag.ReadLong(u"ImgSize", kDefaultImageSize);
  creation_pending_ = true;
}

void ucComboBoxEx::OnWriteProperties(framework::PropertyBag& bag) {
  framework::WriteFontProperty(bag, u"Font", font_);
  bag.WriteLong(u"Sty", style_, kDefaultStyle);
  bag.WriteLong(u"ExSty", extended_style_, kDefaultExtendedStyle);
  bag.WriteLong(u"DHt", dropped_height_, kDefaultDroppedHeight);
  bag.WriteLong(u"DWd", dropped_width_, kDefaultDroppedWidth);
  bag.WriteBoolean(u"Enbld", Enabled(), true);
  bag.WriteLong(u"MaxLen", max_length_, 0);
  bag.WriteBoolean(u"ExtUI", extended_ui_, false);
  bag.WriteLong(u"ImgSize", image_size_, kDefaultImageSize);
}

void ucComboBoxEx::OnResize() {
  // The host's window exists only from the first resize on, so the windows are made there.
  if (creation_pending_ && hWnd()) {
    // Cleared before the creation, because that can change the control's height and lead back to a
    // resize, which must then only lay out.
    creation_pending_ = false;
    CreateComboEx();
    return;
  }
  LayoutParts();
}

void ucComboBoxEx::OnEnterFocus() {
  const std::u16string text = Text();
  if (!text.empty())
    SetEditSelection(0, static_cast<int>(text.size()));
}

void ucComboBoxEx::OnTerminate() {
  if (created_) {
    // Detached and released before the windows are destroyed, so that their last messages do not
    // reach a control that is being taken down.
    wrapper_.control = nullptr;
    subclasser_.ssc_ReleaseAll();
    himl_.reset();
    hfont_.reset();
    created_ = false;
  }
  for (win::HWND* window : {&hwnd_combo_, &hwnd_edit_, &hwnd_combo_ex_}) {
    if (*window)
      win::DestroyWindow(*window);
    *window = nullptr;
  }
  // The font object may be shared and outlive this control, so its change event must stop calling
  // here.
  font_connection_ = {};
  watched_font_ = nullptr;
  ui_active_ = false;
  hwnd_drop_list_ = nullptr;
}

// --- Windows --------------------------------------------------------------------------------

void ucComboBoxEx::CreateComboEx() {
  // An earlier set of windows goes first, since the handles below are overwritten and
  // SubclassParts does nothing while created_ is set.
  DestroyComboEx();
  hwnd_control_ = hWnd();
  win::RECT client{};
  win::GetClientRect(hwnd_control_, &client);
  // Created without WS_VISIBLE and shown once it is set up. The height of a combo includes its
  // list, hence eight times the client height, 192 for a client of 24; LayoutParts sets the final
  // sizes.
  hwnd_combo_ex_ = win::CreateWindowExW(0, win::WC_COMBOBOXEXW, nullptr,
                                        win::WS_CHILD | win::CBS_AUTOHSCROLL | StyleBits(style_), 0,
                                        0, client.right, client.bottom * 8, hwnd_control_, nullptr,
                                        framework::App::hInstance(), nullptr);
  if (!hwnd_combo_ex_)
    return;
  if (unicode_api_)
    win::SendMessageW(hwnd_combo_ex_, win::CCM_SETUNICODEFORMAT, 1, 0);
  win::SendMessageW(hwnd_combo_ex_, win::CB_SETDROPPEDWIDTH, dropped_width_, 0);
  win::SendMessageW(hwnd_combo_ex_, win::CB_LIMITTEXT, max_length_, 0);
  win::SendMessageW(hwnd_combo_ex_, win::CB_SETEXTENDEDUI, extended_ui_ ? 1 : 0, 0);
  // Must come before the layout, which needs the inner combo's handle found here.
  SubclassParts();
  ApplyFont(font_);
  // The own list of an earlier window goes with it.
  himl_.reset(
      win::ImageList_Create(image_size_, image_size_, win::ILC_COLORDDB | win::ILC_MASK, 0, 0));
  // A mask of 0 in wParam applies all of the extended style bits in lParam.
  win::SendMessageW(hwnd_combo_ex_, win::CBEM_SETEXSTYLE, 0, extended_style_);
  if (himl_ && extended_style_ != 2)
    win::SendMessageW(hwnd_combo_ex_, win::CBEM_SETIMAGELIST, 0,
                      reinterpret_cast<win::LPARAM>(himl_.get()));
  win::ShowWindow(hwnd_combo_ex_, win::SW_SHOWNORMAL);
  win::EnableWindow(hwnd_combo_ex_, Enabled() ? win::TRUE : win::FALSE);
  win::SendMessageW(hwnd_combo_ex_, win::WM_SETREDRAW, redraw_ ? 1 : 0, 0);
  LayoutParts();
}

void ucComboBoxEx::DestroyComboEx() {
  if (!created_)
    return;
  // Released first, so that destroying the windows raises no events through the callback.
  subclasser_.ssc_ReleaseAll();
  created_ = false;
  for (win::HWND* window : {&hwnd_combo_, &hwnd_edit_, &hwnd_combo_ex_}) {
    if (*window)
      win::DestroyWindow(*window);
    *window = nullptr;
  }
  hwnd_drop_list_ = nullptr;
  // Only after the windows that use the font are gone; ApplyFont makes a new one during the next
  // creation.
  hfont_.reset();
}

void ucComboBoxEx::LayoutParts() {
  if (!hwnd_combo_ex_)
    return;
  // Done before the client area is read, because it can change the control's height.
  if (DesignMode() && style_ != 0)
    ApplyControlHeight();
  win::RECT client{};
  win::GetClientRect(hwnd_control_, &client);
  win::MoveWindow(hwnd_combo_ex_, 0, 0, client.right, client.bottom, win::TRUE);
  int height = client.bottom;
  // Room for eight list items and 2 extra pixels: a client height of 22 with items of 16 gives 22
  // + 128 + 2 = 152. The simple style shows its list inside the client area and needs no addition.
  if (style_ != 0)
    height += 8 * static_cast<int>(win::SendMessageW(hwnd_combo_, win::CB_GETITEMHEIGHT, 0, 0)) + 2;
  win::MoveWindow(hwnd_combo_, 0, 0, client.right, height, win::TRUE);
}

void ucComboBoxEx::ApplyControlHeight() {
  // The index -1 asks for the height of the selection field instead of a list item. A field of 16
  // pixels gives (16 + 6) * 15 = 330 twips.
  const int field = static_cast<int>(
      win::SendMessageW(hwnd_combo_ex_, win::CB_GETITEMHEIGHT, static_cast<win::WPARAM>(-1), 0));
  const double twips = static_cast<double>(field + 6) * kTwipsPerPixel;
  // Setting the height can cause a resize that leads back here; the comparison ends that circle.
  if (Height() != twips)
    SetHeight(twips);
}

void ucComboBoxEx::ApplyFont(const std::shared_ptr<framework::StdFont>& new_Font) {
  if (!new_Font)
    return;
  Surface().SetFont(new_Font);
  win::LOGFONTW log{};
  const int dpi = win::GetDeviceCaps(win::WindowDC(nullptr).get(), win::LOGPIXELSY);
  const int points = static_cast<int>(std::nearbyint(new_Font->Size()));  // a half to even
  // A negative height asks for the character height without internal leading. A size of 8.25 is
  // first rounded to 8 points, and at 96 dpi 8 * 96 / 72 = 10.67 gives -11.
  log.lfHeight = -ScaleRounded(points, dpi, 72);
  log.lfWeight = new_Font->Bold() ? 700 : 400;
  log.lfItalic = new_Font->Italic() ? 1 : 0;
  log.lfUnderline = new_Font->Underline() ? 1 : 0;
  log.lfStrikeOut = new_Font->Strikethrough() ? 1 : 0;
  log.lfCharSet = static_cast<win::BYTE>(new_Font->Charset());
  const std::u16string& face = new_Font->Name();
  // Cuts a long name so that the last unit of the zeroed array remains as the terminator.
  const std::size_t length = std::min<std::size_t>(face.size(), std::size(log.lfFaceName) - 1);
  std::copy_n(face.begin(), length, log.lfFaceName);
  // The control still uses the old font until WM_SETFONT hands it the new one, so the old one is
  // kept until then.
  win::OwnedFont old = std::move(hfont_);
  hfont_.reset(win::CreateFontIndirectW(&log));
  if (hwnd_combo_ex_) {
    win::SendMessageW(hwnd_combo_ex_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(hfont_.get()),
                      1);
  }
  old.reset();  // once the control has let go of it
  if (style_ != 0 && hwnd_combo_ex_)
    ApplyControlHeight();
  // Only another font object is connected. A change of the current object comes back through the
  // callback below, and reconnecting there would replace the connection that is just being called.
  if (watched_font_ != new_Font.get()) {
    font_ = new_Font;
    watched_font_ = font_.get();
    font_connection_ = font_->FontChanged.Connect([this](const std::u16string&) {
      const auto alive = KeepAlive();
      ApplyFont(font_);
    });
  }
  PropertyChanged(u"Font");
}

// Reports a changed property to the host in design mode only, where settings are edited.
void ucComboBoxEx::Notify(std::u16string_view property) {
  if (DesignMode())
    PropertyChanged(property);
}

int ucComboBoxEx::ToPixels(float units) const {
  return Container().ContainerSurface().ToPixels(units);
}

float ucComboBoxEx::FromPixels(int pixels) const {
  return static_cast<float>(Container().ContainerSurface().ToScale(pixels));
}

// --- Properties -------------------------------------------------------------------------------

void ucComboBoxEx::SetStyle(int iNew) {
  if (iNew == style_)
    return;
  // Stored even without windows; the first creation then uses it.
  style_ = iNew;
  if (hwnd_combo_ex_)
    CreateComboEx();
  Notify(u"Style");
}

void ucComboBoxEx::SetImageSize(int iNew) {
  image_size_ = iNew;
  Notify(u"ImageSize");
}

void ucComboBoxEx::SetExtendedStyle(int iNew) {
  // Keeps the two lowest bits, so 7 becomes 3 and 4 becomes 0. The window gets the value only at
  // its next creation.
  extended_style_ = iNew & 3;
  Notify(u"ExtendedStyle");
}

float ucComboBoxEx::DroppedWidth() const {
  return FromPixels(dropped_width_);
}

void ucComboBoxEx::SetDroppedWidth(float fNew) {
  // Kept as whole pixels, so the value read back can differ slightly from the one set.
  dropped_width_ = ToPixels(fNew);
  if (hwnd_combo_ex_)
    win::SendMessageW(hwnd_combo_ex_, win::CB_SETDROPPEDWIDTH, dropped_width_, 0);
  Notify(u"DroppedWidth");
}

float ucComboBoxEx::DroppedHeight() const {
  return FromPixels(dropped_height_);
}

void ucComboBoxEx::SetDroppedHeight(float fNew) {
  dropped_height_ = ToPixels(fNew);
  Notify(u"DroppedHeight");
}

void ucComboBoxEx::SetFont(std::shared_ptr<framework::StdFont> new_Font) {
  if (!new_Font)
    return;
  ApplyFont(new_Font);
}

bool ucComboBoxEx::Dropped() const {
  // The simple style's list is permanently visible and never counts as dropped.
  if (style_ <= 0 || !hwnd_combo_ex_)
    return false;
  return win::SendMessageW(hwnd_combo_ex_, win::CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void ucComboBoxEx::SetDropped(bool bNew) {
  if (style_ <= 0 || !hwnd_combo_ex_)
    return;
  win::SendMessageW(hwnd_combo_ex_, win::CB_SHOWDROPDOWN, bNew ? 1 : 0, 0);
}

int ucComboBoxEx::ListCount() const {
  if (!hwnd_combo_ex_)
    return 0;
  return static_cast<int>(win::SendMessageW(hwnd_combo_ex_, win::CB_GETCOUNT, 0, 0));
}

int ucComboBoxEx::ListIndex() const {
  // Without the windows the result is 0, not the -1 of an empty selection.
  if (!hwnd_combo_ex_)
    return 0;
  return static_cast<int>(win::SendMessageW(hwnd_combo_ex_, win::CB_GETCURSEL, 0, 0));
}

void ucComboBoxEx::SetListIndex(int iNew) {
  if (!hwnd_combo_ex_)
    return;
  const win::LRESULT result =
      win::SendMessageW(hwnd_combo_ex_, win::CB_SETCURSEL, static_cast<win::WPARAM>(iNew), 0);
  // CB_SETCURSEL also returns CB_ERR for -1, where it has cleared the selection as asked, so only
  // other values raise the error.
  if (result == win::CB_ERR && iNew != -1)
    framework::Raise(framework::kErrInvalidPropertyArrayIndex,
                     framework::App::EXEName() + u".ucComboBoxEx");
}

void ucComboBoxEx::SetMaxLength(int iNew) {
  // A drop-down list has no field to limit, so the stored value is left as it was.
  if (style_ == 2)
    return;
  max_length_ = iNew;
  if (hwnd_combo_ex_)
    win::SendMessageW(hwnd_combo_ex_, win::CB_LIMITTEXT, static_cast<win::WPARAM>(iNew), 0);
  Notify(u"MaxLength");
}

void ucComboBoxEx::SetExtendedUI(bool bNew) {
  extended_ui_ = bNew;
  Notify(u"ExtendedUI");
  if (hwnd_combo_ex_)
    win::SendMessageW(hwnd_combo_ex_, win::CB_SETEXTENDEDUI, bNew ? 1 : 0, 0);
}

void ucComboBoxEx::SetRedraw(bool bNew) {
  // Remembered so that CreateComboEx can give new windows the same state.
  redraw_ = bNew;
  if (hwnd_combo_ex_)
    win::SendMessageW(hwnd_combo_ex_, win::WM_SETREDRAW, bNew ? 1 : 0, 0);
}

}  // namespace combobox
