// Test control of the visual style: theming is on after every reset.
#pragma once

namespace win::detail {

void SetThemingEnabled(bool enabled);

}  // namespace win::detail
