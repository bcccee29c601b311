/*
 * Admits a sheet by extending a copy of its importer's chain, and changes nothing when it refuses.
 */
#include "platform/web/style_imports.h"

#include <algorithm>

namespace win::detail::web {

bool StyleImports::Admit(const std::string& importer, const std::string& sheet) {
  if (admitted_ >= kMaxImports)
    return false;
  const auto found = chains_.find(importer);
  std::vector<std::string> chain =
      found != chains_.end() ? found->second : std::vector<std::string>();
  if (chain.size() >= kMaxImportDepth ||
      std::find(chain.begin(), chain.end(), sheet) != chain.end())
    return false;
  chain.push_back(sheet);
  // Replaces any earlier chain of this sheet; its own imports extend this one.
  chains_[sheet] = std::move(chain);
  ++admitted_;
  return true;
}

}  // namespace win::detail::web
