// The updater's entry point. Its window is not built yet.
#include <cstdio>

int main() {
  std::puts("Renovix: the updater window is not built yet.");
  return 0;
}
