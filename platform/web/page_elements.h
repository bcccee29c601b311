// Elements of pages that the HTML renderer builds differently from its own: the body, which
// takes the old margin, colour and scrolling attributes, and plug-in objects, laid out as
// replaced boxes of their width and height and drawn by the page.
#pragma once

// clang-format off
#include <litehtml/litehtml.h>
#include <litehtml/el_body.h>
#include <litehtml/el_image.h>
// clang-format on

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/generated_text.h"
#include "platform/web/plugin_object.h"

namespace win::detail::web {

// Thrown out of building or laying out a page when it has used up its budget.
struct WorkBudgetExceeded {};

// How much work building or laying out a page may take, counted in the steps that can grow
// beyond any bound the page's size sets: matching an element against a style rule (style sheets
// of thousands of rules over pages of thousands of elements), laying an element out (tables,
// floats and inline blocks nested in one another make the renderer lay their content out again
// at every level, so that the work grows exponentially with the nesting) and placing an element
// or a piece of text in the lines of its box (all of a line is placed again at each float that
// comes after it, and all the text of a table cell at each of the cell's layouts).
class WorkBudget {
 public:
  void Reset(std::size_t steps) { left_ = steps; }
  void Spend(std::size_t steps = 1) {
    if (steps > left_)
      throw WorkBudgetExceeded();
    left_ -= steps;
  }

 private:
  std::size_t left_ = 0;
};

// Steps building a page or styling it again for the mouse may take, with the default style and
// the simplified page's style over the most elements a page may have some four and a half million.
inline constexpr std::size_t kStyleBudget = 5000000;
// Steps one layout may take, a tenth of a second of work or two: an ordinary page of twenty
// kilobytes takes some twenty thousand, one at the limits of its text and elements some two
// hundred thousand.
inline constexpr std::size_t kLayoutBudget = 500000;

// The steps a layout of an element takes besides the placing of what it holds: a layout costs
// about as much as placing this many pieces of text.
inline constexpr std::size_t kStepsPerElementLayout = 4;

// What building and laying out one document of a page may take, and the ::before and ::after
// boxes it has made.
struct PageWork {
  WorkBudget budget;
  GeneratedText generated{budget};
};

// What every element made here is, unlike the boxes the renderer makes itself (anonymous table
// parts, ::before and ::after), whose layouts and placings nothing here sees.
class CountedElement {
 public:
  virtual ~CountedElement() = default;
};

bool IsCounted(const litehtml::element& element);

// The nodes of the tree under `root`, `root` included.
std::size_t NodesUnder(const litehtml::element::ptr& root);

// An element of the renderer whose style matching, layouts and placings count against the
// budget. A box the renderer made itself counts as all the nodes under it each time it is placed.
// The ::before and ::after boxes a rule gives the element, and the text the renderer takes from
// the element for them, are counted as the renderer makes them (see generated_text.h); once the
// limits are reached, a rule gives no box.
template <class Base>
class Budgeted : public Base, public CountedElement {
 public:
  Budgeted(const std::shared_ptr<litehtml::document>& doc, PageWork& work)
      : Base(doc), work_(work) {}

  using Base::select;
  int select(const litehtml::css_selector& selector, bool apply_pseudo = true) override {
    work_.generated.Settle();
    work_.budget.Spend();
    const int match = Base::select(selector, apply_pseudo);
    if (!(match & (litehtml::select_match_with_before | litehtml::select_match_with_after)))
      return match;
    if (work_.generated.Full())
      return litehtml::select_no_match;
    work_.generated.Expect(*this);
    return match;
  }
  void apply_stylesheet(const litehtml::css& stylesheet) override {
    work_.generated.Forget(*this);
    Base::apply_stylesheet(stylesheet);
  }
  void refresh_styles() override {
    work_.generated.Forget(*this);
    Base::refresh_styles();
  }
  void parse_styles(bool is_reparse = false) override {
    work_.generated.Settle();
    Base::parse_styles(is_reparse);
  }
  const char* get_attr(const char* name, const char* def = nullptr) const override {
    return TakenForBoxes(Base::get_attr(name, def));
  }
  const char* get_style_property(const char* name, bool inherited,
                                 const char* def = nullptr) const override {
    return TakenForBoxes(Base::get_style_property(name, inherited, def));
  }
  int render(int x, int y, int max_width, bool second_pass = false) override {
    work_.budget.Spend(kStepsPerElementLayout);
    return Base::render(x, y, max_width, second_pass);
  }
  int place_element(const litehtml::element::ptr& element, int max_width) override {
    work_.budget.Spend(IsCounted(*element) ? 1 : NodesUnder(element));
    return Base::place_element(element, max_width);
  }

