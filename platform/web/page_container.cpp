/*
 * Answers the HTML renderer's callbacks: it turns the renderer's fonts, boxes and colours into GDI
 * drawing, resolves addresses against the page's base, and hands network images, links and sounds
 * to the PageHost. While a document is built, create_element, import_css and split_text share the
 * work budget and the flags on author styles. While it is painted, the draw calls share the stack
 * of clip boxes and the paint clip. The viewport and the paint clip start out empty, so
 * SetViewport has to precede layout and SetPaintClip each paint.
 */
#include "platform/web/page_container.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include "platform/gdi/owned.h"
#include "platform/system/code_pages.h"
#include "platform/text/text.h"
#include "platform/web/default_style.h"
#include "platform/web/local_file.h"
#include "platform/web/page_painting.h"
#include "platform/web/speaker_glyph.h"
#include "platform/web/style_cost.h"
#include "platform/web/style_guard.h"
#include "platform/web/text_runs.h"
#include "platform/web/web_address.h"
#include "platform/window/system_info.h"

namespace win::detail::web {

namespace {

// A plug-in's placeholder is this prefix followed by its index in plugins_: 0, 1, 2 and so on.
// Image loading and sizing skip such addresses, and draw_background looks up the plug-in behind
// them.
constexpr char kPlaceholderPrefix[] = "about:plugin-object/";
// 8u << 20 is 8,388,608 bytes. A local image cut off at this limit is marked as failed and its
// partial bytes are dropped.
constexpr std::size_t kMaxLocalImageBytes = 8u << 20;
constexpr int kScreenDpi = 96;

HDC ToDC(litehtml::uint_ptr hdc) {
  return reinterpret_cast<HDC>(hdc);
}

RECT ToRect(const litehtml::position& p) {
  return BoxAt(p.x, p.y, p.width, p.height);
}

Rgba ToRgba(const litehtml::web_color& c) {
  return {c.red, c.green, c.blue, c.alpha};
}

// Each corner keeps one radius, the larger of its horizontal and vertical ones, so a corner of 10
// by 4 becomes a round one of 10.
CornerRadii ToRadii(const litehtml::border_radiuses& r) {
  return {std::max(r.top_left_x, r.top_left_y), std::max(r.top_right_x, r.top_right_y),
          std::max(r.bottom_right_x, r.bottom_right_y), std::max(r.bottom_left_x, r.bottom_left_y)};
}

// Styles without a case of their own, such as none and hidden, come out as kNone.
BorderStyle ToBorderStyle(litehtml::border_style style) {
  switch (style) {
    case litehtml::border_style_dotted:
      return BorderStyle::kDotted;
    case litehtml::border_style_dashed:
      return BorderStyle::kDashed;
    case litehtml::border_style_solid:
      return BorderStyle::kSolid;
    case litehtml::border_style_double:
      return BorderStyle::kDouble;
    case litehtml::border_style_groove:
      return BorderStyle::kGroove;
    case litehtml::border_style_ridge:
      return BorderStyle::kRidge;
    case litehtml::border_style_inset:
      return BorderStyle::kInset;
    case litehtml::border_style_outset:
      return BorderStyle::kOutset;
    default:
      return BorderStyle::kNone;
  }
}

BorderSide ToSide(const litehtml::border& border) {
  return {border.width, ToBorderStyle(border.style), ToRgba(border.color)};
}

// The span borrows the string's storage, so the string has to outlive it and stay unchanged
// meanwhile.
std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

bool IsPlaceholder(const char* src) {
  return src && std::string_view(src).starts_with(kPlaceholderPrefix);
}

bool IsLocalAddress(std::string_view address) {
  return PathFromFileAddress(address).has_value();
}

// Works on UTF-16, where an accented Latin letter is a single unit that can be changed in place,
// and converts back to UTF-8 at the end.
std::string Transformed(const std::string& text, litehtml::text_transform transform) {
  std::u16string wide = MultiByteToWide(text, CP_UTF8);
  bool word_start = true;
  for (char16_t& c : wide) {
    // This range only decides where words start. It is wider than what upper and lower change,
    // which is ASCII and Latin-1, so a letter such as 0x101 continues a word but keeps its case.
    const bool letter = c < 0x80 ? std::isalpha(c) != 0 : c >= 0xC0 && c <= 0x24F;
    auto upper = [](char16_t ch) -> char16_t {
      if (ch < 0x80)
        return static_cast<char16_t>(std::toupper(ch));
      // Latin-1 small letters lie 0x20 above their capitals: 0xE9 becomes 0xC9. 0xF7 is the
      // division sign, which sits among the letters and has no case.
      if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)
        return static_cast<char16_t>(ch - 0x20);
      return ch;
    };
    auto lower = [](char16_t ch) -> char16_t {
      if (ch < 0x80)
        return static_cast<char16_t>(std::tolower(ch));
      // The same step the other way: 0xC9 becomes 0xE9. The multiplication sign 0xD7 is left out,
      // and the range stops before 0xDF, the sharp s, which is a small letter already.
      if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)
        return static_cast<char16_t>(ch + 0x20);
      return ch;
    };
    if (transform == litehtml::text_transform_uppercase)
      c = upper(c);
    else if (transform == litehtml::text_transform_lowercase)
      c = lower(c);
    else if (transform == litehtml::text_transform_capitalize && word_start && letter)
      c = upper(c);
    // An apostrophe does not open a new word, so "don't" is capitalized as "Don't" and not
    // "Don'T". Other characters that are not letters do: "well-known" becomes "Well-Known".
    word_start = !letter && c != u'\'';
  }
  return WideToMultiByte(wide, CP_UTF8);
}

}  // namespace

