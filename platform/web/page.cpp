#include "platform/web/page.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/web/page_census.h"
#include "platform/web/page_container.h"
#include "platform/web/page_painting.h"
#include "platform/web/renderer_styles.h"

namespace win::detail::web {

namespace {

const PluginElement* PluginAtOrAbove(litehtml::element::const_ptr element) {
  for (; element; element = element->parent())
    if (const auto* plugin = dynamic_cast<const PluginElement*>(element.get()))
      return plugin;
  return nullptr;
}

// A coordinate of the page from one of the client area and the scroll position; a captured
// mouse may stand far outside the client area.
int InPage(LONG client, LONG scroll) {
  return ClampedCoordinate(static_cast<long long>(client) + scroll);
}

litehtml::element::ptr BodyOf(const litehtml::element::ptr& root) {
  if (!root)
    return nullptr;
  for (std::size_t i = 0; i < root->get_children_count(); ++i)
    if (auto child = root->get_child(static_cast<int>(i)); child && child->is_body())
      return child;
  return nullptr;
}

}  // namespace

struct Page::Impl {
  Impl(PageSource source, PageHost& host)
      : html(std::move(source.html)),
        container(std::move(source.address), std::move(source.stylesheets), host),
        document(BuildStyled()) {}

  litehtml::document::ptr Build(const std::string& text, litehtml::css* user_style = nullptr) {
    const BudgetRun run(container.Budget(), kStyleBudget);
    container.NewDocument();
    return litehtml::document::createFromUTF8(text.c_str(), &container, &RendererContext(),
                                              user_style);
  }
  // Builds the document; a page whose style sheets take too long to apply is built without them,
  // one that is still too much (its tables too large, its layout too costly) in plain blocks and
  // lines, and failing that, empty. A page that had no style sheets goes to plain blocks and
  // lines at once.
  litehtml::document::ptr BuildStyled() {
    try {
      return Build(html);
    } catch (const WorkBudgetExceeded&) {
    }
    simplified = true;
    const bool had_author_styles = container.TookAuthorStyles();
    container.IgnoreAuthorStyles();
    for (litehtml::css* user_style : {static_cast<litehtml::css*>(nullptr), FlatStyle()}) {
      if (!user_style && !had_author_styles)
        continue;
      try {
        return Build(html, user_style);
      } catch (const WorkBudgetExceeded&) {
      }
    }
    return Build(std::string());
  }
  // Lays the document out; a layout that uses up its budget is done again with the page's
  // costly constructions turned off, and a second failure leaves the page empty.
  void Render(int width);
  // Runs the renderer's handling of a mouse event, which styles again the elements whose :hover
  // or :active rules change, with a budget of its own: a page whose rules make that take too
  // long, or make the page too costly to lay out (see page_census.h), is shown simplified from
  // then on (and laid out again at its next layout). Returns what `handle` returns (whether the
  // styles changed), true when the page was simplified.
  template <class Handle>
  bool Restyle(Handle handle) {
    const BudgetRun run(container.Budget(), kStyleBudget);
    try {
      const bool changed = handle();
      container.Generated().Settle();
      if (!changed)
        return false;
      if (!TooCostlyToLayOut(TakeCensus(document->root())))
        return true;
    } catch (const WorkBudgetExceeded&) {
    }
    container.IgnoreAuthorStyles();
    BuildFlat();
    laid_out_width = laid_out_height = -1;
    return true;
  }
  // Builds the document again in plain blocks and lines, or empty when even that takes too long,
  // and shows the page simplified from then on. The pressed element and the hot plug-in belonged
  // to the document given up.
  void BuildFlat() {
    simplified = true;
    pressed = nullptr;
    container.SetHotPlugin(nullptr);
    try {
      document = Build(html, FlatStyle());
    } catch (const WorkBudgetExceeded&) {
      document = Build(std::string());
    }
  }