 protected:
  PageWork& Work() const { return work_; }

 private:
  // While the renderer makes this element's boxes, what it reads of the element (an attribute,
  // a property, its content) is text for them.
  const char* TakenForBoxes(const char* value) const {
    if (value && work_.generated.Expecting(*this))
      work_.generated.TakeText(std::strlen(value));
    return value;
  }

  PageWork& work_;
};

// Calls `visit` with each node of the tree under `root` (elements and text), `root` first,
// without recursion.
template <class Visit>
void VisitNodes(const litehtml::element::ptr& root, Visit visit) {
  std::vector<litehtml::element::ptr> pending{root};
  while (!pending.empty()) {
    const litehtml::element::ptr node = std::move(pending.back());
    pending.pop_back();
    visit(node);
    for (std::size_t i = 0; i < node->get_children_count(); ++i)
      pending.push_back(node->get_child(static_cast<int>(i)));
  }
}

// The renderer's element for a tag, counting against the budget. The <html> element is a
// PageRoot; the text of <style> elements is guarded (see style_guard.h), and without
// `author_styles` it styles nothing.
std::shared_ptr<litehtml::element> MakeBudgetedElement(
    std::string_view tag, const std::shared_ptr<litehtml::document>& doc, PageWork& work,
    bool author_styles);

// The root of a page. Before any element reads its attributes it guards the style attribute of
// every element (see style_guard.h) and limits their column and row spans. Once the styles are
// known it cuts the document before its first node past the limits of elements and pieces of
// text, its ::before and ::after boxes counted (see generated_text.h), and throws
// WorkBudgetExceeded when repairing the table parts would take too long, and,
// before the tables' grids are made, when the tables would be too large (see page_tables.h) or
// the page too costly to lay out (see page_census.h); otherwise it numbers the items of lists and
// puts a LayoutMeter in each anonymous table cell.
class PageRoot : public Budgeted<litehtml::html_tag> {
 public:
  PageRoot(const std::shared_ptr<litehtml::document>& doc, PageWork& work) : Budgeted(doc, work) {}
  void parse_attributes() override;
  void parse_styles(bool is_reparse = false) override;
  void init() override;
};

// An empty inline element at the end of an anonymous table cell, a box the renderer made itself:
// the renderer places it at each layout of the cell's content, which then counts against the
// budget as all the nodes under the cell. It takes no style and shows nothing.
class LayoutMeter : public litehtml::html_tag {
 public:
  LayoutMeter(const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget)
      : html_tag(doc), budget_(budget) {}

  using html_tag::select;
  int select(const litehtml::css_selector&, bool) override { return litehtml::select_no_match; }
  int render_inline(const litehtml::element::ptr& container, int max_width) override;

 private:
  WorkBudget& budget_;
};

// Writes each list item's number where the renderer reads it for the item's marker: the
// list's "start" (1 without one) plus the items before it in the list.
void NumberListItems(const litehtml::element::ptr& root);

class PageBody : public Budgeted<litehtml::el_body> {
 public:
  PageBody(const std::shared_ptr<litehtml::document>& doc, PageWork& work) : Budgeted(doc, work) {}
  void parse_attributes() override;
};

// What a page does when one of its plug-in objects is clicked.
class PluginClickSink {
 public:
  virtual void PluginClicked(const PluginParams& params) = 0;

 protected:
  ~PluginClickSink() = default;
};

class PluginElement : public Budgeted<litehtml::el_image> {
 public:
  // `placeholder` is the image address by which the page recognises the object when it draws.
  PluginElement(const std::shared_ptr<litehtml::document>& doc, PageWork& work,
                std::string placeholder, PluginClickSink& sink)
      : Budgeted(doc, work), placeholder_(std::move(placeholder)), sink_(sink) {}

  void parse_attributes() override;
  void on_click() override;
  const char* get_cursor() override;

  // The movie and flashvars of the object's attributes and <param> children.
  PluginParams Params() const;
  const std::string& Placeholder() const { return placeholder_; }

 private:
  std::string placeholder_;
  std::string source_;  // the "src" attribute as the page gave it
  PluginClickSink& sink_;
};

}  // namespace win::detail::web
