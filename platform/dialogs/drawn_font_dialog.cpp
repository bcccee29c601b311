/*
 * Runs a modal font picker built from plain controls: an edit field over a list for face, style
 * and size, optional effects and a colour combo, and an owner-drawn sample. Run creates the
 * window, fills the lists, shows the starting font and then blocks in RunModal. The edit fields
 * hold the truth, and the lists mirror them or fill them. CurrentChoice reads the controls afresh
 * both for painting the sample and for OK, so no separate copy of the choice has to be kept in
 * step. Accept stores the answer before ending the loop, and Run returns that answer or a cancel.
 */
#include "platform/dialogs/drawn_font_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/controls/button/button.h"
#include "platform/controls/combobox/combobox.h"
#include "platform/controls/edit/edit.h"
#include "platform/controls/listbox/list_box.h"
#include "platform/controls/static/static_control.h"
#include "platform/controls/window_text.h"
#include "platform/dialogs/drawn_dialog.h"
#include "platform/dialogs/font_choice.h"
#include "platform/dialogs/font_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/owned.h"
#include "platform/text/font_families.h"
#include "platform/text/text.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail {

namespace {

// Layout at 96 dpi, in client pixels.
constexpr int kWidth = 494;
// The columns are chained from left to right: the style column starts at 10 + 180 + 10 = 200, the
// size column at 322 and the buttons at 400, which leaves them 494 - 10 - 400 = 84 pixels.
// Widening one column therefore narrows the buttons unless kWidth grows too.
constexpr int kMargin = 10;
constexpr int kFaceLeft = kMargin;
constexpr int kFaceWidth = 180;
constexpr int kStyleLeft = kFaceLeft + kFaceWidth + 10;
constexpr int kStyleWidth = 112;
constexpr int kSizeLeft = kStyleLeft + kStyleWidth + 10;
constexpr int kSizeWidth = 62;
constexpr int kButtonLeft = kSizeLeft + kSizeWidth + 16;
constexpr int kButtonWidth = kWidth - kMargin - kButtonLeft;
constexpr int kButtonHeight = 23;
constexpr int kLabelTop = 10;
constexpr int kFieldTop = 27;
constexpr int kFieldHeight = 21;
// No gap is added, so each list sits directly under its field and the two look like one control.
// The vertical chain goes on from here: lists at 48, groups at 194, client height 322.
constexpr int kListTop = kFieldTop + kFieldHeight;
constexpr int kListHeight = 134;
constexpr int kGroupTop = kListTop + kListHeight + 12;
constexpr int kGroupHeight = 116;
constexpr int kHeight = kGroupTop + kGroupHeight + 12;
constexpr int kSwatch = 16;

// Whole points in rising order; the size list shows them in this order because it is not sorted.
constexpr std::array<int, 16> kSizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                        20, 22, 24, 26, 28, 36, 48, 72};

struct Style {
  const char16_t* name;
  bool bold;
  bool italic;
};
// The order matters: the style list is filled from this array without sorting, and ChosenStyle
// uses the row number as an index into it. All four pairs of bold and italic are present, so
// ShowStart finds a name for every starting font.
constexpr std::array<Style, 4> kStyles = {
    Style{u"Regular", false, false}, Style{u"Italic", false, true}, Style{u"Bold", true, false},
    Style{u"Bold Italic", true, true}};

struct NamedColour {
  const char16_t* name;
  COLORREF colour;
};
constexpr std::array<NamedColour, 16> kColours = {
    NamedColour{u"Black", RGB(0, 0, 0)},        NamedColour{u"Maroon", RGB(128, 0, 0)},
    NamedColour{u"Green", RGB(0, 128, 0)},      NamedColour{u"Olive", RGB(128, 128, 0)},
    NamedColour{u"Navy", RGB(0, 0, 128)},       NamedColour{u"Purple", RGB(128, 0, 128)},
    NamedColour{u"Teal", RGB(0, 128, 128)},     NamedColour{u"Gray", RGB(128, 128, 128)},
    NamedColour{u"Silver", RGB(192, 192, 192)}, NamedColour{u"Red", RGB(255, 0, 0)},
    NamedColour{u"Lime", RGB(0, 255, 0)},       NamedColour{u"Yellow", RGB(255, 255, 0)},
    NamedColour{u"Blue", RGB(0, 0, 255)},       NamedColour{u"Fuchsia", RGB(255, 0, 255)},
    NamedColour{u"Aqua", RGB(0, 255, 255)},     NamedColour{u"White", RGB(255, 255, 255)}};

