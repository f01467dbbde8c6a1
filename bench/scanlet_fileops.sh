#!/usr/bin/env bash
# The browser's file operations against the usual tools, offscreen (A B, then B A, ..., median of the
# per-pair ratios ours/theirs). Two ratios each: the operation's work (from the job's start to
# its end reaching the pane, as a drop in a running browser waits for it) against the peer's
# whole run, and our whole process (Qt's start and a window first) against the same; each of
# our runs is split into start, work and end:
#  - copy of a tree of 100,000 small files into an empty folder, against cp -a;
#  - move of that tree to another file system (tmpfs at /dev/shm), against mv;
#  - delete of that tree, against rm -rf, on disk and on tmpfs;
#  - copy of one 2 GiB file, against cp.
# For each run of ours it also reports the counting pass's share of the time and the UI
# thread's longest gap (a 5 ms timer) with the progress dialog open.
# Usage: bench/scanlet_fileops.sh [ROUNDS] [WORKDIR]   (WORKDIR: a disk folder, not tmpfs)
# ROWS="copy move delete delete-tmpfs big" picks rows (all by default); DRIVER=path runs another
# build of bench_scanlet_fileops (an older one, for before and after).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/work_pairs.sh"
rounds=${1:-3}
work=${2:-$bench_root/bench/out/scanlet_fileops}
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
rows=${ROWS:-copy move delete delete-tmpfs big}
wanted() { [[ " $rows " == *" $1 "* ]]; }
if [ -n "${DRIVER:-}" ]; then
    driver=$DRIVER
else
    build_bench_targets bench_scanlet_fileops
    driver="$bench_build/bench/bench_scanlet_fileops"
fi
export QT_QPA_PLATFORM=offscreen
shm=$(mktemp -d /dev/shm/scanlet_fileops.XXXXXX)
trap 'rm -rf "$shm" "$work/dst" "$work/victim"' EXIT
mkdir -p "$work"

if [ ! -d "$work/tree" ] || [ "$(find "$work/tree" -type f | wc -l)" -lt 100000 ]; then
    echo "making the tree of 100,000 files ..."
    rm -rf "$work/tree"
    python3 "$bench_root/bench/make_tree.py" small "$work/tree" --files 100000 >/dev/null
fi
if [ ! -f "$work/big.bin" ] || [ "$(stat -c %s "$work/big.bin")" -ne $((2048 * 1048576)) ]; then
    echo "making a 2 GiB file ..."
    head -c $((2048 * 1048576)) /dev/urandom > "$work/big.bin"
fi

# ours VERB ARGS...: one run of the driver; prints "WALL WORK" in seconds and appends its report
# with the split of the run (start, work, end).
ours() {
    local result wall line busy start
    result=$(exec_timed "$driver" "$@")
    wall=${result%% *}
    line=${result#* }
    busy=$(work_seconds "$line")
    start=$(start_seconds "$line")
    echo "$line wall=$wall start=$start" >> "$work/reports"
    echo "$wall $busy"
}
# add_ratios PEER: the pair's two ratios from ta ("WALL WORK") and tb, added to the arrays.
add_ratios() {
    local wall=${ta%% *} busy=${ta#* }
    work_ratios+=("$(echo "scale=4; $busy / $tb" | bc)")
    ratios+=("$(echo "scale=4; $wall / $tb" | bc)")
    echo "  ours ${wall}s (work ${busy}s)  $1 ${tb}s"
}
report() { # name
    printf '%s: work/theirs median %s, whole process/theirs median %s (load %s)\n' "$1" \
        "$(printf '%s\n' "${work_ratios[@]}" | ratio_summary)" "$(printf '%s\n' "${ratios[@]}" | ratio_summary)" \
        "$(load_average)"
    awk '{for (i = 1; i <= NF; i++) {split($i, kv, "="); v[kv[1]] = kv[2]}
          share = v["total"] > 0 ? v["counting"] / v["total"] * 100 : 0
          end = v["start"] == "?" ? "?" : sprintf("%.3f", v["wall"] - v["start"] - v["total"])
          printf "    ours: start %ss, work %ss, end %ss; counting pass %.1f%%, longest UI gap %s ms, dialog shown %s\n",
                 v["start"], v["total"], end, share, v["maxgap_ms"], v["dialog"]}' "$work/reports"
    : > "$work/reports"
    ratios=()
    work_ratios=()
}
fresh() { rm -rf "$work/dst" && mkdir -p "$work/dst"; sync; }
# alternate ROUND: runs run_ours and run_theirs, ours first in odd rounds, theirs first in even
# ones, so neither side always meets the caches the other left.
alternate() {
    if ours_first "$1"; then run_ours; run_theirs; else run_theirs; run_ours; fi
}
: > "$work/reports"
ratios=()
work_ratios=()

if wanted copy; then
    echo "== copy of 100,000 small files, against cp -a"
    for i in $(seq "$rounds"); do
        run_ours() { fresh; ta=$(ours copy "$work/tree" "$work/dst"); }
        run_theirs() { fresh; tb=$(timed cp -a "$work/tree" "$work/dst/"); }
        alternate "$i"
        add_ratios "cp -a"
    done
    report copy
fi

if wanted move; then
    echo "== move of 100,000 small files to tmpfs, against mv"
    for i in $(seq "$rounds"); do
        run_ours() {
            rm -rf "$work/victim" "$shm/victim"; cp -a "$work/tree" "$work/victim"; sync
            ta=$(ours move "$work/victim" "$shm")
            rm -rf "$shm/victim"
        }
        run_theirs() {
            rm -rf "$work/victim" "$shm/victim"; cp -a "$work/tree" "$work/victim"; sync
            tb=$(timed mv "$work/victim" "$shm/")
            rm -rf "$shm/victim"
        }
        alternate "$i"
        add_ratios mv
    done
    report move
fi

if wanted delete; then
    echo "== delete of 100,000 small files, against rm -rf"
    for i in $(seq "$rounds"); do
        run_ours() { rm -rf "$work/victim"; cp -a "$work/tree" "$work/victim"; sync; ta=$(ours delete "$work/victim"); }
        run_theirs() { rm -rf "$work/victim"; cp -a "$work/tree" "$work/victim"; sync; tb=$(timed rm -rf "$work/victim"); }
        alternate "$i"
        add_ratios "rm -rf"
    done
    report delete
fi

if wanted delete-tmpfs; then
    echo "== delete of 100,000 small files on tmpfs, against rm -rf"
    for i in $(seq "$rounds"); do
        run_ours() { rm -rf "$shm/victim"; cp -a "$work/tree" "$shm/victim"; ta=$(ours delete "$shm/victim"); }
        run_theirs() { rm -rf "$shm/victim"; cp -a "$work/tree" "$shm/victim"; tb=$(timed rm -rf "$shm/victim"); }
        alternate "$i"
        add_ratios "rm -rf"
    done
    report "delete on tmpfs"
fi

if wanted big; then
    echo "== copy of one 2 GiB file, against cp"
    for i in $(seq "$rounds"); do
        run_ours() { fresh; ta=$(ours copy "$work/big.bin" "$work/dst"); }
        run_theirs() { fresh; tb=$(timed cp "$work/big.bin" "$work/dst/"); }
        alternate "$i"
        add_ratios cp
    done
    report "2 GiB copy"
fi
