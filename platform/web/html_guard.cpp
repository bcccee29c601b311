#include "platform/web/html_guard.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/web/text_runs.h"

namespace win::detail::web {

namespace {

// A bound on open elements that a quick scan counts before the parser sees the page; it keeps
// the parser's own recursive clean-up shallow. The parser never nests a counted tag deeper than
// a few levels per count, so a page within this bound stays far from the stack's end.
constexpr int kRoughDepthLimit = 1000;
constexpr int kPasses = 3;

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_';
}

std::string LowerName(std::string_view text, std::size_t at) {
  std::string name;
  while (at < text.size() && IsNameChar(text[at]) && name.size() < 16)
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++]))));
  return name;
}

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold children, or whose end tag may be left out so that a run of them
// stands side by side: neither makes a page deeper.
bool IsFlat(std::string_view name) {
  return OneOf(name,
               {"area",     "base",    "br",    "col",    "embed", "hr",    "img",    "input",
                "link",     "meta",    "param", "source", "track", "wbr",   "keygen", "basefont",
                "frame",    "isindex", "p",     "li",     "dt",    "dd",    "option", "optgroup",
                "tr",       "td",      "th",    "thead",  "tbody", "tfoot", "rt",     "rp",
                "colgroup", "caption", "html",  "head",   "body"});
}

// Elements whose content is text up to their end tag.
bool IsRawText(std::string_view name) {
  return OneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                      "noframes", "noscript"});
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                              needle.begin(), needle.end(), [](char a, char b) {
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                              });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// The length of the longest prefix in which a rough count of open elements stays within the
// bound: start tags of elements that nest add one, their end tags take one away.
std::size_t RoughlyBoundedLength(std::string_view text) {
  int open = 0;
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (text.substr(at, 4) == "<!--") {
      const std::size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos)
        break;
      at = end + 3;
      continue;
    }
    const bool closing = at + 1 < text.size() && text[at + 1] == '/';
    const std::size_t name_at = at + (closing ? 2 : 1);
    if (name_at >= text.size() || !std::isalpha(static_cast<unsigned char>(text[name_at]))) {
      ++at;
      continue;
    }
    const std::string name = LowerName(text, name_at);
    if (closing) {
      if (!IsFlat(name))
        open = std::max(0, open - 1);
    } else if (IsRawText(name)) {
      const std::size_t end = FindNoCase(text, "</" + name, name_at);
      if (end == std::string_view::npos)
        break;
      at = end;
      continue;
    } else if (!IsFlat(name) && ++open > kRoughDepthLimit) {
      return at;
    }
    at = name_at;
  }
  return text.size();
}

const GumboVector* ChildrenOf(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
      return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      return &node->v.element.children;
    default:
      return nullptr;
  }
}

std::size_t StartOffset(const GumboNode* node) {
  switch (node->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
      return node->v.element.start_pos.offset;
    case GUMBO_NODE_DOCUMENT:
      return 0;
    default:
      return node->v.text.start_pos.offset;
  }
}

const char* Attribute(const GumboNode* node, const char* name) {
  const GumboAttribute* attribute = gumbo_get_attribute(&node->v.element.attributes, name);
  return attribute ? attribute->value : nullptr;
}

bool IsStylesheetRel(std::string_view rel) {
  std::string lower(rel);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "stylesheet";
}

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

struct TreeFacts {
  // Where the first node that lies too deep, the first element past the limit or the first piece
  // of text past the limit starts.
  std::size_t first_too_many = kNowhere;
  std::vector<std::string> stylesheets;
};

// The text of a script or a style element, which the renderer keeps whole.
bool IsWholeText(const GumboNode* node) {
  const GumboNode* parent = node->parent;
  return node->type == GUMBO_NODE_TEXT && parent && parent->type == GUMBO_NODE_ELEMENT &&
         (parent->v.element.tag == GUMBO_TAG_SCRIPT || parent->v.element.tag == GUMBO_TAG_STYLE);
}

// True for the nodes the renderer makes pieces of text of: text, white space, comments.
bool HoldsText(const GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
         node->type == GUMBO_NODE_COMMENT || node->type == GUMBO_NODE_CDATA;
}

