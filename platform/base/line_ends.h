// Line ends of the layer's texts (CR LF, as the program and the Edit control expect) and of the
// rest of this system (LF). The layer converts where texts cross between the two.
#pragma once

#include <string>
#include <string_view>

namespace win::detail {

// Every LF that does not follow a CR becomes CR LF; CR LF and a lone CR stay as they are.
std::u16string WithCrLfLineEnds(std::u16string_view text);
// Every CR LF becomes LF; a lone CR or LF stays as it is.
std::u16string WithLfLineEnds(std::u16string_view text);

}  // namespace win::detail