constexpr COLORREF kSystemColourFlag = 0x80000000;

// The colour to draw: a system colour (0x80000000 plus its index) as the system has it now.
COLORREF Drawable(COLORREF colour) {
  // The flag marks the low byte as a system colour index. The conversion is made just for
  // painting; the stored choice keeps the flagged value, so the caller gets a system colour back
  // as such.
  return (colour & kSystemColourFlag) ? GetSysColor(static_cast<int>(colour & 0xFF)) : colour;
}

// Widens byte by byte, which is right for 7-bit text alone. SizeText passes it digits and a point.
std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// "12", "10.5": tenths of a point as the size field shows them.
std::u16string SizeText(INT tenths) {
  std::string text = std::to_string(tenths / 10);
  // The decimal is left out when it is zero, so 120 gives "12" and matches the list row exactly,
  // while 105 gives "10.5".
  if (tenths % 10)
    text += "." + std::to_string(tenths % 10);
  return Ascii(text);
}

// A size typed in points, with at most one decimal after a point or a comma; 0 when it is none.
INT TenthsFromText(const std::u16string& text) {
  double value = 0;
  // Zero means that no decimal mark has been seen yet; afterwards it is the weight of the next
  // decimal digit. A second mark finds it non-zero and makes the whole text invalid.
  double scale = 0;
  bool digits = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      digits = true;
      if (scale == 0) {
        value = value * 10 + (c - u'0');
      } else {
        value += (c - u'0') * scale;
        scale /= 10;
      }
    } else if ((c == u'.' || c == u',') && scale == 0) {
      scale = 0.1;
    } else {
      return 0;
    }
    // Checked after every character, so a long run of digits is turned down early and the
    // conversion to INT below cannot overflow.
    if (value > 10000)
      return 0;
  }
  // Rounds to the nearest tenth: "10.5" gives 105 and "12.34" gives 123. Text with no digit, such
  // as "." or nothing at all, gives 0, which the sample treats as no size.
  return digits ? static_cast<INT>(std::lround(value * 10)) : 0;
}

// Callback for EnumFontFamiliesExW; faces carries the address of FillFaces's vector. The record is
// copied because the pointer is good just for the call, and a non-zero return keeps the
// enumeration going.
int AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  reinterpret_cast<std::vector<LOGFONTW>*>(faces)->push_back(*font);
  return 1;
}

class FontDialogWindow : public DrawnDialog {
 public:
  // Keeps a reference, not a copy, so the request must outlive the dialog. RunDrawnFontDialog
  // meets this by finishing Run before it returns.
  explicit FontDialogWindow(const FontDialogRequest& request) : request_(request) {}

  std::optional<FontDialogAnswer> Run();

 private:
  // Decides whether the effect controls are created at all. Without them strike_, underline_ and
  // colours_ stay null, so code that uses those handles has to ask this first.
  bool HasEffects() const { return request_.flags & CF_EFFECTS; }

  void Build();
  void BuildLists();
  void BuildEffects();
  void FillFaces();
  void FillStyles();
  void FillSizes();
  void FillColours();
  void ShowStart();

  void OnCommand(int id, WORD code, HWND control) override;
  void OnDrawItem(const DRAWITEMSTRUCT& item) override;
  bool PreTranslate(MSG& msg) override;

  // Keeps a field and its list in step: typing selects the matching row, a row fills the field.
  void FieldChanged(HWND field, HWND list, bool exact);
  void ListChanged(HWND list, HWND field);
  void SetField(HWND field, const std::u16string& text);

  const Style* ChosenStyle() const;
  FontChoice CurrentChoice() const;
  void UpdateSample();
  void Accept();
  void Refuse(const std::u16string& problem, HWND field);

