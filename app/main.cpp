// The translator's entry point. The main window is not built yet; until it is, the program says
// so and which parts of it exist.
#include <cstdio>

int main() {
  std::puts(
      "Lingvaro: the main window is not built yet.\n"
      "This build has the interface layer and the parts listed in the README; the translator's\n"
      "window, tray icon and hot key come with the main window.");
  return 0;
}
