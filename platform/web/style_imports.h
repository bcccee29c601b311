// The style sheets that a page's sheets import (@import). An import chain leads from the page
// through the sheets that import one another; it stops at a sheet already on it (a sheet that
// imports itself, two sheets that import each other) and at kMaxImportDepth sheets, and a page
// takes at most kMaxImports imported sheets in all, so that sheets that each import the next
// many times over cannot make the page parse them without end.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace win::detail::web {

// Sheets on one chain: a sheet the page links (or imports in its <style>) is the first.
inline constexpr std::size_t kMaxImportDepth = 5;
// Sheets a page imports or links in all, each time it is taken counted again.
inline constexpr std::size_t kMaxImports = 64;

class StyleImports {
 public:
  // Whether the sheet at `sheet` may be taken when `importer` imports it, and if so notes it.
  // `importer` is the address of the importing sheet, or empty for the page itself (its <link>
  // and <style> elements); an importer never admitted counts as the page. A sheet's chain is
  // the one it was last admitted with: a sheet admitted again on another chain before it is
  // parsed may refuse some imports it could have taken, never admit a cycle.
  bool Admit(const std::string& importer, const std::string& sheet);

 private:
  // Of each sheet admitted, the chain from the page down to it, as last admitted.
  std::map<std::string, std::vector<std::string>> chains_;
  std::size_t admitted_ = 0;
};

}  // namespace win::detail::web
