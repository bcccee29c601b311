// The text of an Edit, with its paragraphs (the pieces between CR LF line breaks) indexed so that
// a change touches only the paragraphs it overlaps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win::detail::edit {

struct Paragraph {
  std::size_t start = 0;
  std::size_t length = 0;  // without the CR LF that ends it
};

// Which paragraphs a replacement changed: `removed` entries from `first` on were replaced by
// `inserted` new ones.
struct ParagraphChange {
  std::size_t first = 0;
  std::size_t removed = 0;
  std::size_t inserted = 0;
  std::size_t offset = 0;  // where the change starts, from the start of paragraph `first`
};

class EditBuffer {
 public:
  // A buffer that splits at CR LF (multi-line) or keeps everything in one paragraph.
  explicit EditBuffer(bool split_lines) : split_lines_(split_lines) { paragraphs_.push_back({}); }

  const std::u16string& Text() const { return text_; }
  std::size_t Size() const { return text_.size(); }

  // Replaces text[begin, end) (clamped) by `insertion`.
  ParagraphChange Replace(std::size_t begin, std::size_t end, std::u16string_view insertion);

  std::size_t ParagraphCount() const { return paragraphs_.size(); }
  const Paragraph& ParagraphAt(std::size_t index) const { return paragraphs_[index]; }
  std::u16string_view ParagraphText(std::size_t index) const;
  // The paragraph holding a position; a position on a CR LF belongs to the paragraph it ends.
  std::size_t ParagraphOf(std::size_t pos) const;

 private:
  void Split(std::size_t begin, std::size_t end, std::size_t search_from, bool to_text_end,
             std::vector<Paragraph>& out) const;

  bool split_lines_;
  std::u16string text_;
  std::vector<Paragraph> paragraphs_;
};

}  // namespace win::detail::edit