  const FontDialogRequest& request_;
  HWND face_ = nullptr;
  HWND faces_ = nullptr;
  HWND style_ = nullptr;
  HWND styles_ = nullptr;
  HWND size_ = nullptr;
  HWND sizes_ = nullptr;
  HWND strike_ = nullptr;
  HWND underline_ = nullptr;
  HWND colours_ = nullptr;
  HWND sample_ = nullptr;
  // Held by the dialog because the combo refers to the images while it draws its rows.
  OwnedImageList swatches_;
  OwnedFont sample_font_;
  // Colour of each combo row, by row number; filled in the same loop that appends the rows.
  std::vector<COLORREF> colour_values_;
  bool filling_field_ = false;  // a field is being set from its list
  // Stays empty until Accept has passed every check, which is how Run tells OK from the ways of
  // leaving without a choice.
  std::optional<FontDialogAnswer> chosen_;
};

std::optional<FontDialogAnswer> FontDialogWindow::Run() {
  if (!Create(request_.owner, u"Font", {kWidth, kHeight}))
    return std::nullopt;
  Build();
  // Tested after the lists are filled, so a fixed-pitch filter that leaves no face also ends here
  // with an error rather than showing an empty dialog.
  if (SendMessageW(faces_, LB_GETCOUNT, 0, 0) == 0)
    return FontDialogAnswer::Fail(CFERR_NOFONTS);
  ShowStart();
  RunModal(face_);
  return chosen_ ? *chosen_ : FontDialogAnswer::Cancel();
}

void FontDialogWindow::Build() {
  BuildLists();
  AddControl(kButtonClassName, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
             At(kButtonLeft, kFieldTop, kButtonWidth, kButtonHeight), IDOK);
  AddControl(kButtonClassName, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP,
             At(kButtonLeft, kFieldTop + kButtonHeight + 6, kButtonWidth, kButtonHeight), IDCANCEL);
  if (HasEffects())
    BuildEffects();
  // Without effects the sample takes over the space of their group: it starts at 10 and is 374
  // wide, instead of starting at 200 with a width of 184.
  const int sample_left = HasEffects() ? kStyleLeft : kFaceLeft;
  const int sample_width = kSizeLeft + kSizeWidth - sample_left;
  sample_ = AddControl(kStaticClassName, u"", SS_OWNERDRAW,
                       At(sample_left + 10, kGroupTop + 20, sample_width - 20, kGroupHeight - 30),
                       kFontSampleId);
  // Group boxes come last: they are drawn under the controls they frame.
  if (HasEffects())
    AddControl(kButtonClassName, u"Effects", BS_GROUPBOX,
               At(kFaceLeft, kGroupTop, kFaceWidth, kGroupHeight), -1);
  AddControl(kButtonClassName, u"Sample", BS_GROUPBOX,
             At(sample_left, kGroupTop, sample_width, kGroupHeight), -1);
}

void FontDialogWindow::BuildLists() {
  // Each label is created just before its field, since the keyboard mnemonic of a static control
  // moves the focus to the next control that can take it.
  const DWORD field = ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
  // LBS_NOTIFY is needed for the LBN_SELCHANGE that OnCommand waits for. The lists have no tab
  // stop: Tab goes from field to field, and PreTranslate hands the arrow keys on to the list.
  const DWORD list = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  AddControl(kStaticClassName, u"&Font:", SS_LEFT, At(kFaceLeft, kLabelTop, kFaceWidth, 14), -1);
  face_ = AddControl(kEditClassName, u"", field, At(kFaceLeft, kFieldTop, kFaceWidth, kFieldHeight),
                     kFontFaceEditId, WS_EX_CLIENTEDGE);
  // Of the three lists this is the one that is sorted. Sorting the styles would break their link
  // to kStyles, and sorting the sizes as text would put "10" before "8".
  faces_ = AddControl(kListBoxClassName, u"", list | LBS_SORT,
                      At(kFaceLeft, kListTop, kFaceWidth, kListHeight), kFontFaceListId,
                      WS_EX_CLIENTEDGE);
  AddControl(kStaticClassName, u"Font st&yle:", SS_LEFT, At(kStyleLeft, kLabelTop, kStyleWidth, 14),
             -1);
  style_ =
      AddControl(kEditClassName, u"", field, At(kStyleLeft, kFieldTop, kStyleWidth, kFieldHeight),
                 kFontStyleEditId, WS_EX_CLIENTEDGE);
  styles_ =
      AddControl(kListBoxClassName, u"", list, At(kStyleLeft, kListTop, kStyleWidth, kListHeight),
                 kFontStyleListId, WS_EX_CLIENTEDGE);
  AddControl(kStaticClassName, u"&Size:", SS_LEFT, At(kSizeLeft, kLabelTop, kSizeWidth, 14), -1);
  size_ = AddControl(kEditClassName, u"", field, At(kSizeLeft, kFieldTop, kSizeWidth, kFieldHeight),
                     kFontSizeEditId, WS_EX_CLIENTEDGE);
  sizes_ =
      AddControl(kListBoxClassName, u"", list, At(kSizeLeft, kListTop, kSizeWidth, kListHeight),
                 kFontSizeListId, WS_EX_CLIENTEDGE);
  FillFaces();
  FillStyles();
  FillSizes();
}

