#!/usr/bin/env bash
# What the standalone application costs while nothing changes on screen.
# Starts it under a virtual X server with a fresh home folder, lets it settle
# for 8 s, then reads its CPU time (user + system, /proc/PID/stat) over 10 s and
# prints it as a percentage of one core.
#
#   bash scripts/idle-cpu.sh              builds the Release standalone in build-release/ first
#   bash scripts/idle-cpu.sh path/BRAXEL  measures that binary as it is
#
# BRAXEL_JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
settle=8
window=10

app="${1:-}"
if [ -z "$app" ]; then
    BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
    export BRAXEL_JUCE_DIR
    (cd "$root" && cmake --preset release >/dev/null &&
        cmake --build --preset release --parallel "${BRAXEL_JOBS:-$(nproc)}" --target Braxel_Standalone >&2)
    app="$root/build-release/Braxel_artefacts/Release/Standalone/BRAXEL"
fi
[ -x "$app" ] || { echo "no standalone binary at '$app'" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    app="$0" settle="$1" window="$2"
    "$app" >/dev/null 2>&1 & pid=$!
    # Fields 14 and 15 of /proc/PID/stat, counted after the command name, which may hold spaces.
    ticks() { sed "s/^.*) //" "/proc/$pid/stat" | awk "{ print \$12 + \$13 }"; }
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "the standalone exited during start-up" >&2; exit 1; }
    first=$(ticks); t0=$(date +%s.%N)
    sleep "$window"
    last=$(ticks); t1=$(date +%s.%N)
    kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
    hz=$(getconf CLK_TCK)
    awk -v a="$first" -v b="$last" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
        "BEGIN { printf \"idle CPU: %.2f %% of one core over %.1f s\\n\", 100 * (b - a) / hz / (t1 - t0), t1 - t0 }"
' "$app" "$settle" "$window"