// base_ is copied from the member address_, since the parameter has been moved from by then. This
// relies on address_ being declared before base_ in the class.
PageContainer::PageContainer(std::string address, std::map<std::string, std::string> stylesheets,
                             PageHost& host)
    : address_(std::move(address)),
      base_(address_),
      stylesheets_(std::move(stylesheets)),
      host_(host) {
  // Guarding the stored text once lets import_css measure it and hand it out as it stands, however
  // often a sheet is imported.
  for (auto& [sheet, text] : stylesheets_)
    text = GuardStyleText(text);
}

void PageContainer::SetViewport(int width, int height) {
  viewport_width_ = width;
  viewport_height_ = height;
}

// A null or blank reference gives an empty string, not the base address. A null or empty baseurl
// falls back to base_. The fragment is cut off, so references that differ only after the # share
// one key among the images and style sheets.
std::string PageContainer::Resolve(const char* src, const char* baseurl) const {
  const std::string_view reference = TrimSpaces(src ? std::string_view(src) : std::string_view());
  if (reference.empty())
    return {};
  const std::string_view base = baseurl && *baseurl ? std::string_view(baseurl) : base_;
  return std::string(WithoutFragment(ResolveAddress(base, reference)));
}

// IntersectClipRect can only narrow the clip region, so nested boxes leave their common area. The
// widening afterwards comes from the caller's saved DC state, which is why each drawing method
// makes a SavedDC first.
void PageContainer::ApplyClips(HDC dc) const {
  for (const RECT& clip : clips_)
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
}

// The returned id is what text_width, draw_text and delete_font take later. A null face name
// selects the default family, and fm may be null when the renderer wants no metrics.
litehtml::uint_ptr PageContainer::create_font(const char* face_name, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
  FontRequest request;
  request.families = face_name ? face_name : kDefaultFontFamily;
  request.size = size;
  request.weight = weight;
  request.italic = italic == litehtml::fontStyleItalic;
  request.underline = decoration & litehtml::font_decoration_underline;
  request.strike_out = decoration & litehtml::font_decoration_linethrough;
  request.overline = decoration & litehtml::font_decoration_overline;
  PageFontMetrics metrics;
  const PageFonts::FontId font = fonts_.Create(request, metrics);
  if (fm) {
    fm->height = metrics.height;
    fm->ascent = metrics.ascent;
    fm->descent = metrics.descent;
    fm->x_height = metrics.x_height;
    // Spaces have to be drawn when a line runs along them, or an underline would break between
    // words. Undecorated text saves those calls.
    fm->draw_spaces = request.underline || request.strike_out || request.overline;
  }
  return font;
}

void PageContainer::delete_font(litehtml::uint_ptr font) {
  fonts_.Delete(font);
}

