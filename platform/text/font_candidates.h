// The installed fonts that can serve a request, best first, from fontconfig's sorted list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/face_substitution.h"

namespace win::detail::text {

struct FontCandidate {
  std::string file;
  int index = 0;
  std::string family;
  bool bold = false;    // the face itself is bold
  bool italic = false;  // the face itself is slanted
};

class FontCandidates {
 public:
  virtual ~FontCandidates() = default;
  virtual std::size_t Count() const = 0;
  virtual const FontCandidate& At(std::size_t i) const = 0;
  virtual bool Covers(std::size_t i, char32_t cp) const = 0;
};

// Cached per (families, language, weight, italic); null when fontconfig finds nothing at all.
std::shared_ptr<const FontCandidates> FindFontCandidates(const FaceChoice& choice, int weight,
                                                         bool italic);
void ClearFontCandidates();

}  // namespace win::detail::text
