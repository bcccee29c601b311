/*
 * Makes the elements a document is built from and hooks into the renderer's steps, so that costly
 * pages are stopped early. MakeBudgetedElement chooses a class by tag. PageRoot then works on the
 * whole tree: it guards style attributes and limits spans before attributes are parsed, cuts
 * generated text before styling, and checks sizes, numbers lists and adds meters before layout.
 * Its failed checks throw WorkBudgetExceeded, which whoever builds the document has to expect.
 * PageBody turns old attributes into style properties, and PluginElement gathers a plug-in's
 * parameters and reports clicks.
 */
#include "platform/web/page_elements.h"

// clang-format off
#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_script.h>
#include <litehtml/el_style.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>
// clang-format on

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/web/page_census.h"
#include "platform/web/page_tables.h"
#include "platform/web/style_cost.h"
#include "platform/web/style_guard.h"

namespace win::detail::web {

namespace {

// "10" becomes "10px"; lengths with units stay as they are.
std::string AsLength(const char* value) {
  // An empty value stays empty and "-5" becomes "-5px", while "10%" holds another character and is
  // returned unchanged.
  std::string text(value);
  const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isdigit(c) || c == '.' || c == '-';
  });
  return number ? text + "px" : text;
}

// A null name matches nothing, so the result of get_attr can be passed straight in. Case is
// ignored, as HTML does for these names.
bool NameIs(const char* name, const char* expected) {
  return name && strcasecmp(name, expected) == 0;
}

template <class Element>
std::shared_ptr<litehtml::element> Make(const std::shared_ptr<litehtml::document>& doc,
                                        PageWork& work) {
  return std::make_shared<Budgeted<Element>>(doc, work);
}

// A <style> element whose rules are not taken.
class IgnoredStyle : public litehtml::el_style {
 public:
  using el_style::el_style;
  // The renderer's own version reads the element's text and adds it to the document as a style
  // sheet. Doing nothing here drops the rules.
  void parse_attributes() override {}
};

// A <style> element whose text is guarded before the renderer parses it.
class GuardedStyle : public Budgeted<litehtml::el_style> {
 public:
  using Budgeted::Budgeted;
  // The text is held in text_ and kept out of the element's children, so walks over the tree do
  // not meet it. Returning true tells the renderer that the child was accepted.
  bool appendChild(const ptr& child) override {
    text_.push_back(child);
    return true;
  }
  void parse_attributes() override {
    std::string text;
    for (const litehtml::element::ptr& child : text_)
      child->get_text(text);
    // The guarded text is what gets measured and added, and it is charged before add_stylesheet
    // parses it. The null base address marks the sheet as the page's own.
    const std::string sheet = GuardStyleText(text);
    Work().budget.SpendBytes(ParsedSheetBytes(sheet));
    get_document()->add_stylesheet(sheet.c_str(), nullptr, get_attr("media"));
  }

 private:
  litehtml::elements_vector text_;
};

}  // namespace

// Tags are compared exactly, so they have to come in lower case. A tag without a class of its own
// becomes a plain html_tag. PageContainer::create_element handles body and the plug-in tags before
// it calls this.
std::shared_ptr<litehtml::element> MakeBudgetedElement(
    std::string_view tag, const std::shared_ptr<litehtml::document>& doc, PageWork& work,
    bool author_styles) {
  if (tag == "html")
    return std::make_shared<PageRoot>(doc, work);
  // The renderer's own element classes for these tags, as it would choose them.
  if (tag == "br")
    return Make<litehtml::el_break>(doc, work);
  if (tag == "p")
    return Make<litehtml::el_para>(doc, work);
  if (tag == "img")
    return Make<litehtml::el_image>(doc, work);
  if (tag == "table")
    return Make<litehtml::el_table>(doc, work);
  if (tag == "td" || tag == "th")
    return Make<litehtml::el_td>(doc, work);
  if (tag == "tr")
    return Make<litehtml::el_tr>(doc, work);
  if (tag == "link")
    return Make<litehtml::el_link>(doc, work);
  if (tag == "title")
    return Make<litehtml::el_title>(doc, work);
  if (tag == "a")
    return Make<litehtml::el_anchor>(doc, work);
  if (tag == "style" && author_styles)
    return std::make_shared<GuardedStyle>(doc, work);
  if (tag == "style")
    return std::make_shared<IgnoredStyle>(doc);
  if (tag == "base")
    return Make<litehtml::el_base>(doc, work);
  if (tag == "div")
    return Make<litehtml::el_div>(doc, work);
  if (tag == "script")
    return Make<litehtml::el_script>(doc, work);
  if (tag == "font")
    return Make<litehtml::el_font>(doc, work);
  return Make<litehtml::html_tag>(doc, work);
}

