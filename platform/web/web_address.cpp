/*
 * Takes addresses apart, resolves references against a base and converts between file paths and
 * file addresses. Split feeds the functions that look at a scheme or an authority; ResolveAddress
 * splits both its texts, picks each component from one or the other, and has Join write the
 * result. No state is kept between calls.
 */
#include "platform/web/web_address.h"

#include <algorithm>
#include <cctype>

namespace win::detail::web {

namespace {

// An absent component differs from an empty one: "p?" has an empty query and Join writes its "?"
// back, while "p" has none.
struct SplitAddress {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

bool IsSchemeChar(char c, bool first) {
  if (std::isalpha(static_cast<unsigned char>(c)))
    return true;
  return !first &&
         (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

// Splits an address into its five components (RFC 3986 appendix B).
SplitAddress Split(std::string_view text) {
  SplitAddress out;
  const std::size_t colon = text.find(':');
  const std::size_t delimiter = text.find_first_of("/?#");
  // A ":" after a "/", "?" or "#" belongs to a later component, so "a/b:c" has no scheme. Without
  // a delimiter the limit is npos, which is above every position.
  if (colon != std::string_view::npos && colon > 0 && colon < delimiter) {
    bool valid = true;
    for (std::size_t i = 0; i < colon && valid; ++i)
      valid = IsSchemeChar(text[i], i == 0);
    if (valid) {
      std::string scheme(text.substr(0, colon));
      // In lower case, so that callers can compare with "http" or "file" directly.
      std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      out.scheme = std::move(scheme);
      text.remove_prefix(colon + 1);
    }
  }
  // The fragment comes off first because it may hold a "?", then the query because it may hold a
  // "/": "p?a#b?c" gives path "p", query "a" and fragment "b?c".
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    out.fragment = std::string(text.substr(hash + 1));
    text = text.substr(0, hash);
  }
  if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
    out.query = std::string(text.substr(question + 1));
    text = text.substr(0, question);
  }
  if (text.size() >= 2 && text[0] == '/' && text[1] == '/') {
    text.remove_prefix(2);
    const std::size_t slash = text.find('/');
    out.authority = std::string(text.substr(0, slash));
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  out.path = std::string(text);
  return out;
}

std::string Join(const SplitAddress& parts) {
  std::string out;
  if (parts.scheme)
    out += *parts.scheme + ":";
  if (parts.authority)
    out += "//" + *parts.authority;
  out += parts.path;
  if (parts.query)
    out += "?" + *parts.query;
  if (parts.fragment)
    out += "#" + *parts.fragment;
  return out;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  // Whole segments move from input to output, and a ".." takes the last one back: for "/a/b/../c"
  // the output grows to "/a/b", shrinks to "/a" and ends as "/a/c".
  std::string output;
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      // The second "/" stays, to begin the next segment.
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../") || input == "/..") {
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const std::size_t last = output.rfind('/');
      // With nothing left to take back the output stays empty, so "/../a" gives "/a".
      output.erase(last == std::string::npos ? 0 : last);
      if (input.empty())
        break;
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      // The search skips a leading "/", which travels with its segment; otherwise it would find
      // that "/" again and consume nothing.
      const std::size_t next = input.find('/', input[0] == '/' ? 1 : 0);
      output.append(input.substr(0, next));
      input = next == std::string_view::npos ? std::string_view() : input.substr(next);
    }
  }
  return output;
}

// RFC 3986 section 5.2.3.
std::string Merge(const SplitAddress& base, std::string_view reference_path) {
  if (base.authority && base.path.empty())
    return "/" + std::string(reference_path);
  const std::size_t slash = base.path.rfind('/');
  if (slash == std::string::npos)
    return std::string(reference_path);
  // Drops what follows the base's last "/": "/a/b" and "c" give "/a/c".
  return base.path.substr(0, slash + 1) + std::string(reference_path);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsHttpAddress(std::string_view address) {
  const SplitAddress parts = Split(address);
  return parts.scheme && (*parts.scheme == "http" || *parts.scheme == "https") && parts.authority &&
         !parts.authority->empty();
}

std::string FileAddressFromPath(std::string_view path) {
  std::string out = "file://";
  for (char c : path) {
    // Unsigned, so that bytes from 0x80 up don't compare as negative and get escaped as control
    // characters. Escaping "%" itself lets PercentDecode restore a name such as "a%41".
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '%' || c == '#' || c == '?')
      AppendPercentEscape(out, byte);
    else
      out.push_back(c);
  }
  return out;
}

std::optional<std::string> PathFromFileAddress(std::string_view address) {
  const SplitAddress parts = Split(address);
  if (!parts.scheme || *parts.scheme != "file")
    return std::nullopt;
  // Only an absent or empty host, or "localhost" in just this spelling, counts as this machine.
  if (parts.authority && !parts.authority->empty() && *parts.authority != "localhost")
    return std::nullopt;
  if (parts.path.empty() || parts.path[0] != '/')
    return std::nullopt;
  return PercentDecode(parts.path);
}

std::string ResolveAddress(std::string_view base_text, std::string_view reference_text) {
  const SplitAddress base = Split(base_text);
  const SplitAddress reference = Split(reference_text);
  SplitAddress target;
  if (reference.scheme) {
    target = reference;
    target.path = RemoveDotSegments(reference.path);
  } else {
    if (reference.authority) {
      target.authority = reference.authority;
      target.path = RemoveDotSegments(reference.path);
      target.query = reference.query;
    } else {
      // A reference such as "#top" or "?q" keeps the base's path as it stands, and "#top" its
      // query too.
      if (reference.path.empty()) {
        target.path = base.path;
        target.query = reference.query ? reference.query : base.query;
      } else {
        target.path = RemoveDotSegments(reference.path[0] == '/' ? reference.path
                                                                 : Merge(base, reference.path));
        target.query = reference.query;
      }
      target.authority = base.authority;
    }
    target.scheme = base.scheme;
  }
  // The base's fragment is never carried over.
  target.fragment = reference.fragment;
  return Join(target);
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits: "%41" gives 4 * 16 + 1 = 65, "A", while "%4" at the end or
    // "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n\f";
  const std::size_t begin = text.find_first_not_of(kSpaces);
  if (begin == std::string_view::npos)
    return {};
  return text.substr(begin, text.find_last_not_of(kSpaces) - begin + 1);
}

std::string_view WithoutFragment(std::string_view address) {
  // Without a "#", find gives npos and the whole address is returned.
  return address.substr(0, address.find('#'));
}

}  // namespace win::detail::web