// At least as many as the pieces of text the renderer makes of the node, found without
// cutting its text: a piece holds at least one byte.
std::size_t MostRuns(const GumboNode* node) {
  const bool split = node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE;
  return split && !IsWholeText(node) ? std::strlen(node->v.text.text) : 1;
}

struct NodeRuns {
  std::size_t count = 0;
  // Where in the node's text the piece after the first `allowed` starts, or kNowhere.
  std::size_t past_allowed = kNowhere;
};

// The pieces of text the renderer makes of the node: the pieces SplitText cuts its text into,
// one for each white space character of a node of nothing else, and one for a comment or the
// text of a script or a style element.
NodeRuns RunsOf(const GumboNode* node, std::size_t allowed) {
  const std::string_view text = node->v.text.text;
  NodeRuns runs;
  if (node->type == GUMBO_NODE_WHITESPACE) {
    runs.count = text.size();
    if (runs.count > allowed)
      runs.past_allowed = allowed;
  } else if (node->type == GUMBO_NODE_TEXT && !IsWholeText(node)) {
    const auto count = [&runs, allowed, text](std::string_view piece) {
      if (runs.count++ == allowed)
        runs.past_allowed = static_cast<std::size_t>(piece.data() - text.data());
    };
    SplitText(text, count, count);
  } else {
    runs.count = 1;
    if (allowed == 0)
      runs.past_allowed = 0;
  }
  return runs;
}

// The text the parser makes of a character reference standing alone in a page's text. A
// letter goes before it, so that a reference to a white space character is not taken for the
// blanks before the document, which the parser leaves out.
std::string DecodedAlone(std::string_view reference) {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  const std::string page = "x" + std::string(reference);
  GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
  std::string text;
  std::vector<const GumboNode*> pending{output->document};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type == GUMBO_NODE_TEXT)
      text += node->v.text.text;
    if (const GumboVector* children = ChildrenOf(node))
      for (unsigned i = children->length; i > 0; --i)
        pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
  }
  gumbo_destroy_output(&options, output);
  return text.empty() ? text : text.substr(1);
}

