#!/usr/bin/env bash
# Builds the render benchmark in Release (no sanitizers) in its own build-bench/
# folder and runs it. Arguments go to the benchmark (seconds of audio per run).
# The build settings live in the "bench" preset of CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)"
"$root/build-bench/tests/braxel_bench" "$@"
