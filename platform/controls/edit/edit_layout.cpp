/*
 * Translates between shown lines and text positions, wrapping paragraphs only when a query needs
 * them. Configure starts over for a new font, width or reading order, and Splice marks what a text
 * change touched. The queries first run Ensure, which wraps the invalid paragraphs and renumbers
 * lines from first_dirty_ on. Entries run parallel to the buffer's paragraphs, so a buffer change
 * must be spliced in before the next query.
 */
#include "platform/controls/edit/edit_layout.h"

#include <algorithm>

namespace win::detail::edit {

void EditLayout::Configure(EditFont* font, int wrap_width, bool rtl, std::size_t paragraph_count) {
  font_ = font;
  wrap_width_ = wrap_width;
  rtl_ = rtl;
  paragraphs_.assign(paragraph_count, ParagraphLines{});
  first_line_.assign(paragraph_count + 1, 0);
  first_dirty_ = 0;
}

void EditLayout::Splice(const ParagraphChange& change) {
  if (change.removed == 1 && change.inserted == 1) {
    ParagraphLines& lines = paragraphs_[change.first];
    // Only one pending change can be wrapped in part. If the paragraph already waits for wrapping,
    // its old wraps no longer match the text, so it is wrapped whole.
    lines.changed_from = lines.valid ? std::min(lines.changed_from, change.offset) : kWhole;
    lines.valid = false;
    first_dirty_ = std::min(first_dirty_, change.first);
    return;
  }
  auto at = paragraphs_.begin() + static_cast<std::ptrdiff_t>(change.first);
  paragraphs_.erase(at, at + static_cast<std::ptrdiff_t>(change.removed));
  paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(change.first),
                     change.inserted, ParagraphLines{});
  first_line_.resize(paragraphs_.size() + 1);
  first_dirty_ = std::min(first_dirty_, change.first);
}

void EditLayout::Ensure(const EditBuffer& buffer) {
  // One past the last index means that nothing is dirty.
  if (first_dirty_ > paragraphs_.size())
    return;
  // Still right after a change, because it counts only the lines of earlier paragraphs.
  int line = first_line_[first_dirty_];
  for (std::size_t i = first_dirty_; i < paragraphs_.size(); ++i) {
    ParagraphLines& p = paragraphs_[i];
    if (!p.valid)
      Wrap(p, buffer.ParagraphText(i));
    first_line_[i] = line;
    line += static_cast<int>(p.wraps.size()) + 1;
  }
  first_line_[paragraphs_.size()] = line;
  first_dirty_ = paragraphs_.size() + 1;
}

// Greedy wrapping decides each line from the text before its end only, so a change can move
// at most the start of the line that holds it and of the line before (whose last word may now
// fit); earlier lines stay. Typing at the end of a long paragraph wraps its last lines only.
void EditLayout::Wrap(ParagraphLines& p, std::u16string_view text) const {
  p.valid = true;
  const std::size_t changed_from = p.changed_from;
  p.changed_from = kWhole;
  if (!font_ || wrap_width_ <= 0) {
    p.wraps.clear();
    return;
  }
  std::size_t keep = 0;
  if (changed_from != kWhole) {
    const auto holding = std::upper_bound(p.wraps.begin(), p.wraps.end(), changed_from) -
                         p.wraps.begin();  // the line holding the change
    // With wraps at 10, 20 and 30 and a change at 25, holding is 2 and keep is 1, so wrapping
    // resumes at 10, the start of the line before.
    keep = holding > 0 ? static_cast<std::size_t>(holding) - 1 : 0;
  }
  p.wraps.resize(keep);
  const std::size_t from = keep == 0 ? 0 : p.wraps.back();
  for (std::size_t wrap : font_->WrapPoints(text.substr(from), rtl_, wrap_width_))
    p.wraps.push_back(from + wrap);
}

int EditLayout::LineCount(const EditBuffer& buffer) {
  Ensure(buffer);
  return first_line_.back();
}

ShownLine EditLayout::Line(const EditBuffer& buffer, int line) {
  Ensure(buffer);
  line = std::clamp(line, 0, first_line_.back() - 1);
  auto it = std::upper_bound(first_line_.begin(), first_line_.end() - 1, line);
  const std::size_t index = static_cast<std::size_t>(it - first_line_.begin()) - 1;
  const ParagraphLines& p = paragraphs_[index];
  const Paragraph& para = buffer.ParagraphAt(index);
  const std::size_t k = static_cast<std::size_t>(line - first_line_[index]);
  ShownLine shown;
  shown.paragraph = index;
  shown.begin = para.start + (k == 0 ? 0 : p.wraps[k - 1]);
  shown.ends_paragraph = k == p.wraps.size();
  shown.end = para.start + (shown.ends_paragraph ? para.length : p.wraps[k]);
  return shown;
}

int EditLayout::LineOfPosition(const EditBuffer& buffer, std::size_t pos) {
  Ensure(buffer);
  const std::size_t index = buffer.ParagraphOf(pos);
  const Paragraph& para = buffer.ParagraphAt(index);
  // A position on the CR LF counts as the paragraph's end.
  const std::size_t offset = std::min(pos - para.start, para.length);
  const std::vector<std::size_t>& wraps = paragraphs_[index].wraps;
  const auto k = std::upper_bound(wraps.begin(), wraps.end(), offset) - wraps.begin();
  return first_line_[index] + static_cast<int>(k);
}

}  // namespace win::detail::edit
