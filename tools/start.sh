#!/usr/bin/env bash
# Sets up the machine, builds the programs and starts the translator.
# Arguments are passed to the translator ("mini" starts it hidden in the notification area).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target lingvaro renovix
exec build/default/app/lingvaro "$@"