void PageRoot::parse_attributes() {
  // The whole tree is rewritten before the base call, which starts the reading of attributes;
  // style text or spans changed after it could come too late.
  VisitNodes(shared_from_this(), [](const litehtml::element::ptr& node) {
    if (const char* style = node->get_attr("style"))
      node->set_attr("style", GuardStyleText(style, StyleTextKind::kDeclarations).c_str());
    LimitSpans(*node);
  });
  Budgeted::parse_attributes();
}

void PageRoot::parse_styles(bool is_reparse) {
  // Generated text has to be cut before styling starts. The table repair is judged afterwards,
  // because styling is what gives boxes their display values.
  Work().generated.CutDocument(shared_from_this());
  Budgeted::parse_styles(is_reparse);
  // The renderer repairs the table parts once, right after the first styling.
  if (!is_reparse && TableRepairTooCostly(shared_from_this()))
    throw WorkBudgetExceeded();
}

// The size checks come first, so a page that fails them is given up before its lists are numbered
// or meters are added. Both of those have to be in place before the base call.
void PageRoot::init() {
  const litehtml::element::ptr root = shared_from_this();
  if (TablesTooLarge(root) || TooCostlyToLayOut(TakeCensus(root)))
    throw WorkBudgetExceeded();
  NumberListItems(root);
  // The cells collected first: a meter is a node of the tree too.
  std::vector<litehtml::element::ptr> anonymous_cells;
  VisitNodes(root, [&anonymous_cells](const litehtml::element::ptr& node) {
    // A cell that is not a CountedElement was made by the renderer to complete a table, so its
    // layout goes uncharged unless a meter inside it does the charging.
    if (node->get_display() == litehtml::display_table_cell && !IsCounted(*node))
      anonymous_cells.push_back(node);
  });
  for (const litehtml::element::ptr& cell : anonymous_cells)
    cell->appendChild(std::make_shared<LayoutMeter>(get_document(), Work().budget));
  Budgeted::init();
}

// Runs when the cell lays out its inline content and charges for the nodes under that cell, so
// repeated layouts are paid for each time. The result of 0 means it takes up no width.
int LayoutMeter::render_inline(const litehtml::element::ptr& /*container*/, int /*max_width*/) {
  budget_.Spend(NodesUnder(parent()));
  return 0;
}

bool IsCounted(const litehtml::element& element) {
  return dynamic_cast<const CountedElement*>(&element) != nullptr;
}

std::size_t NodesUnder(const litehtml::element::ptr& root) {
  // A null root counts as 0 and a childless one as 1, without starting a walk.
  if (!root || root->get_children_count() == 0)
    return root ? 1 : 0;
  std::size_t nodes = 0;
  VisitNodes(root, [&nodes](const litehtml::element::ptr&) { ++nodes; });
  return nodes;
}

