#!/usr/bin/env bash
# Installs what is missing, builds the tests (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-tests"
# Worktrees of one clone share compiled objects through ccache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DBRAXEL_SANITIZE=ON -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$jobs" --target braxel_tests Braxel_Standalone Braxel_VST3 braxel_host_check braxel_asan_first
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
