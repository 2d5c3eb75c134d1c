#!/usr/bin/env bash
# Builds the tail measurement in Release (the "bench" preset, beside the
# benchmark) and runs it. Arguments: sample rate, seconds played, filter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)" --target braxel_tail
"$root/build-bench/tests/braxel_tail" "$@"
