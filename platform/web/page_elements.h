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
#include <memory>
#include <string>
#include <vector>

#include "platform/web/plugin_object.h"

namespace win::detail::web {

// Thrown out of building or laying out a page when it has used up its budget.
struct WorkBudgetExceeded {};

// How much work building or laying out a page may take, counted in the steps that can grow
// beyond any bound the page's size sets: matching an element against a style rule (style sheets
// of thousands of rules over pages of thousands of elements), and laying an element out (tables,
// floats and inline blocks nested in one another make the renderer lay their content out again
// at every level, so that the work grows exponentially with the nesting).
class WorkBudget {
 public:
  void Reset(std::size_t steps) { left_ = steps; }
  void Spend() {
    if (left_ == 0)
      throw WorkBudgetExceeded();
    --left_;
  }

 private:
  std::size_t left_ = 0;
};

// An element of the renderer whose style matching and layouts count against the budget.
template <class Base>
class Budgeted : public Base {
 public:
  Budgeted(const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget)
      : Base(doc), budget_(budget) {}

  using Base::select;
  int select(const litehtml::css_selector& selector, bool apply_pseudo = true) override {
    budget_.Spend();
    return Base::select(selector, apply_pseudo);
  }
  int render(int x, int y, int max_width, bool second_pass = false) override {
    budget_.Spend();
    return Base::render(x, y, max_width, second_pass);
  }

 private:
  WorkBudget& budget_;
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

// The renderer's element for a tag, counting against the budget; null for the few tags whose
// element the renderer must make itself. The <html> element is a PageRoot; the text of <style>
// elements is guarded (see style_guard.h), and without `author_styles` it styles nothing.
std::shared_ptr<litehtml::element> MakeBudgetedElement(
    std::string_view tag, const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget,
    bool author_styles);

// The root of a page. Before any element reads its attributes it guards the style attribute of
// every element (see style_guard.h) and limits their column and row spans; before the tables'
// grids are made it checks their size, throwing WorkBudgetExceeded when they would be too large
// (see page_tables.h).
class PageRoot : public Budgeted<litehtml::html_tag> {
 public:
  PageRoot(const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget)
      : Budgeted(doc, budget) {}
  void parse_attributes() override;
  void init() override;
};

class PageBody : public Budgeted<litehtml::el_body> {
 public:
  PageBody(const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget)
      : Budgeted(doc, budget) {}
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
  PluginElement(const std::shared_ptr<litehtml::document>& doc, WorkBudget& budget,
                std::string placeholder, PluginClickSink& sink)
      : Budgeted(doc, budget), placeholder_(std::move(placeholder)), sink_(sink) {}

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