int PageContainer::text_width(const char* text, litehtml::uint_ptr font) {
  return text ? fonts_.TextWidth(text, font) : 0;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                              litehtml::web_color color, const litehtml::position& pos) {
  // A null result means there is no such font. Empty or fully transparent text also returns here,
  // before the DC is touched.
  const PageFontMetrics* metrics = fonts_.Metrics(font);
  if (!text || !*text || !metrics || color.alpha == 0)
    return;
  // The renderer draws the markers of all the items of a list wherever they stand; text wholly
  // outside the part being painted is not shaped at all. A font's height around the box leaves
  // room for glyphs that reach out of it.
  const RECT box = ToRect(pos);
  // The sums are made in long long so that boxes near the limits of LONG do not overflow. With a
  // height of 20 and a paint starting at y 100, a box ending at 85 is drawn, since 105 reaches
  // into the paint, and one ending at 79 is skipped.
  const long long reach = metrics->height;
  if (box.right + reach < paint_clip_.left || box.left - reach > paint_clip_.right ||
      box.bottom + reach < paint_clip_.top || box.top - reach > paint_clip_.bottom)
    return;
  const HDC dc = ToDC(hdc);
  const std::u16string wide = MultiByteToWide(text, CP_UTF8);
  const SavedDC saved(dc);
  ApplyClips(dc);
  SelectObject(dc, fonts_.Handle(font));
  SetTextColor(dc, RGB(color.red, color.green, color.blue));
  SetBkMode(dc, TRANSPARENT);
  // The y passed to ExtTextOutW is the baseline: a box bottom of 120 and a descent of 4 give 116.
  // TA_RTLREADING changes the reading order only, so box.left stays the reference point for
  // right-to-left text too.
  SetTextAlign(dc, TA_BASELINE | (StartsRightToLeft(wide) ? TA_RTLREADING : 0));
  const LONG baseline = ClampedCoordinate(static_cast<long long>(box.bottom) - metrics->descent);
  ExtTextOutW(dc, box.left, baseline, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
              nullptr);
  // GDI fonts have underline and strike-out but no overline, so it is filled in along the top of
  // the box. Its thickness is a sixteenth of the font's height and at least one pixel: 2 for a
  // height of 32, 1 for 12.
  if (fonts_.Overline(font))
    FillArea(dc, BoxAt(pos.x, pos.y, pos.width, std::max(1, metrics->height / 16)), ToRgba(color));
}

// 12 points give 12 * 96 / 72 = 16 pixels. The division drops the fraction, so 10 points give 13,
// and the product is made in long long to keep large sizes from overflowing.
int PageContainer::pt_to_px(int pt) const {
  return ClampedCoordinate(static_cast<long long>(pt) * kScreenDpi / 72);
}

int PageContainer::get_default_font_size() const {
  return kDefaultFontSize;
}

const char* PageContainer::get_default_font_name() const {
  return kDefaultFontFamily;
}

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  const HDC dc = ToDC(hdc);
  const RECT box = ToRect(marker.pos);
  const SavedDC saved(dc);
  ApplyClips(dc);
  if (!marker.image.empty()) {
    const std::string address = Resolve(marker.image.c_str(), marker.baseurl);
    // An image marker is placed at the box's top left corner in its own size, not stretched to the
    // box.
    const SIZE size = images_.Size(address);
    images_.Draw(dc, address, BoxAt(box.left, box.top, size.cx, size.cy), box);
  } else if (marker.marker_type == litehtml::list_style_type_square) {
    FillArea(dc, box, ToRgba(marker.color));
  } else if (marker.marker_type == litehtml::list_style_type_disc ||
             marker.marker_type == litehtml::list_style_type_circle) {
    // The longer side serves as the radius of all four corners, so a box of 8 by 6 asks for 8. The
    // sides are subtracted in long long and capped, because extreme coordinates can differ by more
    // than an int holds.
    const int diameter = static_cast<int>(
        std::min<long long>(INT_MAX, std::max(static_cast<long long>(box.right) - box.left,
                                              static_cast<long long>(box.bottom) - box.top)));
    const CornerRadii round{diameter, diameter, diameter, diameter};
    FillArea(dc, box, ToRgba(marker.color), round);
    // A circle is a disc with a white one laid over it, one pixel smaller on each side, which
    // leaves a ring. At a diameter of 2 the inner box would have no width, so the disc stays
    // filled.
    if (marker.marker_type == litehtml::list_style_type_circle && diameter > 2)
      FillArea(dc, ClampedRect(box.left + 1LL, box.top + 1LL, box.right - 1LL, box.bottom - 1LL),
               Rgba{255, 255, 255, 255}, round);
  }
}

void PageContainer::load_image(const char* src, const char* baseurl, bool /*redraw_on_ready*/) {
  if (IsPlaceholder(src))
    return;
  const std::string address = Resolve(src, baseurl);
  if (IsHttpAddress(address)) {
    // A network image is left to the host, while a local file is read within this call and ends as
    // Arrived or Failed before the return. Want is asked first in both cases, and a false answer
    // starts no load.
    if (images_.Want(address))
      host_.FetchImage(address, images_.Pixels());
    return;
  }
  // Local images only for local pages: a page from the network sees no local file.
  const std::optional<std::string> path = PathFromFileAddress(address);
  // Want comes last, so it is not asked about an address that is refused anyway.
  if (!path || !IsLocalAddress(address_) || !images_.Want(address))
    return;
  const std::optional<LocalFileContents> file = ReadLocalFile(*path, kMaxLocalImageBytes);
  if (file && !file->truncated)
    images_.Arrived(address, AsBytes(file->bytes));
  else
    images_.Failed(address);
}

