#!/usr/bin/env bash
# Installs what is missing, builds the standalone application in Release and starts it.
# The build settings live in the "release" preset of CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
build="$root/build-release"
app=$(find "$build" -type f -name BRAXEL -perm -u+x | head -n 1)
exec "$app" "$@"