bool IsAsciiDigit(char c, bool hex) {
  return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
             : std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The bytes of the UTF-8 character that starts with this byte.
std::size_t CharacterBytes(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// Follows a text node's source and the text the parser made of it side by side: characters
// stand for themselves, a line break written CR LF or CR became LF, and a character reference
// became the text it stands for.
class SourceAndText {
 public:
  explicit SourceAndText(const GumboText& text)
      : source_(text.original_text.data, text.original_text.length), text_(text.text) {}

  std::size_t source() const { return source_at_; }
  std::size_t text() const { return text_at_; }

  // Goes over the next character of the source and what it became; false when they do not
  // agree (the parser rewrote something else) or either has ended.
  bool Step() {
    if (source_at_ >= source_.size() || text_at_ >= text_.size())
      return false;
    const char c = source_[source_at_];
    if (c == '\r' && text_[text_at_] == '\n') {
      source_at_ += source_.substr(source_at_, 2) == "\r\n" ? 2 : 1;
      ++text_at_;
      return true;
    }
    if (c == '&')
      return StepOverReference();
    if (c != text_[text_at_])
      return false;
    ++source_at_;
    ++text_at_;
    return true;
  }

 private:
  // A numeric reference ("&#38;", "&#x26", with or without its ";") is one character of the
  // text; a named one ("&amp;", "&notin;", "&ampx") is read as the parser reads it standing
  // alone, which is how it reads it in text. An "&" that starts no reference stands for itself.
  bool StepOverReference() {
    std::size_t end = source_at_ + 1;
    const bool numeric = end < source_.size() && source_[end] == '#';
    if (numeric) {
      const bool hex = end + 1 < source_.size() && (source_[end + 1] | 0x20) == 'x';
      end += hex ? 2 : 1;
      const std::size_t digits = end;
      while (end < source_.size() && IsAsciiDigit(source_[end], hex))
        ++end;
      if (end == digits)
        return Advance(1, 1, '&');
      if (end < source_.size() && source_[end] == ';')
        ++end;
      return Advance(end - source_at_, CharacterBytes(text_[text_at_]), 0);
    }
    while (end < source_.size() && std::isalnum(static_cast<unsigned char>(source_[end])))
      ++end;
    if (end < source_.size() && source_[end] == ';')
      ++end;
    const std::string reference(source_.substr(source_at_, end - source_at_));
    auto known = decoded_.find(reference);
    if (known == decoded_.end())
      known = decoded_.emplace(reference, DecodedAlone(reference)).first;
    if (text_.substr(text_at_, known->second.size()) != known->second)
      return false;
    return Advance(reference.size(), known->second.size(), 0);
  }

  // Goes over `source` bytes of the source and `text` bytes of the text; with `expected`, the
  // text must hold that character.
  bool Advance(std::size_t source, std::size_t text, char expected) {
    if (text_at_ + text > text_.size() || (expected != 0 && text_[text_at_] != expected))
      return false;
    source_at_ += source;
    text_at_ += text;
    return true;
  }

  std::string_view source_;
  std::string_view text_;
  std::size_t source_at_ = 0;
  std::size_t text_at_ = 0;
  std::unordered_map<std::string, std::string> decoded_;  // named references read so far
};

// How far into the node's source `decoded` bytes of its text reach; where the source and the
// text stop agreeing before that (see SourceAndText), as far as they agree.
std::size_t SourceLength(const GumboText& text, std::size_t decoded) {
  SourceAndText walk(text);
  while (walk.text() < decoded && walk.Step()) {
  }
  return walk.source();
}

// Where the first piece of text past kMaxTextRuns starts in the page's source, or kNowhere;
// `texts` are the nodes that hold text, in the order of the document.
std::size_t FirstRunTooMany(const std::vector<const GumboNode*>& texts) {
  std::size_t left = kMaxTextRuns;
  for (const GumboNode* node : texts) {
    const NodeRuns runs = RunsOf(node, left);
    if (runs.past_allowed == kNowhere) {
      left -= runs.count;
      continue;
    }
    const bool comment = node->type == GUMBO_NODE_COMMENT || node->type == GUMBO_NODE_CDATA;
    return node->v.text.start_pos.offset +
           (comment ? 0 : SourceLength(node->v.text, runs.past_allowed));
  }
  return kNowhere;
}

// Walks the tree in document order without recursion: the depth of each node is known from its
// parent's.
TreeFacts Inspect(const GumboNode* document) {
  TreeFacts facts;
  std::size_t elements = 0;
  std::vector<const GumboNode*> texts;
  std::size_t most_runs = 0;
  std::vector<std::pair<const GumboNode*, int>> pending{{document, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    const bool element = node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
    if (depth > kMaxElementDepth || (element && ++elements > kMaxElements)) {
      facts.first_too_many = std::min(facts.first_too_many, StartOffset(node));
      continue;
    }
    if (HoldsText(node)) {
      texts.push_back(node);
      most_runs += MostRuns(node);
    }
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_LINK) {
      const char* rel = Attribute(node, "rel");
      const char* href = Attribute(node, "href");
      if (rel && href && IsStylesheetRel(rel))
        facts.stylesheets.emplace_back(href);
    }
    if (const GumboVector* children = ChildrenOf(node)) {
      for (unsigned i = children->length; i > 0; --i)
        pending.emplace_back(static_cast<const GumboNode*>(children->data[i - 1]), depth + 1);
    }
  }
  // Only a page that might have too many pieces of text has its text cut into pieces here.
  if (most_runs > kMaxTextRuns)
    facts.first_too_many = std::min(facts.first_too_many, FirstRunTooMany(texts));
  return facts;
}

}  // namespace

GuardedPage GuardPage(std::string html) {
  GuardedPage page;
  const std::size_t bounded = RoughlyBoundedLength(html);
  if (bounded < html.size()) {
    html.resize(bounded);
    page.cut = true;
  }
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // only the tree is wanted
  for (int pass = 0; pass < kPasses; ++pass) {
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    TreeFacts facts = Inspect(output->document);
    gumbo_destroy_output(&options, output);
    page.stylesheets = std::move(facts.stylesheets);
    if (facts.first_too_many >= html.size())
      break;
    html.resize(facts.first_too_many);
    page.cut = true;
    if (pass + 1 == kPasses)
      html.clear();  // still too much after cutting: show nothing rather than risk the stack
  }
  page.html = std::move(html);
  return page;
}

}  // namespace win::detail::web
