// The style sheets of the renderer's own, parsed once for every page: the default style every page
// starts from (see default_style.h), and the style put over a simplified page.
#pragma once

#include <litehtml/litehtml.h>

namespace win::detail::web {

// The renderer's context, which holds the default style; made at the first page.
litehtml::context& RendererContext();

// Style put over a page whose layout took too long: no floats, no positioning, no tables or
// inline blocks; the content is shown as plain blocks and lines.
litehtml::css* FlatStyle();

// True for a rule of those two sheets. What they apply to an element is the same short text on
// every page, bounded by the page's elements; only the page's own rules can be long or many.
bool IsRendererRule(const litehtml::css_selector& rule);

}  // namespace win::detail::web
