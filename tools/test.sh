#!/usr/bin/env bash
# Sets up the machine, builds every target and runs every test.
#   tools/test.sh             the default preset (optimised with debug info)
#   tools/test.sh sanitize    address and undefined-behaviour sanitizers
#   tools/test.sh all         both, one after the other
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

presets=("${1:-default}")
if [ "${presets[0]}" = all ]; then presets=(default sanitize); fi

jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
