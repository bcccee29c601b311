#include "platform/web/html_guard.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <string_view>
#include <utility>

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

struct TreeFacts {
  // Where the first node that lies too deep, or the first element past the limit, starts.
  std::size_t first_too_many = std::numeric_limits<std::size_t>::max();
  std::vector<std::string> stylesheets;
};

// Walks the tree in document order without recursion: the depth of each node is known from its
// parent's.
TreeFacts Inspect(const GumboNode* document) {
  TreeFacts facts;
  std::size_t elements = 0;
  std::vector<std::pair<const GumboNode*, int>> pending{{document, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    const bool element = node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
    if (depth > kMaxElementDepth || (element && ++elements > kMaxElements)) {
      facts.first_too_many = std::min(facts.first_too_many, StartOffset(node));
      continue;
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