void FontDialogWindow::BuildEffects() {
  const int left = kFaceLeft + 12;
  strike_ = AddControl(kButtonClassName, u"Stri&keout", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
                       At(left, kGroupTop + 20, 120, 18), kFontStrikeOutId);
  underline_ = AddControl(kButtonClassName, u"&Underline", BS_AUTOCHECKBOX | WS_TABSTOP,
                          At(left, kGroupTop + 40, 120, 18), kFontUnderlineId);
  AddControl(kStaticClassName, u"&Color:", SS_LEFT, At(left, kGroupTop + 66, 120, 14), -1);
  // For a combo box the height of 260 includes the dropped list, not just the closed box.
  colours_ = AddControl(WC_COMBOBOXEXW, u"", CBS_DROPDOWNLIST | WS_TABSTOP,
                        At(left, kGroupTop + 82, kFaceWidth - 24, 260), kFontColourComboId);
  FillColours();
}

void FontDialogWindow::FillFaces() {
  std::vector<LOGFONTW> faces;
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(nullptr, &all, &AddFace, reinterpret_cast<LPARAM>(&faces), 0);
  for (const LOGFONTW& face : faces) {
    // The low two bits of lfPitchAndFamily hold the pitch and the higher ones the family, so the
    // family is masked off before comparing.
    if ((request_.flags & CF_FIXEDPITCHONLY) && (face.lfPitchAndFamily & 3) != FIXED_PITCH)
      continue;
    SendMessageW(faces_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.lfFaceName));
  }
}

void FontDialogWindow::FillStyles() {
  for (const Style& style : kStyles)
    SendMessageW(styles_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style.name));
}

