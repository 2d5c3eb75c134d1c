#!/usr/bin/env bash
# Starts the standalone application under a virtual X server and checks that
# it is still alive with a window after a few seconds, and still alive after
# its editor has been painting and ticking for a while.
set -u
app="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 40); do
        sleep 0.5
        kill -0 $pid 2>/dev/null || { echo "standalone exited early"; wait $pid; exit 1; }
        if command -v xwininfo >/dev/null && xwininfo -root -tree | grep -q "BRAXEL"; then break; fi
    done
    sleep 3
    kill -0 $pid 2>/dev/null || { echo "standalone died"; exit 1; }
    if command -v xwininfo >/dev/null && ! xwininfo -root -tree | grep -q "BRAXEL"; then
        echo "no BRAXEL window"; kill $pid; exit 1
    fi
    kill -TERM $pid; wait $pid 2>/dev/null; exit 0' "$app"
