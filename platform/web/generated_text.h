// The ::before and ::after boxes of a page and the pieces of text in them, counted as the renderer
// makes them. The renderer makes an element's boxes while it applies a rule that gives it one,
// again for each further such rule, and again each time it styles the element anew: it cuts the
// strings of the box's "content" into pieces (words and blanks), an object each, and puts the
// value of an attribute (attr()), of a custom property (var()) or of the element's own content
// (inherit) in their place, however the rule spells them.
//
// A box counts as an element and its pieces as pieces of text, together with the page's own,
// under the limits of html_guard.h. Once the first styling of a document is done, the document is
// cut before its first node past a limit, in the order of the page (an element's ::before box
// before what the element holds, its ::after box after it), as the page's own text is cut at its
// limit. While the renderer styles, the boxes alone are held to the limits, so that what it makes
// before that cut stays within twice the limits: the box in which a limit falls keeps what lies
// within it, and no later box is made. A later styling (for the mouse) is held to what the cut
// document leaves: its boxes are only cut short themselves.
//
// The work of making the boxes, each time they are made, and of the text the renderer takes from
// the element for them counts against the style budget.
#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <unordered_map>

namespace win::detail::web {

class WorkBudget;

// The steps a ::before or ::after box, each piece of text in it and each character of text that
// the renderer takes from the element for it take from the style budget, each time the box is
// made: a page's style makes at most some 200000 of them.
inline constexpr std::size_t kStepsPerGeneratedBox = 25;
inline constexpr std::size_t kStepsPerGeneratedPiece = 25;
inline constexpr std::size_t kStepsPerGeneratedCharacter = 25;

class GeneratedText {
 public:
  explicit GeneratedText(WorkBudget& budget) : budget_(budget) {}

  // A new document: nothing counted, no limit reached.
  void Start();
  // True when a limit has been reached: no further box is to be made.
  bool Full() const;

  // The renderer is about to make the boxes of `element` (again).
  void Expect(litehtml::element& element) { expected_ = &element; }
  // True while the renderer makes the boxes of `element`.
  bool Expecting(const litehtml::element& element) const { return expected_ == &element; }
  // The renderer takes that much text from the element whose boxes it makes.
  void TakeText(std::size_t bytes);
  // Counts the boxes of the element expected as they are now, when the renderer has made them
  // again, the one in which a limit falls cut short; then no element is expected.
  void Settle();
  // The renderer is about to take the element's boxes away: what they held no longer counts.
  void Forget(const litehtml::element& element);

  // Once the first styling of the document under `root` is done: cuts it before its first node
  // past a limit, and holds later stylings to what is left. Does nothing after the first time.
  void CutDocument(const litehtml::element::ptr& root);

 private:
  struct Count {
    std::size_t elements = 0;
    std::size_t text_runs = 0;
  };
  // What an element's boxes were when they were counted: a box made again is a new box, or
  // holds new pieces.
  struct Boxes {
    const litehtml::element* box[2] = {};
    const litehtml::element* first_child[2] = {};
    std::size_t children[2] = {};
    bool operator==(const Boxes&) const = default;
  };
  struct Counted {
    Count count;
    Boxes boxes;
  };
  static Boxes BoxesOf(const litehtml::element& element);
  // How many children of `box` fit in what is left, counted into `count`.
  std::size_t ChildrenThatFit(const litehtml::element& box, Count& count) const;
  // Counts one box of `element`, cutting it short, or taking it away, where a limit falls.
  void CountBox(litehtml::element& element, const litehtml::element::ptr& box, Count& count);
  // Counts the document under `root` anew: its own nodes, and its boxes by element.
  Count CountDocument(const litehtml::element::ptr& root);

  WorkBudget& budget_;
  litehtml::element* expected_ = nullptr;
  Count left_;   // for the boxes
  Count total_;  // of the boxes there are now
  std::unordered_map<const litehtml::element*, Counted> counted_;
  bool document_cut_ = false;
};

}  // namespace win::detail::web