void FontDialogWindow::FillSizes() {
  const bool limited = request_.flags & CF_LIMITSIZE;
  for (int points : kSizes) {
    // The limits are in whole points and both ends are allowed. This trims just the list; a size
    // typed into the field is examined in Accept.
    if (limited && (points < request_.size_min || points > request_.size_max))
      continue;
    const std::u16string text = SizeText(points * 10);
    SendMessageW(sizes_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// Sixteen colours, and the starting one when it is none of them; each with its swatch.
void FontDialogWindow::FillColours() {
  // Room for the sixteen named colours and one custom entry.
  swatches_ = OwnedImageList(ImageList_Create(kSwatch, kSwatch, ILC_COLOR32, 17, 0));
  SendMessageW(colours_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(swatches_.get()));
  std::vector<std::pair<std::u16string, COLORREF>> entries;
  for (const NamedColour& c : kColours)
    entries.emplace_back(c.name, c.colour);
  const COLORREF start = request_.initial.color;
  // Compares the raw values. A flagged system colour thus matches no named colour, even if it
  // looks the same at the moment, and gets the row "Custom" with its flag intact.
  auto known = std::find_if(entries.begin(), entries.end(),
                            [&](const auto& entry) { return entry.second == start; });
  if (known == entries.end())
    entries.emplace_back(u"Custom", start);
  const WindowDC screen(nullptr);
  const OwnedDC dc(CreateCompatibleDC(screen.get()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A fresh bitmap for each entry, of which the image list takes its own copy; this one can go
    // at the end of the pass.
    const OwnedBitmap swatch(CreateCompatibleBitmap(screen.get(), kSwatch, kSwatch));
    {
      // The inner block ends the selection before ImageList_Add gets the bitmap, because a bitmap
      // should not be selected into a DC at that time.
      const SelectedObject chosen(dc.get(), swatch.get());
      RECT all{0, 0, kSwatch, kSwatch};
      FillRect(dc.get(), &all, GetSysColorBrush(COLOR_WINDOW));
      RECT box{1, 2, kSwatch - 1, kSwatch - 2};
      const OwnedBrush fill(CreateSolidBrush(Drawable(entries[i].second)));
      FillRect(dc.get(), &box, fill.get());
      // Framed after the fill so that the border stays on top; a white swatch would otherwise
      // vanish against the window colour.
      FrameRect(dc.get(), &box, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    const int image = ImageList_Add(swatches_.get(), swatch.get(), nullptr);
    COMBOBOXEXITEMW item;
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    // Minus one appends at the end, which keeps the row number equal to the index in
    // colour_values_.
    item.iItem = -1;
    item.pszText = entries[i].first.data();
    item.iImage = item.iSelectedImage = image;
    SendMessageW(colours_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    colour_values_.push_back(entries[i].second);
  }
  // The search succeeds in any case, as a starting colour that was missing has been added above. A
  // custom one is selected as row 16.
  const auto at = std::find(colour_values_.begin(), colour_values_.end(), start);
  SendMessageW(colours_, CB_SETCURSEL, static_cast<WPARAM>(at - colour_values_.begin()), 0);
}

void FontDialogWindow::ShowStart() {
  const FontChoice& start = request_.initial;
  SetField(face_, start.face);
  // SetField silences the change notice, so the list has to be brought in step by hand here, and
  // likewise for style and size below.
  FieldChanged(face_, faces_, false);
  // Reduces the weight to bold or not: 600 and above shows as Bold, while 300 or 500 shows as
  // Regular. CurrentChoice brings the exact weight back if this is left alone.
  const bool bold = start.weight >= FW_SEMIBOLD;
  for (const Style& style : kStyles) {
    if (style.bold == bold && style.italic == start.italic)
      SetField(style_, style.name);
  }
  FieldChanged(style_, styles_, true);
  if (start.point_size > 0)
    SetField(size_, SizeText(start.point_size));
  FieldChanged(size_, sizes_, true);
  if (HasEffects()) {
    SendMessageW(strike_, BM_SETCHECK, start.strike_out ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(underline_, BM_SETCHECK, start.underline ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  UpdateSample();
}

void FontDialogWindow::SetField(HWND field, const std::u16string& text) {
  // EN_CHANGE is sent while SetWindowTextW is still running, so the flag covers it. Without it,
  // filling a field from a row would start a search that could move the selection just made.
  filling_field_ = true;
  SetWindowTextW(field, text.c_str());
  filling_field_ = false;
}

void FontDialogWindow::FieldChanged(HWND field, HWND list, bool exact) {
  const std::u16string text = TrimmedText(field);
  // An empty field selects nothing; a prefix search for empty text could otherwise settle on the
  // first row.
  LRESULT row = text.empty()
                    ? LB_ERR
                    : SendMessageW(list, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING,
                                   static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  // LB_ERR is -1, which clears the selection, so a size such as 11.5 leaves no row marked. Setting
  // the selection by message sends no LBN_SELCHANGE, and the typed text is not overwritten.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  if (row != LB_ERR)
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
  UpdateSample();
}

void FontDialogWindow::ListChanged(HWND list, HWND field) {
  const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR)
    return;
  SetField(field, ListBoxRowText(list, row));
  // The focus is still in the field when the row was changed by arrow keys passed on from
  // PreTranslate. Selecting the text lets the next typed character replace it.
  if (GetFocus() == field)
    SendMessageW(field, EM_SETSEL, 0, -1);
  UpdateSample();
}

void FontDialogWindow::OnCommand(int id, WORD code, HWND) {
  switch (id) {
    case IDOK:
      Accept();
      return;
    case IDCANCEL:
      End();
      return;
    case kFontFaceEditId:
    case kFontStyleEditId:
    case kFontSizeEditId:
      if (code == EN_CHANGE && !filling_field_) {
        if (id == kFontFaceEditId)
          FieldChanged(face_, faces_, false);
        else
          FieldChanged(id == kFontStyleEditId ? style_ : size_,
                       id == kFontStyleEditId ? styles_ : sizes_, id == kFontSizeEditId);
      }
      return;
    case kFontFaceListId:
    case kFontStyleListId:
    case kFontSizeListId:
      if (code == LBN_SELCHANGE) {
        const HWND list = id == kFontFaceListId    ? faces_
                          : id == kFontStyleListId ? styles_
                                                   : sizes_;
        ListChanged(list, id == kFontFaceListId ? face_ : id == kFontStyleListId ? style_ : size_);
      }
      return;
    case kFontStrikeOutId:
    // An automatic check box has already toggled when it notifies, so the redraw sees the new
    // state.
    case kFontUnderlineId:
      UpdateSample();
      return;
    case kFontColourComboId:
      if (code == CBN_SELCHANGE)
        UpdateSample();
      return;
    default:
      return;
  }
}

// Up, Down, Page Up and Page Down in a field move through its list.
bool FontDialogWindow::PreTranslate(MSG& msg) {
  if (msg.message != WM_KEYDOWN)
    return false;
  const auto key = static_cast<int>(msg.wParam);
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT)
    return false;
  // Just the three edit fields are redirected; in other controls these keys keep their usual
  // effect.
  HWND list = msg.hwnd == face_    ? faces_
              : msg.hwnd == style_ ? styles_
              : msg.hwnd == size_  ? sizes_
                                   : nullptr;
  if (!list)
    return false;
  // The list moves its own selection and reports LBN_SELCHANGE, and ListChanged then fills the
  // field. Returning true afterwards keeps the key from being handled a second time.
  SendMessageW(list, WM_KEYDOWN, msg.wParam, msg.lParam);
  return true;
}

// Judges the typed text and not the marked row: "B" marks Bold in the list but yields null here.
// Letter case does not matter to the search. The result points into kStyles and so stays valid.
const Style* FontDialogWindow::ChosenStyle() const {
  const std::u16string typed = TrimmedText(style_);
  const LRESULT row = SendMessageW(styles_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(typed.c_str()));
  return row == LB_ERR ? nullptr : &kStyles[static_cast<std::size_t>(row)];
}

FontChoice FontDialogWindow::CurrentChoice() const {
  const FontChoice& start = request_.initial;
  FontChoice choice;
  choice.face = TrimmedText(face_);
  // The search ignores case, so "arial" finds "Arial" and takes over its spelling. A face that is
  // not listed is kept as typed; whether that is acceptable is left to Accept.
  const LRESULT listed = SendMessageW(faces_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(choice.face.c_str()));
  if (listed != LB_ERR)  // the face as the list spells it
    choice.face = ListBoxRowText(faces_, listed);
  choice.point_size = TenthsFromText(TrimmedText(size_));
  const Style* style = ChosenStyle();
  // While the typed style matches no name, the sample falls back to the boldness and slant of the
  // starting font.
  const bool bold = style ? style->bold : start.weight >= FW_SEMIBOLD;
  const bool start_bold = start.weight >= FW_SEMIBOLD;
  // Keeps the exact starting weight as long as the user has not crossed between bold and regular:
  // 300 with Regular stays 300, and 600 with Bold stays 600. Going from 300 to Bold gives 700, and
  // an unset weight of 0 with Regular gives 400.
  choice.weight =
      bold == start_bold && start.weight > 0 ? start.weight : (bold ? FW_BOLD : FW_NORMAL);
  choice.italic = style ? style->italic : start.italic;
  choice.charset = start.charset;
  // The starting effects and colour are taken first, so they come back unchanged when the dialog
  // has no effect controls.
  choice.underline = start.underline;
  choice.strike_out = start.strike_out;
  choice.color = start.color;
  if (HasEffects()) {
    choice.underline = SendMessageW(underline_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    choice.strike_out = SendMessageW(strike_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // CB_ERR is -1 and becomes a huge unsigned number, so the bounds check also covers a combo
    // with no selection, and the starting colour stays.
    const auto at = static_cast<std::size_t>(SendMessageW(colours_, CB_GETCURSEL, 0, 0));
    if (at < colour_values_.size())
      choice.color = colour_values_[at];
  }
  return choice;
}

void FontDialogWindow::UpdateSample() {
  // The fields and lists are created before the sample, so the handle can still be null.
  // InvalidateRect with a null window would redraw every window. No erasing is asked for, since
  // OnDrawItem paints the background itself.
  if (sample_)
    InvalidateRect(sample_, nullptr, FALSE);
}

void FontDialogWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlID != static_cast<UINT>(kFontSampleId))
    return;
  const FontChoice choice = CurrentChoice();
  // Painted before the early return, so that the old sample text disappears when the face is empty
  // or the size is not a number.
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (choice.face.empty() || choice.point_size <= 0)
    return;
  LOGFONTW font{};
  // Very large sizes are drawn at the sample's height: what matters is the face and its style.
  font.lfHeight =
      std::max<LONG>(HeightFromTenths(choice.point_size), -(item.rcItem.bottom - item.rcItem.top));
  font.lfWeight = choice.weight;
  font.lfItalic = choice.italic;
  font.lfUnderline = choice.underline;
  font.lfStrikeOut = choice.strike_out;
  font.lfCharSet = choice.charset;
  // Cuts the name to 31 characters; the record was zeroed, so the last place remains as the
  // terminator.
  const std::size_t length = std::min<std::size_t>(choice.face.size(), LF_FACESIZE - 1);
  std::copy_n(choice.face.begin(), length, font.lfFaceName);
  // A member, so the font is still alive while item.hDC uses it; the next drawing replaces it.
  sample_font_ = OwnedFont(CreateFontIndirectW(&font));
  const SavedDC saved(item.hDC);
  SelectObject(item.hDC, sample_font_.get());
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, Drawable(choice.color));
  RECT r = item.rcItem;
  DrawTextW(item.hDC, u"AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Checks face, style and size in that order and stops at the first problem, leaving the dialog
// open with the focus on the field at fault.
void FontDialogWindow::Accept() {
  FontDialogAnswer answer = FontDialogAnswer::Choose(CurrentChoice());
  const std::u16string typed_face = TrimmedText(face_);
  const bool listed = SendMessageW(faces_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(typed_face.c_str())) != LB_ERR;
  // An empty face is refused whatever the flags say; an unlisted one is refused just when the
  // caller demands an existing font.
  if (typed_face.empty() || ((request_.flags & CF_FORCEFONTEXIST) && !listed)) {
    Refuse(kNoSuchFontText, face_);
    return;
  }
  // The sample can do with a fallback for an unknown style, but OK cannot: accepting it would
  // return a style the user did not type.
  if (!ChosenStyle()) {
    Refuse(
        u"There is no style of this font by that name.\nChoose a style from the list of "
        u"styles.",
        style_);
    return;
  }
  // An empty text means that there is no objection. Whatever is reported sends the user back to
  // the size field.
  if (const std::u16string problem = FontChoiceProblem(request_, answer); !problem.empty()) {
    Refuse(problem, size_);
    return;
  }
  // Stored before End, because Run reads it as soon as the modal loop is over.
  chosen_ = std::move(answer);
  End();
}

void FontDialogWindow::Refuse(const std::u16string& problem, HWND field) {
  MessageBoxW(hwnd(), problem.c_str(), u"Font", MB_OK | MB_ICONWARNING);
  // The message box runs its own message loop, during which the dialog may have been destroyed, so
  // the field is tested before it is used.
  if (IsWindow(field)) {
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
  }
}

}  // namespace

std::optional<FontDialogAnswer> RunDrawnFontDialog(const FontDialogRequest& request) {
  FontDialogWindow dialog(request);
  return dialog.Run();
}

}  // namespace win::detail