void NumberListItems(const litehtml::element::ptr& root) {
  // Each element is tried as a list, and only its direct li children are numbered, so nested lists
  // count on their own. A start of 5 gives 5, 6, 7; without the attribute the count begins at 1.
  VisitNodes(root, [](const litehtml::element::ptr& list) {
    const char* start = list->get_attr("start");
    long long number =
        start ? std::clamp(std::strtoll(start, nullptr, 10), static_cast<long long>(INT_MIN),
                           static_cast<long long>(INT_MAX))
              : 1;
    for (std::size_t i = 0; i < list->get_children_count(); ++i) {
      const litehtml::element::ptr item = list->get_child(static_cast<int>(i));
      if (NameIs(item->get_tagName(), "li")) {
        item->set_attr("list_index", std::to_string(number).c_str());
        // The number stays at INT_MAX once it gets there, so the attribute still fits an int when
        // it is read back.
        number = std::min<long long>(number + 1, INT_MAX);
      }
    }
  });
}

void PageBody::parse_attributes() {
  struct Margin {
    const char* attribute;
    const char* properties[2];
  };
  // The order matters where two attributes set one property: with leftmargin 5 and marginwidth 10,
  // the later entry leaves a left margin of 10. A null second property means the attribute sets
  // only one side.
  static constexpr Margin kMargins[] = {
      {"leftmargin", {"margin-left", nullptr}},
      {"topmargin", {"margin-top", nullptr}},
      {"rightmargin", {"margin-right", nullptr}},
      {"bottommargin", {"margin-bottom", nullptr}},
      {"marginwidth", {"margin-left", "margin-right"}},
      {"marginheight", {"margin-top", "margin-bottom"}},
  };
  for (const Margin& margin : kMargins) {
    if (const char* value = get_attr(margin.attribute)) {
      const std::string length = AsLength(value);
      for (const char* property : margin.properties)
        if (property)
          m_style.add_property(property, length.c_str(), nullptr, false, this);
    }
  }
  if (const char* color = get_attr("bgcolor"))
    m_style.add_property("background-color", color, nullptr, false, this);
  if (const char* color = get_attr("text"))
    m_style.add_property("color", color, nullptr, false, this);
  Budgeted::parse_attributes();
}

void PluginElement::parse_attributes() {
  // The renderer draws a replaced box as its image; the placeholder lets the page draw the
  // object in its place. An <embed> names its movie by "src", which is kept.
  if (const char* src = get_attr("src"))
    source_ = src;
  // The original src has to be saved before this line replaces it, since Params falls back on it.
  // The base call then finds the placeholder as the image address.
  set_attr("src", placeholder_.c_str());
  Budgeted::parse_attributes();
}

void PluginElement::on_click() {
  sink_.PluginClicked(Params());
}

// The hand appears over sound players only; other plug-ins keep the cursor of their styles.
const char* PluginElement::get_cursor() {
  return IsSoundPlayerMovie(Params().movie) ? "pointer" : Budgeted::get_cursor();
}

// The data attribute names the movie, or the saved src when there is none. The param children are
// read afterwards and override both, the last one winning: data "a" with a movie param "b" gives
// "b".
PluginParams PluginElement::Params() const {
  PluginParams params;
  if (const char* data = get_attr("data"))
    params.movie = data;
  else
    params.movie = source_;
  if (const char* flashvars = get_attr("flashvars"))
    params.flashvars = flashvars;
  for (std::size_t i = 0; i < get_children_count(); ++i) {
    const litehtml::element::ptr child = get_child(static_cast<int>(i));
    if (!child || !NameIs(child->get_tagName(), "param"))
      continue;
    const char* name = child->get_attr("name");
    // The empty default keeps value from being null, which a std::string cannot be assigned from.
    // A null name is fine, as NameIs accepts it.
    const char* value = child->get_attr("value", "");
    if (NameIs(name, "movie") || NameIs(name, "src"))
      params.movie = value;
    else if (NameIs(name, "flashvars"))
      params.flashvars = value;
  }
  return params;
}

}  // namespace win::detail::web
