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
  // Where the value of the custom property began in the guarded text.
  std::size_t CustomValueStart() const { return custom_value_start_; }
  // True when the character at `at` ends the declaration (a ";" outside quotes).
  bool EndsAt(std::string_view text, std::size_t at) const {
    return quote_ == 0 && text[at] == ';';
  }
  // The references the renderer resolves in the value so far.
  std::size_t References() const { return references_; }
  void CountReference() { ++references_; }

  // Goes over the character at `at`, which the guarded text now ends with.
  void Step(std::string_view text, std::size_t at, std::size_t guarded_size) {
    const char c = text[at];
    // The name ends at the first ":", quoted or not.
    if (c == ':' && in_name_) {
      in_name_ = false;
      custom_value_ = custom_name_;
      custom_value_start_ = guarded_size;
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
    references_ = 0;
  }

  char quote_ = 0;
  bool in_name_ = true;
  bool custom_name_ = false;
  bool custom_value_ = false;
  std::size_t custom_value_start_ = 0;
  std::size_t references_ = 0;
};

// Empties the value of each custom property among `ending` (runs whose declaration ends here)
// that is longer than kMaxCustomValue: the guarded text goes back to where the first such value
// began, and the renderer takes a custom property without a value for none.
void EmptyLongCustomValues(const std::vector<const DeclarationRun*>& ending, std::string& guarded) {
  std::size_t keep = guarded.size();
  for (const DeclarationRun* run : ending) {
    const std::size_t start = std::min(run->CustomValueStart(), guarded.size());
    if (run->InCustomValue() && guarded.size() - start > kMaxCustomValue)
      keep = std::min(keep, start);
  }
  guarded.resize(keep);
}

// The runs whose declaration the character at `at` ends: all of them at a sheet's "}", else
// those it ends as a ";".
std::vector<const DeclarationRun*> RunsEndingAt(const std::vector<DeclarationRun>& runs,
                                                std::string_view text, std::size_t at,
                                                StyleTextKind kind) {
  std::vector<const DeclarationRun*> ending;
  const bool block_end = kind == StyleTextKind::kSheet && text[at] == '}';
  for (const DeclarationRun& run : runs)
    if (block_end || run.EndsAt(text, at))
      ending.push_back(&run);
  return ending;
}

}  // namespace

std::string GuardReferences(std::string_view text, StyleTextKind kind) {
  // In a sheet every "{" may open a block of declarations (which one does depends on the rules
  // around it), and each "}" closes them all; a style attribute is one run.
  std::vector<DeclarationRun> runs;
  if (kind == StyleTextKind::kDeclarations)
    runs.emplace_back(text, 0);
  std::string guarded;
  guarded.reserve(text.size());
  auto any_run = [&runs](auto test) { return std::any_of(runs.begin(), runs.end(), test); };
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, kReference.size()) == kReference) {
      const bool broken = any_run([](const DeclarationRun& run) { return run.InCustomValue(); }) ||
                          any_run([](const DeclarationRun& run) {
                            return run.References() >= kMaxReferencesPerValue;
                          }) ||
                          !NamesCustomProperty(text, at + kReference.size());
      if (broken) {
        guarded += "var ";
        at += 2;  // the "(" comes next
        continue;
      }
      for (DeclarationRun& run : runs)
        run.CountReference();
    }
    EmptyLongCustomValues(RunsEndingAt(runs, text, at, kind), guarded);
    const char c = text[at];
    guarded.push_back(c);
    if (kind == StyleTextKind::kSheet && c == '}') {
      runs.clear();
      continue;
    }
    for (DeclarationRun& run : runs)
      run.Step(text, at, guarded.size());
    if (kind == StyleTextKind::kSheet && c == '{')
      runs.emplace_back(text, at + 1);
  }
  std::vector<const DeclarationRun*> all;
  for (const DeclarationRun& run : runs)
    all.push_back(&run);
  EmptyLongCustomValues(all, guarded);
  return guarded;
}

}  // namespace win::detail::web