  std::string html;
  bool simplified = false;  // declared before the document, which its building may set
  // Declared before the document, which gives its fonts back to the container as it goes.
  PageContainer container;
  litehtml::document::ptr document;
  int laid_out_width = -1;
  int laid_out_height = -1;
  bool images_changed = false;
  SIZE content{};
  litehtml::element::const_ptr pressed;
};

Page::Page(PageSource source, PageHost& host)
    : impl_(std::make_unique<Impl>(std::move(source), host)) {}

Page::~Page() = default;

void Page::Layout(int width, int height) {
  if (width == impl_->laid_out_width && height == impl_->laid_out_height && !impl_->images_changed)
    return;
  impl_->laid_out_width = width;
  impl_->laid_out_height = height;
  impl_->images_changed = false;
  impl_->container.SetViewport(width, height);
  impl_->Render(std::max(width, 1));
  impl_->content = {std::max(impl_->document->width(), width),
                    std::max(impl_->document->height(), height)};
}

void Page::Impl::Render(int width) {
  for (const bool flat : {false, true}) {
    try {
      if (flat)
        BuildFlat();
      {
        // A viewport of another size may restyle the document (@media).
        const BudgetRun run(container.Budget(), kStyleBudget);
        document->media_changed();
      }
      const BudgetRun run(container.Budget(), kLayoutBudget);
      document->render(width);
      return;
    } catch (const WorkBudgetExceeded&) {
    }
  }
  document = Build(std::string());
  const BudgetRun run(container.Budget(), kLayoutBudget);
  document->render(width);
}

SIZE Page::ContentSize() const {
  return impl_->content;
}

bool Page::WantsScrollBars() const {
  const litehtml::element::ptr root = impl_->document->root();
  const litehtml::element::ptr body = BodyOf(root);
  if (body) {
    if (const char* scroll = body->get_attr("scroll"); scroll && strcasecmp(scroll, "no") == 0)
      return false;
    if (body->get_overflow() == litehtml::overflow_hidden)
      return false;
  }
  return !root || root->get_overflow() != litehtml::overflow_hidden;
}

void Page::Draw(HDC dc, const RECT& clip, POINT scroll) {
  impl_->container.SetPaintClip(clip);
  FillArea(dc, clip, Rgba{255, 255, 255, 255});
  const litehtml::position area(clip.left, clip.top, clip.right - clip.left,
                                clip.bottom - clip.top);
  impl_->document->draw(reinterpret_cast<litehtml::uint_ptr>(dc), -scroll.x, -scroll.y, &area);
}

bool Page::MouseMove(POINT client, POINT scroll) {
  litehtml::position::vector boxes;
  bool redraw = impl_->Restyle([&] {
    return impl_->document->on_mouse_over(InPage(client.x, scroll.x), InPage(client.y, scroll.y),
                                          client.x, client.y, boxes);
  });
  const PluginElement* hot = PluginAtOrAbove(impl_->document->get_over_element());
  if (hot != impl_->container.HotPlugin()) {
    impl_->container.SetHotPlugin(hot);
    redraw = true;
  }
  return redraw;
}

bool Page::MouseLeave() {
  litehtml::position::vector boxes;
  bool redraw = impl_->Restyle([&] { return impl_->document->on_mouse_leave(boxes); });
  if (impl_->container.HotPlugin()) {
    impl_->container.SetHotPlugin(nullptr);
    redraw = true;
  }
  impl_->container.set_cursor("auto");
  return redraw;
}

bool Page::MouseDown(POINT client, POINT scroll) {
  litehtml::position::vector boxes;
  const bool redraw = impl_->Restyle([&] {
    return impl_->document->on_lbutton_down(InPage(client.x, scroll.x), InPage(client.y, scroll.y),
                                            client.x, client.y, boxes);
  });
  impl_->pressed = impl_->document->get_over_element();
  return redraw;
}

bool Page::MouseUp(POINT client, POINT scroll) {
  litehtml::position::vector boxes;
  bool redraw = MouseMove(client, scroll);
  const litehtml::element::const_ptr pressed = std::exchange(impl_->pressed, nullptr);
  // A click needs the press and the release on the same element.
  if (pressed && pressed == impl_->document->get_over_element())
    redraw |= impl_->Restyle([&] {
      return impl_->document->on_lbutton_up(InPage(client.x, scroll.x), InPage(client.y, scroll.y),
                                            client.x, client.y, boxes);
    });
  return redraw;
}

bool Page::WantsHandCursor() const {
  return impl_->container.Cursor() == "pointer";
}

void Page::ImageArrived(const std::string& address, std::span<const std::uint8_t> bytes) {
  impl_->container.Images().Arrived(address, bytes);
  impl_->images_changed = true;
}

void Page::ImageFailed(const std::string& address) {
  impl_->container.Images().Failed(address);
  impl_->images_changed = true;
}

void Page::SetSoundActive(bool active) {
  impl_->container.SetSoundActive(active);
}

bool Page::Simplified() const {
  return impl_->simplified;
}

PageCensus Page::Census() const {
  return TakeCensus(impl_->document->root());
}

const std::string& Page::Address() const {
  return impl_->container.Address();
}

}  // namespace win::detail::web