// The size is zeroed first, so a placeholder, which has no picture behind it, reports 0 by 0.
void PageContainer::get_image_size(const char* src, const char* baseurl, litehtml::size& sz) {
  sz.width = 0;
  sz.height = 0;
  if (IsPlaceholder(src))
    return;
  const SIZE size = images_.Size(Resolve(src, baseurl));
  sz.width = size.cx;
  sz.height = size.cy;
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  const HDC dc = ToDC(hdc);
  // The root's background covers the whole canvas, not only the root's box.
  const RECT area = bg.is_root ? paint_clip_ : ToRect(bg.clip_box);
  const SavedDC saved(dc);
  ApplyClips(dc);
  // The colour goes down before the image or plug-in that lies over it. The root gets square
  // corners because its area is the whole paint clip and not its own box.
  FillArea(dc, area, ToRgba(bg.color), bg.is_root ? CornerRadii{} : ToRadii(bg.border_radius));
  if (!bg.image.empty()) {
    // A plug-in element carries its placeholder as its image address, which is how the renderer's
    // background call comes to draw it.
    if (const PluginElement* plugin = PluginOfPlaceholder(bg.image)) {
      DrawPlugin(dc, *plugin, ToRect(bg.clip_box));
    } else {
      const std::string address = Resolve(bg.image.c_str(), bg.baseurl.c_str());
      SIZE tile{bg.image_size.width, bg.image_size.height};
      // A tile with an empty or negative side takes the image's own size.
      if (tile.cx <= 0 || tile.cy <= 0)
        tile = images_.Size(address);
      const bool repeat_x = bg.repeat == litehtml::background_repeat_repeat ||
                            bg.repeat == litehtml::background_repeat_repeat_x;
      const bool repeat_y = bg.repeat == litehtml::background_repeat_repeat ||
                            bg.repeat == litehtml::background_repeat_repeat_y;
      images_.DrawTiled(dc, address, {bg.position_x, bg.position_y}, tile, repeat_x, repeat_y, area,
                        paint_clip_);
    }
  }
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool /*root*/) {
  const HDC dc = ToDC(hdc);
  const BoxBorders box{ToSide(borders.left), ToSide(borders.top), ToSide(borders.right),
                       ToSide(borders.bottom), ToRadii(borders.radius)};
  const SavedDC saved(dc);
  ApplyClips(dc);
  DrawBorders(dc, ToRect(draw_pos), box);
}

void PageContainer::set_caption(const char* /*caption*/) {}

// Images, links and sounds resolved after this call use the new base. A null or empty one goes
// back to the page's address.
void PageContainer::set_base_url(const char* base_url) {
  // A relative base is taken relative to the page's own address.
  base_ = base_url && *base_url ? ResolveAddress(address_, base_url) : address_;
}

void PageContainer::link(const std::shared_ptr<litehtml::document>& /*doc*/,
                         const litehtml::element::ptr& /*el*/) {}

void PageContainer::on_anchor_click(const char* url, const litehtml::element::ptr& /*el*/) {
  // A link within the page ("#part") leaves the page as it is.
  if (!url || *url == '#')
    return;
  // Links use base_, so a <base> element applies to them. A blank link opens nothing.
  const std::string_view reference = TrimSpaces(url);
  if (!reference.empty())
    host_.OpenLink(EncodeForRequest(ResolveAddress(base_, reference)));
}

void PageContainer::set_cursor(const char* cursor) {
  cursor_ = cursor ? cursor : "auto";
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt != litehtml::text_transform_none)
    text = Transformed(text, tt);
}

// On return text holds the guarded sheet, or is empty when the sheet is not taken, and baseurl
// holds the sheet's resolved address, so that references inside it resolve against the sheet and
// not the page.
void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl) {
  const std::string address = Resolve(url.c_str(), baseurl.empty() ? nullptr : baseurl.c_str());
  const auto it = stylesheets_.find(address);
  // The renderer passes the importing sheet's address as the base, empty for the page's own.
  const bool taken = author_styles_ && it != stylesheets_.end() && !it->second.empty() &&
                     imports_.Admit(baseurl, address);
  // The bytes are charged on each import, so a sheet taken twice is paid for twice, as it is also
  // parsed twice.
  if (taken)
    work_.budget.SpendBytes(ParsedSheetBytes(it->second));
  text = taken ? it->second : std::string();
  // This has to follow the call to Admit, which still needs the importing sheet's address from
  // baseurl.
  baseurl = address;
  took_author_styles_ = took_author_styles_ || taken;
}

