#!/usr/bin/env bash
# Times this checkout's engine against another commit's in one run, so that
# both see the same machine at the same time. Both benchmarks are built in
# Release (the other commit in a temporary worktree under build-compare/),
# then run in turns; per scenario and rate it prints the best mean block time
# of each (the run least disturbed by the rest of the machine), their ratio,
# and whether the output checksums agree. A benchmark older than the one that
# takes the clock's own read time off each block (its header says how much)
# charges every block of its side that much more.
#
#   scripts/bench-compare.sh [commit, default HEAD~1] [rounds, default 5] [seconds per run, default 2] [scenario filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_ref=${1:-HEAD~1}
rounds=${2:-5}
seconds=${3:-2}
filter=${4:-}
BRAXEL_JUCE_DIR=$(bash "$root/scripts/setup.sh" | tail -n 1)
export BRAXEL_JUCE_DIR
cd "$root"

base_commit=$(git rev-parse --verify "$base_ref^{commit}")
work="$root/build-compare"
tree="$work/tree"
mkdir -p "$work"
git worktree remove --force "$tree" >/dev/null 2>&1 || rm -rf "$tree"
git worktree prune
git worktree add --detach "$tree" "$base_commit" >/dev/null
trap 'git -C "$root" worktree remove --force "$tree" >/dev/null 2>&1 || true' EXIT

cmake -S "$tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRAXEL_SANITIZE=OFF -DBRAXEL_TESTS=ON \
      -DBRAXEL_JUCE_DIR="$BRAXEL_JUCE_DIR" >/dev/null
cmake --build "$work/build" --target braxel_bench --parallel "$(nproc)" >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench --parallel "$(nproc)" >/dev/null

base_bench="$work/build/tests/braxel_bench"
this_bench="$root/build-bench/tests/braxel_bench"
runs="$work/runs.txt"
: > "$runs"
# Every result line holds "<scenario> <rate>k <RTF> ... <checksum>".
for ((round = 1; round <= rounds; ++round)); do
    for side in base this; do
        bench=$base_bench
        [[ $side == this ]] && bench=$this_bench
        "$bench" "$seconds" "$filter" 2>&1 | awk -v side="$side" '
            {
                for (i = 2; i < NF; ++i)
                    if ($i ~ /^[0-9.]+k$/ && $(i + 1) ~ /^[0-9.]+$/) {
                        name = $1; for (j = 2; j < i; ++j) name = name " " $j
                        print side "|" name "|" $i "|" $(i + 1) "|" $NF
                        break
                    }
            }' >> "$runs"
    done
done

echo "$(git -C "$tree" log -1 --format='%h %s' | cut -c1-70)  against  $(git log -1 --format='%h %s' | cut -c1-70)"
awk -F'|' -v block=512 '
    {
        key = $2 "|" $3
        if (!(key in seen)) { seen[key] = 1; order[++n] = key }
        if (!((key, $1) in best) || $4 < best[key, $1]) best[key, $1] = $4
        sum[key, $1] = $5
    }
    END {
        printf "%-22s %7s %12s %12s %7s  %s\n", "scenario", "rate", "before us", "after us", "ratio", "checksums"
        for (i = 1; i <= n; ++i) {
            split(order[i], part, "|")
            rate = part[2]; sub(/k$/, "", rate)
            us = 1e6 * block / (rate * 1000)
            b = best[order[i], "base"] * us; t = best[order[i], "this"] * us
            same = sum[order[i], "base"] == sum[order[i], "this"] ? "same" : "DIFFER"
            printf "%-22s %7s %12.1f %12.1f %7.3f  %s\n", part[1], part[2], b, t, (b > 0 ? t / b : 0), same
        }
    }' "$runs"
