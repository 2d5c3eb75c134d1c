#!/usr/bin/env bash
# Installs what is missing, builds the tests (with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and the benchmark, and runs
# every test. The build settings live in the "tests" preset of CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

cmake --preset tests >/dev/null
cmake --build --preset tests --parallel "$(nproc)"
ctest --preset tests --parallel "$(nproc)"
