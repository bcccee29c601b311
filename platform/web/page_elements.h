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
#include "platform/web/renderer_styles.h"
#include "platform/web/style_cost.h"

namespace win::detail::web {

// Thrown out of building or laying out a page when it has used up its budget.
struct WorkBudgetExceeded {};

// The bytes of style that the renderer copies or keeps (see style_cost.h) that cost as much as a
// step.
inline constexpr std::size_t kStyleBytesPerStep = 8;

// How much work building or laying out a page may take, counted in the steps that can grow
// beyond any bound the page's size sets: matching an element against a style rule (style sheets
// of thousands of rules over pages of thousands of elements), laying an element out (tables,
// floats and inline blocks nested in one another make the renderer lay their content out again
// at every level, so that the work grows exponentially with the nesting) and placing an element
// or a piece of text in the lines of its box (all of a line is placed again at each float that
// comes after it, and all the text of a table cell at each of the cell's layouts).
//
// It also counts the bytes of style that the renderer copies or keeps: the declarations of the
// rules it applies to elements, each time it applies them, the values it reads from an element's
// style (inherited ones from its ancestors too) and the sheets it parses (see style_cost.h).
class WorkBudget {
 public:
  void Reset(std::size_t steps) {
    left_ = steps;
    bytes_ = 0;
  }
  void Spend(std::size_t steps = 1) {
    if (steps > left_)
      throw WorkBudgetExceeded();
    left_ -= steps;
  }
  // A step for each kStyleBytesPerStep bytes; the bytes short of a step count with the next ones.
  void SpendBytes(std::size_t bytes) {
    bytes_ += bytes;
    Spend(bytes_ / kStyleBytesPerStep);
    bytes_ %= kStyleBytesPerStep;
  }
  // True while a BudgetRun runs: building or styling the page, or laying it out. Drawing it reads
  // styles too, and must not fail.
  bool Running() const { return running_; }

 private:
  friend class BudgetRun;
  std::size_t left_ = 0;
  std::size_t bytes_ = 0;
  bool running_ = false;
};

// Gives the budget that many steps and keeps it running for as long as it lives.
class BudgetRun {
 public:
  BudgetRun(WorkBudget& budget, std::size_t steps)
      : budget_(budget), was_running_(budget.running_) {
    budget.Reset(steps);
    budget.running_ = true;
  }
  ~BudgetRun() { budget_.running_ = was_running_; }
  BudgetRun(const BudgetRun&) = delete;
  BudgetRun& operator=(const BudgetRun&) = delete;

 private:
  WorkBudget& budget_;
  bool was_running_;
};

// Steps building a page or styling it again (for the mouse, or for a viewport of another size)
// may take: with the default style and the simplified page's style over the most elements a page
// may have some four and a half million, with a short rule of the page's own over all of them
// five million. Spent on bytes of style alone, it is some 48 MB of them.
inline constexpr std::size_t kStyleBudget = 6000000;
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
  // Calls of Budgeted::select and Budgeted::get_style_property under way. The renderer matches
  // the parts of a rule to an element's ancestors and siblings, and looks an inherited property
  // up in its ancestors, by calls of theirs made within the element's own.
  int selecting = 0;
  int reading = 0;
  // Stylings under way in which the renderer applies the rules it matches (it also matches them
  // to find which elements the mouse restyles).
  int applying = 0;
};

// Counts a call under way for as long as it lives.
class CallUnderWay {
 public:
  explicit CallUnderWay(int& calls) : calls_(calls) { ++calls_; }
  ~CallUnderWay() { --calls_; }
  CallUnderWay(const CallUnderWay&) = delete;
  CallUnderWay& operator=(const CallUnderWay&) = delete;
  // True when no other call of its kind was under way when it began.
  bool Outermost() const { return calls_ == 1; }

 private:
  int& calls_;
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
//
// The bytes of style the renderer copies count too (see style_cost.h): the record of each match
// of a rule of the page and its declarations each time the renderer applies them to the element
// or to one of its boxes, and every value the renderer reads of the element's style while the
// budget runs, wherever the value comes from: the element's own rules or style attribute, an
// ancestor's (inherited), or a custom property (var()). The rules of the renderer's own sheets
// count only in their matching (see renderer_styles.h).
template <class Base>
class Budgeted : public Base, public CountedElement {
 public:
  Budgeted(const std::shared_ptr<litehtml::document>& doc, PageWork& work)
      : Base(doc), work_(work) {}

  using Base::select;
  int select(const litehtml::css_selector& selector, bool apply_pseudo = true) override {
    work_.generated.Settle();
    work_.budget.Spend();
    const CallUnderWay call(work_.selecting);
    const int match = Base::select(selector, apply_pseudo);
    if (match == litehtml::select_no_match)
      return match;
    const bool boxes =
        match & (litehtml::select_match_with_before | litehtml::select_match_with_after);
    if (boxes && work_.generated.Full())
      return litehtml::select_no_match;
    // A part of a rule matched to an ancestor or a sibling is not applied to it.
    if (call.Outermost() && work_.applying > 0)
      ChargeApplied(selector, match, apply_pseudo, boxes);
    if (boxes)
      work_.generated.Expect(*this);
    return match;
  }
  void apply_stylesheet(const litehtml::css& stylesheet) override {
    work_.generated.Forget(*this);
    const CallUnderWay call(work_.applying);
    Base::apply_stylesheet(stylesheet);
  }
  void refresh_styles() override {
    work_.generated.Forget(*this);
    const CallUnderWay call(work_.applying);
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
    const CallUnderWay call(work_.reading);
    const char* value = Base::get_style_property(name, inherited, def);
    if (call.Outermost() && value && value != def && work_.budget.Running())
      work_.budget.SpendBytes(std::strlen(value));
    return TakenForBoxes(value);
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
  // While it styles the element, the renderer matches each rule without its pseudo-classes and
  // keeps a record of the match; it applies the rule when that match has none, or else when a
  // second match, with them, holds.
  void ChargeApplied(const litehtml::css_selector& rule, int match, bool with_pseudo_classes,
                     bool boxes) {
    if (IsRendererRule(rule))
      return;
    if (!with_pseudo_classes)
      work_.budget.SpendBytes(kStyleBytesPerMatch);
    if (with_pseudo_classes || !(match & litehtml::select_match_pseudo_class))
      work_.budget.SpendBytes(boxes ? AppliedBoxStyleBytes(rule.m_style)
                                    : AppliedStyleBytes(rule.m_style));
  }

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
