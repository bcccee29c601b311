/*
 * Keeps a running count of the ::before and ::after boxes the renderer makes, and trims boxes or
 * the whole document to the limits. Expect names an element, the renderer remakes its boxes, and
 * Settle swaps the element's old share of total_ for a new one, cutting what exceeds left_.
 * CutDocument later cuts the tree once, recounts it and lowers left_ to what the page's own nodes
 * leave. total_ has to equal the sum of the entries in counted_, so a change to one goes with the
 * same change to the other.
 */
#include "platform/web/generated_text.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/web/html_guard.h"
#include "platform/web/page_census.h"
#include "platform/web/page_elements.h"

namespace win::detail::web {

namespace {

bool TagIs(const litehtml::element& node, const char* tag) {
  const char* name = node.get_tagName();
  return name && std::strcmp(name, tag) == 0;
}

// The element's ::before box (its first child) or ::after box (its last), when it has one.
litehtml::element::ptr Box(const litehtml::element& element, bool before) {
  const std::size_t children = element.get_children_count();
  if (children == 0)
    return nullptr;
  litehtml::element::ptr child = element.get_child(before ? 0 : static_cast<int>(children - 1));
  // With a single child both calls look at the same node, so the tag name decides: a lone ::after
  // box is not taken for ::before.
  return child && TagIs(*child, before ? "::before" : "::after") ? child : nullptr;
}

// Takes the node's children from `keep` on away.
void KeepChildren(litehtml::element& node, std::size_t keep) {
  auto* tag = dynamic_cast<litehtml::html_tag*>(&node);
  if (!tag || keep >= tag->children().size())
    return;
  litehtml::elements_vector& children = tag->children();
  for (std::size_t i = keep; i < children.size(); ++i)
    children[i]->parent(nullptr);
  children.resize(keep);
}

std::size_t IndexIn(const litehtml::element& parent, const litehtml::element::ptr& child) {
  std::size_t index = 0;
  while (index < parent.get_children_count() && parent.get_child(static_cast<int>(index)) != child)
    ++index;
  return index;
}

// Takes away every node after the child `index` of `parent` in the order of the page, that child
// included.
void CutFrom(const litehtml::element::ptr& parent, std::size_t index) {
  KeepChildren(*parent, index);
  litehtml::element::ptr node = parent;
  // Climbs to the root, keeping in each ancestor the branch just cut and what stands before it: if
  // the node is child 2, children 0 to 2 stay.
  for (litehtml::element::ptr up = node->parent(); up; node = up, up = up->parent())
    KeepChildren(*up, IndexIn(*up, node) + 1);
}

// Where the first node past a limit stands in the document under `root`, in the order of the
// page: its parent and its index there; no parent when every node is within the limits.
std::pair<litehtml::element::ptr, std::size_t> FirstNodePastTheLimits(
    const litehtml::element::ptr& root) {
  std::size_t elements = 0;
  std::size_t text_runs = 0;
  // Each node with its parent and its index there.
  std::vector<std::tuple<litehtml::element::ptr, litehtml::element::ptr, std::size_t>> pending{
      {root, nullptr, 0}};
  while (!pending.empty()) {
    auto [node, parent, index] = std::move(pending.back());
    pending.pop_back();
    const bool text = IsTextRun(*node);
    const bool past = text ? ++text_runs > kMaxTextRuns : ++elements > kMaxElements;
    if (past)
      return {parent, index};
    // The stack gives back the last node pushed, so pushing children from last to first makes the
    // walk follow the page.
    for (std::size_t i = node->get_children_count(); i > 0; --i)
      pending.emplace_back(node->get_child(static_cast<int>(i - 1)), node, i - 1);
  }
  return {nullptr, 0};
}

}  // namespace

GeneratedText::Boxes GeneratedText::BoxesOf(const litehtml::element& element) {
  Boxes boxes;
  for (const int side : {0, 1}) {
    if (const litehtml::element::ptr box = Box(element, side == 0)) {
      boxes.box[side] = box.get();
      boxes.children[side] = box->get_children_count();
      if (boxes.children[side] > 0)
        boxes.first_child[side] = box->get_child(0).get();
    }
  }
  return boxes;
}

void GeneratedText::Start() {
  expected_ = nullptr;
  left_ = {kMaxElements, kMaxTextRuns};
  total_ = {};
  counted_.clear();
  document_cut_ = false;
}

bool GeneratedText::Full() const {
  return total_.elements >= left_.elements || total_.text_runs >= left_.text_runs;
}

void GeneratedText::TakeText(std::size_t bytes) {
  budget_.Spend(bytes * kStepsPerGeneratedCharacter);
}

void GeneratedText::Settle() {
  litehtml::element* element = std::exchange(expected_, nullptr);
  if (!element)
    return;
  Counted& counted = counted_[element];
  // An element without boxes matches a fresh entry, and unchanged boxes match their old one, so
  // neither is counted or charged again.
  if (BoxesOf(*element) == counted.boxes)
    return;
  // The old share goes first, or the remade boxes would compete for room with the ones they
  // replace.
  total_.elements -= counted.count.elements;
  total_.text_runs -= counted.count.text_runs;
  counted.count = {};
  for (const bool before : {true, false})
    if (const litehtml::element::ptr box = Box(*element, before))
      CountBox(*element, box, counted.count);
  // Taken after the cutting, so that the next Settle compares with the boxes as they were left.
  counted.boxes = BoxesOf(*element);
}

std::size_t GeneratedText::ChildrenThatFit(const litehtml::element& box, Count& count) const {
  const std::size_t children = box.get_children_count();
  for (std::size_t i = 0; i < children; ++i) {
    const bool text = IsTextRun(*box.get_child(static_cast<int>(i)));
    // With room for 10 text runs and 7 already counted, a box of five pieces keeps three: the sums
    // 7, 8 and 9 pass, 10 does not.
    const bool fits = text ? total_.text_runs + count.text_runs < left_.text_runs
                           : total_.elements + count.elements < left_.elements;
    if (!fits)
      return i;
    ++(text ? count.text_runs : count.elements);
  }
  return children;
}

void GeneratedText::CountBox(litehtml::element& element, const litehtml::element::ptr& box,
                             Count& count) {
  const std::size_t children = box->get_children_count();
  // Charged before any cutting, since the renderer has already made the pieces: a box with four
  // costs 25 + 4 * 25 = 125 steps.
  budget_.Spend(kStepsPerGeneratedBox + children * kStepsPerGeneratedPiece);
  if (total_.elements >= left_.elements) {
    element.removeChild(box);
    return;
  }
  Count box_count{1, 0};
  KeepChildren(*box, ChildrenThatFit(*box, box_count));
  count.elements += box_count.elements;
  count.text_runs += box_count.text_runs;
  total_.elements += box_count.elements;
  total_.text_runs += box_count.text_runs;
}

void GeneratedText::Forget(const litehtml::element& element) {
  Settle();
  if (const auto it = counted_.find(&element); it != counted_.end()) {
    total_.elements -= it->second.count.elements;
    total_.text_runs -= it->second.count.text_runs;
    // An entry left behind could be matched to a later element at the same address.
    counted_.erase(it);
  }
}

GeneratedText::Count GeneratedText::CountDocument(const litehtml::element::ptr& root) {
  Count all;
  total_ = {};
  counted_.clear();
  left_ = {kMaxElements, kMaxTextRuns};  // no box is cut while the document is counted
  VisitNodes(root, [&](const litehtml::element::ptr& node) {
    ++(IsTextRun(*node) ? all.text_runs : all.elements);
    for (const bool before : {true, false}) {
      if (const litehtml::element::ptr box = Box(*node, before)) {
        Count box_count{1, 0};
        ChildrenThatFit(*box, box_count);
        Counted& counted = counted_[node.get()];
        counted.count.elements += box_count.elements;
        counted.count.text_runs += box_count.text_runs;
        counted.boxes = BoxesOf(*node);
        total_.elements += box_count.elements;
        total_.text_runs += box_count.text_runs;
      }
    }
  });
  return {all.elements - total_.elements, all.text_runs - total_.text_runs};
}

void GeneratedText::CutDocument(const litehtml::element::ptr& root) {
  // Settles first because the cut may take away the element that expected_ points to.
  Settle();
  // A null root returns before the flag is set, so a later call can still cut.
  if (!root || std::exchange(document_cut_, true))
    return;
  if (const auto [parent, index] = FirstNodePastTheLimits(root); parent)
    CutFrom(parent, index);
  const Count own = CountDocument(root);
  // The minimum keeps the unsigned subtraction from wrapping. If the limit were 1000 and the page
  // had 900 elements of its own, boxes could have 100 in all, those already there included.
  left_ = {kMaxElements - std::min(own.elements, kMaxElements),
           kMaxTextRuns - std::min(own.text_runs, kMaxTextRuns)};
}

}  // namespace win::detail::web
