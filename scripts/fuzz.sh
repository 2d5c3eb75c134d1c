#!/usr/bin/env bash
# Builds the fuzz program with the test settings (AddressSanitizer and
# UndefinedBehaviorSanitizer, the "tests" preset) and runs a long pass.
#   bash scripts/fuzz.sh [seed] [iterations]
# A failure prints its seed and iteration, and the command that replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"
seed=${1:-$(date +%s)}
iterations=${2:-5000}

cmake --preset tests >/dev/null
cmake --build --preset tests --parallel "$(nproc)" --target braxel_fuzz
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
"$root/build-tests/tests/braxel_fuzz" "$seed" "$iterations"
