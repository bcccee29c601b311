// The HTML renderer's view of the system: fonts, text, images, backgrounds, borders, clipping,
// links and plug-in objects on the layer's GDI and text stack. One container serves one page.
#pragma once

#include <litehtml/litehtml.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/web/page.h"
#include "platform/web/page_elements.h"
#include "platform/web/page_fonts.h"
#include "platform/web/page_images.h"
#include "platform/web/style_imports.h"

namespace win::detail::web {

class PageContainer final : public litehtml::document_container, public PluginClickSink {
 public:
  // The style sheets are guarded here (see style_guard.h), before any document takes them.
  PageContainer(std::string address, std::map<std::string, std::string> stylesheets,
                PageHost& host);

  void SetViewport(int width, int height);
  // Drawing of one paint: the part of the window being painted (for the root's background).
  void SetPaintClip(const RECT& clip) { paint_clip_ = clip; }
  PageImages& Images() { return images_; }
  const std::string& Address() const { return address_; }
  const std::string& Cursor() const { return cursor_; }
  void SetSoundActive(bool active) { sound_active_ = active; }
  void SetHotPlugin(const PluginElement* plugin) { hot_plugin_ = plugin; }
  WorkBudget& Budget() { return work_.budget; }
  GeneratedText& Generated() { return work_.generated; }
  // A new document of the page is about to be built: its imports and its boxes start again.
  void NewDocument() {
    imports_ = {};
    took_author_styles_ = false;
    work_.generated.Start();
  }
  // Later documents of the page take none of its style sheets (<style> and linked ones); the
  // style attributes of elements still apply.
  void IgnoreAuthorStyles() { author_styles_ = false; }
  // True when the document being built, or built last, has taken a style sheet of the page.
  bool TookAuthorStyles() const { return took_author_styles_; }
  const PluginElement* HotPlugin() const { return hot_plugin_; }

  // litehtml::document_container
  litehtml::uint_ptr create_font(const char* face_name, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const char* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const char* get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void set_caption(const char* caption) override;
  void set_base_url(const char* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc,
            const litehtml::element::ptr& el) override;
  void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
  void set_cursor(const char* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                  litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius,
                bool valid_x, bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(
      const char* tag_name, const litehtml::string_map& attributes,
      const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
  // Cuts text into pieces (see text_runs.h); the text of a <style> element, read as a whole and
  // never laid out, stays one piece.
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override;

  // PluginClickSink
  void PluginClicked(const PluginParams& params) override;

 private:
  std::string Resolve(const char* src, const char* baseurl) const;
  // Applies the clip boxes of overflowing elements to a DC whose state the caller saved.
  void ApplyClips(HDC dc) const;
  const PluginElement* PluginOfPlaceholder(const std::string& src) const;
  void DrawPlugin(HDC dc, const PluginElement& plugin, const RECT& box);

  std::string address_;
  std::string base_;
  std::map<std::string, std::string> stylesheets_;
  StyleImports imports_;
  PageHost& host_;
  PageFonts fonts_;
  PageImages images_;
  PageWork work_;
  bool author_styles_ = true;
  bool took_author_styles_ = false;
  // True from making a <style> element to the text in it (the renderer makes an element's text
  // right after the element), false once anything else is made.
  bool style_text_next_ = false;
  int viewport_width_ = 0;
  int viewport_height_ = 0;
  RECT paint_clip_{};
  std::vector<RECT> clips_;
  std::string cursor_ = "auto";
  std::vector<std::weak_ptr<PluginElement>> plugins_;
  const PluginElement* hot_plugin_ = nullptr;
  bool sound_active_ = false;
};

}  // namespace win::detail::web
