#!/usr/bin/env bash
# Sets up the machine, builds the translator and its updater, and starts the translator.
#
#   bash tools/start.sh [--loopback] [mini]
#
# --loopback also builds the loopback translation service and runs it while the translator runs:
# the translator then keeps its settings in a folder of its own (build/default/loopback-config),
# where the service stores its address, so your own settings stay as they are. The service stops
# when the translator ends.
# Other arguments go to the translator ("mini" starts it hidden in the notification area).
set -euo pipefail
cd "$(dirname "$0")/.."

loopback=0
args=()
for arg in "$@"; do
  if [ "$arg" = "--loopback" ]; then
    loopback=1
  else
    args+=("$arg")
  fi
done

bash tools/setup.sh
cmake --preset default >/dev/null
targets=(lingvaro renovix)
if ((loopback)); then
  targets+=(lingvaro-translation-service)
fi
cmake --build --preset default -j "$(nproc)" --target "${targets[@]}"

if ((!loopback)); then
  exec build/default/app/lingvaro "${args[@]}"
fi

export XDG_CONFIG_HOME="$PWD/build/default/loopback-config"
mkdir -p "$XDG_CONFIG_HOME"
log="$XDG_CONFIG_HOME/translation-service.log"
build/default/tools/translation_service/lingvaro-translation-service --write-settings >"$log" 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true' EXIT
# The service says when it has stored its settings; the translator reads them when it starts.
for _ in $(seq 100); do
  if grep -q "Stop with Ctrl+C" "$log"; then
    break
  fi
  if ! kill -0 "$service" 2>/dev/null; then
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "Loopback translation service running; its log: $log"
build/default/app/lingvaro "${args[@]}"
