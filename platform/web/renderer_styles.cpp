/*
 * Builds each shared sheet at its first use and never frees it, so references and pointers to the
 * sheets and their rules stay good until the program ends.
 */
#include "platform/web/renderer_styles.h"

#include <unordered_set>

#include "platform/web/default_style.h"

namespace win::detail::web {

namespace {

// Every declaration is !important, so specificity decides between these rules: a span gets block
// from `*`, but its type selector outranks that and makes it inline.
constexpr char kFlatStyleSheet[] = R"(
* { float: none !important; position: static !important; display: block !important; }
head, script, style, title, meta, link, template, param, option, base, object *, applet * {
  display: none !important; }
a, abbr, b, big, br, cite, code, em, font, i, img, kbd, label, mark, q, s, samp, small, span,
strike, strong, sub, sup, tt, u, var, input, select, button, textarea, object, embed, applet {
  display: inline !important; }
)";

}  // namespace

litehtml::context& RendererContext() {
  static litehtml::context* context = [] {
    auto* made = new litehtml::context();
    made->load_master_stylesheet(kDefaultStyleSheet);
    return made;
  }();
  return *context;
}

litehtml::css* FlatStyle() {
  static litehtml::css* style = [] {
    auto* made = new litehtml::css();
    made->parse_stylesheet(kFlatStyleSheet, "", nullptr, nullptr);
    made->sort_selectors();
    return made;
  }();
  return style;
}

bool IsRendererRule(const litehtml::css_selector& rule) {
  // Rules are known by address, not by text: a page's rule worded like one here is not found. The
  // set is filled once, so neither sheet may gain or replace rules afterwards.
  static const auto* rules = [] {
    auto* made = new std::unordered_set<const litehtml::css_selector*>();
    for (const litehtml::css* sheet : {&RendererContext().master_css(), FlatStyle()})
      for (const litehtml::css_selector::ptr& selector : sheet->selectors())
        made->insert(selector.get());
    return made;
  }();
  return rules->contains(&rule);
}

}  // namespace win::detail::web
