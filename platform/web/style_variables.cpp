#include "platform/web/style_variables.h"

#include <algorithm>
#include <vector>

namespace win::detail::web {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f";
constexpr std::string_view kReference = "var(";

// Whether the text from `at` on, blanks skipped, begins with a custom property's "--".
bool CustomNameAt(std::string_view text, std::size_t at) {
  at = text.find_first_not_of(kBlanks, at);
  return at != std::string_view::npos && text.substr(at, 2) == "--";
}

// Whether the reference whose name begins at `at` can find a custom property only. The renderer
// reads the name up to the first ")"; a reference without one finds nothing.
bool NamesCustomProperty(std::string_view text, std::size_t at) {
  const std::size_t end = text.find(')', at);
  return end == std::string_view::npos || CustomNameAt(text.substr(0, end), at);
}

// One run of declarations as the renderer splits it, followed a character at a time.
class DeclarationRun {
 public:
  DeclarationRun(std::string_view text, std::size_t start) { Begin(text, start); }

  // True while the text is in the value of a custom property.
  bool InCustomValue() const { return custom_value_; }

  void Step(std::string_view text, std::size_t at) {
    const char c = text[at];
    // The name ends at the first ":", quoted or not.
    if (c == ':' && in_name_) {
      in_name_ = false;
      custom_value_ = custom_name_;
    }
    if (quote_ != 0) {
      if (c == quote_)
        quote_ = 0;
    } else if (c == '"' || c == '\'') {
      quote_ = c;
    } else if (c == ';') {
      Begin(text, at + 1);
    }
  }

 private:
  void Begin(std::string_view text, std::size_t at) {
    in_name_ = true;
    custom_name_ = CustomNameAt(text, at);
    custom_value_ = false;
  }

  char quote_ = 0;
  bool in_name_ = true;
  bool custom_name_ = false;
  bool custom_value_ = false;
};

}  // namespace

std::string BreakLoopingReferences(std::string_view text, StyleTextKind kind) {
  // In a sheet every "{" may open a block of declarations (which one does depends on the rules
  // around it), and each "}" closes them all; a style attribute is one run.
  std::vector<DeclarationRun> runs;
  if (kind == StyleTextKind::kDeclarations)
    runs.emplace_back(text, 0);
  std::string guarded;
  guarded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, kReference.size()) == kReference) {
      const bool looping =
          std::any_of(runs.begin(), runs.end(),
                      [](const DeclarationRun& run) { return run.InCustomValue(); }) ||
          !NamesCustomProperty(text, at + kReference.size());
      if (looping) {
        guarded += "var ";
        at += 2;  // the "(" comes next
        continue;
      }
    }
    const char c = text[at];
    guarded.push_back(c);
    if (kind == StyleTextKind::kSheet && c == '}') {
      runs.clear();
      continue;
    }
    for (DeclarationRun& run : runs)
      run.Step(text, at);
    if (kind == StyleTextKind::kSheet && c == '{')
      runs.emplace_back(text, at + 1);
  }
  return guarded;
}

}  // namespace win::detail::web
