#!/usr/bin/env bash
# Builds the fuzz program with AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-tests/, next to the tests) and runs a long pass.
#   bash scripts/fuzz.sh [seed] [iterations]
# A failure prints its seed and iteration, and the command that replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-tests"
# Worktrees of one clone share compiled objects through ccache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
seed=${1:-$(date +%s)}
iterations=${2:-5000}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DBRAXEL_SANITIZE=ON -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target braxel_fuzz
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
"$build/tests/braxel_fuzz" "$seed" "$iterations"
