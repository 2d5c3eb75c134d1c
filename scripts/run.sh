#!/usr/bin/env bash
# Installs what is missing, builds the standalone application and the VST3
# plug-in in Release, installs the plug-in where Linux hosts look for it
# (~/.vst3) and starts the standalone application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
juce=$(bash "$root/scripts/setup.sh" | tail -n 1)
build="$root/build-release"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAXEL_TESTS=OFF -DBRAXEL_JUCE_DIR="$juce" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target Braxel_Standalone Braxel_VST3
bundle="$build/Braxel_artefacts/Release/VST3/BRAXEL.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/BRAXEL.vst3"
cp -R "$bundle" "$HOME/.vst3/BRAXEL.vst3"
echo "run: installed the VST3 plug-in as $HOME/.vst3/BRAXEL.vst3 (load it in a host; the standalone does not strike)"
app=$(find "$build" -type f -name BRAXEL -perm -u+x | head -n 1)
exec "$app" "$@"
