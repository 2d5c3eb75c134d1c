#!/usr/bin/env bash
# Builds the render benchmark in Release (no sanitizers) in its own build-bench/
# folder and runs it. Arguments go to the benchmark (seconds of audio per run).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-bench"
# Worktrees of one clone share compiled objects through ccache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAXEL_SANITIZE=OFF -DBRAXEL_TESTS=ON \
      -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target braxel_bench
"$build/tests/braxel_bench" "$@"