void PageContainer::set_clip(const litehtml::position& pos,
                             const litehtml::border_radiuses& /*bdr_radius*/, bool valid_x,
                             bool valid_y) {
  // An axis that is not to be clipped is widened to 268,435,456 pixels either way. A box is pushed
  // even when neither axis is valid, so that each del_clip removes the box of its own set_clip.
  constexpr LONG kFar = 1 << 28;
  RECT clip = ToRect(pos);
  if (!valid_x) {
    clip.left = -kFar;
    clip.right = kFar;
  }
  if (!valid_y) {
    clip.top = -kFar;
    clip.bottom = kFar;
  }
  clips_.push_back(clip);
}

// Clips nest, so the last one set is the first removed. A call with no clip set does nothing.
void PageContainer::del_clip() {
  if (!clips_.empty())
    clips_.pop_back();
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, viewport_width_, viewport_height_);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(
    const char* tag_name, const litehtml::string_map& /*attributes*/,
    const std::shared_ptr<litehtml::document>& doc) {
  const std::string_view tag = tag_name ? tag_name : "";
  style_text_next_ = tag == "style";
  // A <style> element counts as a style sheet taken as soon as it is made, before its text is
  // read, so an empty one sets the flag too.
  took_author_styles_ = took_author_styles_ || (style_text_next_ && author_styles_);
  if (tag == "body")
    return std::make_shared<PageBody>(doc, work_);
  if (tag == "object" || tag == "embed" || tag == "applet") {
    // The number is the list's size before the push. Entries are not removed, so a later document
    // of the page gets fresh numbers, and the weak pointers do not keep an earlier document's
    // plug-ins alive.
    auto plugin = std::make_shared<PluginElement>(
        doc, work_, kPlaceholderPrefix + std::to_string(plugins_.size()), *this);
    plugins_.push_back(plugin);
    return plugin;
  }
  return MakeBudgetedElement(tag, doc, work_, author_styles_);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = viewport_width_;
  media.height = viewport_height_;
  media.device_width = GetSystemMetrics(SM_CXSCREEN);
  media.device_height = GetSystemMetrics(SM_CYSCREEN);
  // Eight bits for each colour component. The zeros say that the screen has no colour table and is
  // not monochrome.
  media.color = 8;
  media.color_index = 0;
  media.monochrome = 0;
  media.resolution = kScreenDpi;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "en";
  culture.clear();
}

void PageContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                               const std::function<void(const char*)>& on_space) {
  if (!text)
    return;
  // The mark is cleared as it is read, so only the first text after the <style> element is kept
  // whole.
  if (std::exchange(style_text_next_, false)) {
    on_word(text);
    return;
  }
  std::string piece;
  // The renderer's callbacks take a C string, but a slice of the text has no terminator of its
  // own. Each slice is copied into piece, whose storage is reused, so a pointer handed out is good
  // only until the next slice.
  auto forward = [&piece](const std::function<void(const char*)>& sink) {
    return [&piece, &sink](std::string_view slice) {
      piece.assign(slice);
      sink(piece.c_str());
    };
  };
  SplitText(text, forward(on_word), forward(on_space));
}

// A plug-in whose parameters yield no sound address ignores the click.
void PageContainer::PluginClicked(const PluginParams& params) {
  if (const std::optional<std::string> sound = SoundAddress(params, base_))
    host_.PlaySound(*sound);
}

// Expired entries are passed over. The raw pointer outlives the lock taken here, so it is good
// only while the document still holds the element; draw_background uses it at once.
const PluginElement* PageContainer::PluginOfPlaceholder(const std::string& src) const {
  if (!IsPlaceholder(src.c_str()))
    return nullptr;
  for (const auto& weak : plugins_) {
    const auto plugin = weak.lock();
    if (plugin && plugin->Placeholder() == src)
      return plugin.get();
  }
  return nullptr;
}

void PageContainer::DrawPlugin(HDC dc, const PluginElement& plugin, const RECT& box) {
  // The highlight belongs to the one plug-in set by SetHotPlugin, compared by address, while
  // sound_active_ applies to all speakers of the page alike.
  if (IsSoundPlayerMovie(plugin.Params().movie))
    DrawSpeaker(dc, box, {&plugin == hot_plugin_, sound_active_});
  else
    DrawEmptyPluginBox(dc, box);
}

}  // namespace win::detail::web
