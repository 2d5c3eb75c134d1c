#!/usr/bin/env bash
# Installs what is missing, builds the standalone application and the VST3
# plug-in in Release, installs the plug-in where Linux hosts look for it
# (~/.vst3) and starts the standalone application. The build settings live
# in the "release" preset of CMakePresets.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"
build="$root/build-release"
bundle="$build/Braxel_artefacts/Release/VST3/BRAXEL.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/BRAXEL.vst3"
cp -R "$bundle" "$HOME/.vst3/BRAXEL.vst3"
echo "run: installed the VST3 plug-in as $HOME/.vst3/BRAXEL.vst3 (load it in a host; the standalone does not strike)"
app="$build/Braxel_artefacts/Release/Standalone/BRAXEL"
exec "$app" "$@"
