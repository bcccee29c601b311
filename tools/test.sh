#!/usr/bin/env bash
# Sets up the machine, builds every target and runs every test.
#   tools/test.sh             the default preset (optimised with debug info)
#   tools/test.sh sanitize    address and undefined-behaviour sanitizers
#   tools/test.sh fuzz        the fuzz programs built with clang, as a compile check (runs nothing)
#   tools/test.sh all         the three, as CI does
# LINGVARO_DEBUG_INFO in the environment sets the debug information of the default and sanitize
# builds ("lines" in CI: line tables only; see cmake/Lingvaro.cmake); unset, each preset's own.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

phases=("${1:-default}")
if [ "${phases[0]}" = all ]; then phases=(fuzz default sanitize); fi

jobs=$(nproc)
TIMEFORMAT='   %R s (CPU: %U s user, %S s system)'
for phase in "${phases[@]}"; do
  if [ "$phase" = fuzz ]; then
    echo "== fuzz programs (compile check)"
    cmake --preset fuzz-check >/dev/null
    time cmake --build --preset fuzz-check -j "$jobs"
    continue
  fi
  echo "== preset $phase"
  cmake --preset "$phase" -DLINGVARO_DEBUG_INFO="${LINGVARO_DEBUG_INFO-}" >/dev/null
  echo "== build $phase"
  time cmake --build --preset "$phase" -j "$jobs"
  echo "== tests $phase"
  time ctest --preset "$phase" -j "$jobs"
done
