// Reading the font configuration (fontconfig's files and caches, about a quarter of the program's
// start) on a thread of its own, while the program connects to the display and builds its first
// window; the first font lookup waits for it.
#pragma once

namespace win {

// Starts the reading once; later calls do nothing. Without it the first lookup reads in line.
void PrepareFontsInBackground();

}  // namespace win

namespace win::detail::text {

// Waits until a reading started by PrepareFontsInBackground has ended; returns at once when none
// was started. Every use of fontconfig goes through it first.
void WaitForFontPreparation();

}  // namespace win::detail::text
