#!/usr/bin/env bash
# Builds the tail measurement in Release (no sanitizers, in build-bench/ next
# to the benchmark) and runs it. Arguments: sample rate, seconds played.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-bench"
# Worktrees of one clone share compiled objects through ccache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAXEL_SANITIZE=OFF -DBRAXEL_TESTS=ON \
      -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target braxel_tail
"$build/tests/braxel_tail" "$@"
