#!/usr/bin/env bash
# Installs what is missing, builds the standalone application in Release and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-release"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAXEL_TESTS=OFF -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target Braxel_Standalone
app=$(find "$build" -type f -name BRAXEL -perm -u+x | head -n 1)
exec "$app" "$@"
