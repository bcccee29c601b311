#include "platform/controls/edit/edit_buffer.h"

#include <algorithm>

namespace win::detail::edit {

std::u16string_view EditBuffer::ParagraphText(std::size_t index) const {
  const Paragraph& p = paragraphs_[index];
  return std::u16string_view(text_).substr(p.start, p.length);
}

std::size_t EditBuffer::ParagraphOf(std::size_t pos) const {
  auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), pos,
                             [](std::size_t value, const Paragraph& p) { return value < p.start; });
  return it == paragraphs_.begin() ? 0 : static_cast<std::size_t>(it - paragraphs_.begin()) - 1;
}

// Splits text[begin, end) into paragraphs. The range ends after a CR LF unless it reaches the end
// of the text, where the last (possibly empty) paragraph is kept. No CR LF starts before
// `search_from`, so a long paragraph is not scanned again before the change.
void EditBuffer::Split(std::size_t begin, std::size_t end, std::size_t search_from,
                       bool to_text_end, std::vector<Paragraph>& out) const {
  std::size_t start = begin;
  if (split_lines_) {
    std::u16string_view view(text_);
    for (std::size_t cr = view.find(u"\r\n", std::max(start, search_from));
         cr != std::u16string_view::npos && cr + 2 <= end; cr = view.find(u"\r\n", start)) {
      out.push_back({start, cr - start});
      start = cr + 2;
    }
  }
  if (to_text_end || start < end)
    out.push_back({start, end - start});
}

ParagraphChange EditBuffer::Replace(std::size_t begin, std::size_t end,
                                    std::u16string_view insertion) {
  end = std::min(end, text_.size());
  begin = std::min(begin, end);
  const std::size_t first = ParagraphOf(begin);
  std::size_t last = ParagraphOf(end);
  // A change inside a CR LF joins the paragraph after it.
  if (end > paragraphs_[last].start + paragraphs_[last].length && last + 1 < paragraphs_.size())
    ++last;
  const bool reaches_end = last + 1 == paragraphs_.size();
  const std::size_t region_begin = paragraphs_[first].start;
  const std::size_t old_region_end = reaches_end ? text_.size() : paragraphs_[last + 1].start;

  text_.replace(begin, end - begin, insertion);
  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(insertion.size()) - static_cast<std::ptrdiff_t>(end - begin);
  const std::size_t new_region_end = static_cast<std::size_t>(old_region_end + delta);

  std::vector<Paragraph> fresh;
  // The paragraph holding the change has no CR LF before it, save the CR of a CR LF that the
  // change splits.
  Split(region_begin, new_region_end, begin > 0 ? begin - 1 : 0, reaches_end, fresh);
  for (std::size_t i = last + 1; i < paragraphs_.size(); ++i)
    paragraphs_[i].start = static_cast<std::size_t>(paragraphs_[i].start + delta);
  const std::size_t removed = last - first + 1;
  paragraphs_.erase(paragraphs_.begin() + first, paragraphs_.begin() + first + removed);
  paragraphs_.insert(paragraphs_.begin() + first, fresh.begin(), fresh.end());
  return {first, removed, fresh.size(), begin - region_begin};
}

}  // namespace win::detail::edit
