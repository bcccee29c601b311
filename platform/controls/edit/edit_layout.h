// The lines an Edit shows: each paragraph wrapped on its own and kept until it changes, so that a
// change lays out only the paragraphs it touched.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/controls/edit/edit_buffer.h"
#include "platform/controls/edit/edit_font.h"

namespace win::detail::edit {

struct ShownLine {
  std::size_t paragraph = 0;
  std::size_t begin = 0;  // text positions
  std::size_t end = 0;
  bool ends_paragraph = true;
};

class EditLayout {
 public:
  // Lays out with `font`, wrapping at `wrap_width` pixels (no wrapping when it is <= 0); every
  // paragraph is laid out again.
  void Configure(EditFont* font, int wrap_width, bool rtl, std::size_t paragraph_count);
  // Follows a change of the buffer's paragraphs.
  void Splice(const ParagraphChange& change);

  int LineCount(const EditBuffer& buffer);
  ShownLine Line(const EditBuffer& buffer, int line);
  // The line showing a position; at a wrap the position starts the next line.
  int LineOfPosition(const EditBuffer& buffer, std::size_t pos);

 private:
  struct ParagraphLines {
    std::vector<std::size_t> wraps;  // starts of the lines after the first, paragraph-relative
    bool valid = false;
    // When set, the wraps before the line holding this offset still hold: only the text from
    // the line before it on is wrapped again.
    std::size_t changed_from = kWhole;
  };
  static constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  void Ensure(const EditBuffer& buffer);
  void Wrap(ParagraphLines& lines, std::u16string_view text) const;

  EditFont* font_ = nullptr;
  int wrap_width_ = 0;
  bool rtl_ = false;
  std::vector<ParagraphLines> paragraphs_;
  std::vector<int> first_line_;  // per paragraph, then the total; valid before first_dirty_
  std::size_t first_dirty_ = 0;
};

}  // namespace win::detail::edit
