#!/usr/bin/env bash
# Loads the VST3 bundle into Ardour (headless, its Dummy backend) and checks
# what the host gets out of it, at two tempi: silence with the transport
# stopped before it has ever rolled, sound while it rolls in real time and
# none once it has stopped and the last hit has rung out, and every hit of an
# offline export on its exact sample.
#
#   host_test.sh <module .so inside BRAXEL.vst3> <braxel_host_check> <forge_session.lua> [<preload shim>]
#
# A bundle built with AddressSanitizer needs the sanitizer's runtime in the
# host; the shim makes that runtime set itself up before any library of the
# host runs its constructors (see asan_first.c).
set -u
module="$1" check="$2" session_script="$3" shim="${4:-}"
rate=48000
block=1024
# 2.5 s of the session: 11 hits at 120 BPM, 9 at 97 BPM.
export_end=120000
preset_id="6b1f0c52-6f0e-4d7e-9a51-b3a7e0c0f001"
float_wav_format="20b4ab09-6452-4cb3-bd66-b921cdbd2942"

fail() { echo "FAIL: $*"; exit 1; }

command -v ardour7-lua >/dev/null || fail "ardour7-lua is missing: scripts/setup.sh installs the ardour package"
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || fail "$scanner is missing"
[ -f "$module" ] || fail "no plug-in module at $module"
# The module sits in BRAXEL.vst3/Contents/<architecture>/.
bundle=$(cd "$(dirname "$module")/../.." && pwd)
[ "$(basename "$bundle")" = "BRAXEL.vst3" ] || fail "$module is not inside a BRAXEL.vst3 bundle"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7/export"
ln -s "$bundle" "$HOME/.vst3/BRAXEL.vst3"

# Release builds of Ardour hide the Dummy backend unless told otherwise.
cat > "$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
EOF

# Exports as 32-bit float WAV, so that the check sees the plug-in's own samples.
cat > "$XDG_CONFIG_HOME/ardour7/export/braxel-float.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset_id" name="BRAXEL float WAV">
  <ExportFormat id="$float_wav_format"/>
  <ExportFilename>
    <Folder relative="0" path="$work"/>
    <Field name="label" enabled="1"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="0"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF

if ldd "$module" | grep -q libasan; then
    [ -n "$shim" ] && [ -f "$shim" ] || fail "the bundle needs the sanitizer runtime but no preload shim was given"
    export LD_PRELOAD="$(gcc -print-file-name=libasan.so) $shim"
    # The host leaks on purpose at exit; its own code is not under test.
    export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
fi

# ardour7-lua only finds plug-ins that are already in the scanner's cache.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "$scanner" -q -f "$HOME/.vst3/BRAXEL.vst3" > "$work/scan.log" 2>&1 \
    || { cat "$work/scan.log"; fail "the VST3 scanner failed"; }

status=0
for bpm in 120 97; do
    out="$work/export-$bpm"
    mkdir -p "$out"
    {
        echo "run = { rate = $rate, block = $block, bpm = $bpm,"
        echo "        sessionDir = \"$work/session-$bpm\", exportName = \"forge-$bpm\", exportDir = \"$out\","
        echo "        exportStart = 0, exportEnd = $export_end, presetId = \"$preset_id\","
        echo "        stoppedSeconds = 1.0, rollSeconds = 1.0, decaySeconds = 1.0 }"
        cat "$session_script"
    } > "$work/session-$bpm.lua"

    log="$work/host-$bpm.log"
    timeout 300 ardour7-lua "$work/session-$bpm.lua" > "$log" 2>&1
    rc=$?
    grep '^HOST-' "$log"

    line() { sed -n "s/^$1 //p" "$log" | head -n 1; }
    checked=1
    [ "$(line HOST-STOPPED-BEFORE)" = "-inf" ] || { echo "FAIL $bpm BPM: sound before the transport first rolled"; checked=0; }
    wav=$(find "$out" -name '*.wav' | head -n 1)
    if [ -n "$wav" ]; then
        "$check" "$wav" "$bpm" "$rate" "$block" "$export_end" || checked=0
    else
        echo "FAIL $bpm BPM: no exported file"; checked=0
    fi
    rolling=$(line HOST-ROLLING)
    [ -n "$rolling" ] && [ "$rolling" != "-inf" ] || { echo "FAIL $bpm BPM: silent while the transport rolled"; checked=0; }
    [ "$(line HOST-STOPPED-AFTER)" = "-inf" ] || { echo "FAIL $bpm BPM: sound after the transport stopped and the last hit rang out"; checked=0; }

    if [ "$checked" -ne 1 ]; then
        echo "---- host log ($bpm BPM, exit $rc)"; cat "$log"; status=1; continue
    fi
    # Ardour 7.3's export corrupts its heap in about one session in five, with
    # or without BRAXEL in it (Ardour's own synth does the same); glibc notices
    # at the next allocations, as the export is torn down or the session
    # closed, and aborts (134) or faults in malloc (139). That end is the
    # host's and is let pass, but only when the export was the last step and
    # its whole file and everything before it have been checked.
    if { [ "$rc" -eq 134 ] || [ "$rc" -eq 139 ]; } && grep -q '^HOST-STOPPED-AFTER' "$log"; then
        echo "NOTE $bpm BPM: the host crashed tearing down its export or closing the session (exit $rc), after its output was checked:"
        grep -i 'malloc\|free()\|corrupt\|munmap' "$log" | head -n 3
        rc=0
    fi
    if [ "$rc" -ne 0 ]; then
        echo "---- host log ($bpm BPM, exit $rc)"; cat "$log"
        echo "FAIL $bpm BPM: the host exited with $rc"; status=1; continue
    fi
    echo "OK $bpm BPM"
done
exit $status
