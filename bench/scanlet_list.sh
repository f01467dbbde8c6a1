#!/usr/bin/env bash
# The browser's file list on big folders, offscreen:
#  - 10,000, 100,000 and 1,000,000 entries listed and shown sorted by name, against `ls -l`
#    (pairs in alternating order, median of the per-pair ratios ours/ls; both include their
#    process start); the peak resident bytes per entry of the 1,000,000 listing;
#  - the longest gap of a 5 ms timer on the UI thread while 100,000 and 1,000,000 entries are
#    listed, and the heap bytes per entry over the empty view;
#  - the longest gap while a script writes 1,000 files a second into the shown folder and the
#    list polls for changes each second, as the frame's timer does.
# Usage: bench/scanlet_list.sh [ROUNDS] [WORKDIR]   (WORKDIR default: /dev/shm when it fits)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-7}
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
# A million empty files need about 1 GB of tmpfs.
work=$(choose_work_dir scanlet_list 1200000 "${2:-}")
[ "$work" = /dev/shm/scanlet_list ] && trap 'rm -rf "$work"' EXIT
build_bench_targets bench_scanlet_list
driver="$bench_build/bench/bench_scanlet_list"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work"

make_flat() { # folder count
    local dir=$1 count=$2
    if [ ! -d "$dir" ] || [ "$(ls -f "$dir" | wc -l)" -lt $((count + 2)) ]; then
        echo "making $dir ..."
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && seq -f 'entry%07g.dat' 0 $((count - 1)) | xargs touch)
    fi
}
make_flat "$work/flat100k" 100000
make_flat "$work/flat1m" 1000000

make_flat "$work/flat10k" 10000
mkdir -p "$work/empty"
warm_up=1
for dir in flat10k flat100k flat1m; do
    echo "== $dir: list and show sorted by name, against ls -l"
    pairs "$dir" "$driver" time "$work/$dir" -- ls -l "$work/$dir"
done

# peak_kb COMMAND...: the largest resident size of the command in KB.
peak_kb() {
    /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1
}
echo "== peak memory of a 1,000,000-entry listing over an empty one"
for _ in 1 2 3; do
    empty=$(peak_kb "$driver" time "$work/empty")
    full=$(peak_kb "$driver" time "$work/flat1m")
    echo "  peak $(( (full - empty) * 1024 / 1000000 )) bytes per entry (${full} KB, empty view ${empty} KB)"
done

echo "== UI thread while listing (and heap per entry)"
for dir in flat100k flat1m; do
    for _ in 1 2 3; do
        echo "  $dir: $("$driver" probe "$work/$dir" 2>/dev/null)"
    done
done

echo "== UI thread while 1,000 files a second are written into the shown folder (10 s)"
busy="$work/busy"
rm -rf "$busy" && mkdir -p "$busy"
(cd "$busy" && seq -f 'old%06g' 0 9999 | xargs touch)
# Keeps up 1,000 new files a second by the clock, however long each batch takes.
python3 - "$busy" <<'PY' &
import os, sys, time
folder, start, made = sys.argv[1], time.monotonic(), 0
while True:
    due = int((time.monotonic() - start) * 1000)
    while made < due:
        open(os.path.join(folder, f"new{made:06d}"), "w").close()
        made += 1
    time.sleep(0.01)
PY
writer_pid=$!
echo "  $("$driver" watch "$busy" 10 2>/dev/null)"
kill "$writer_pid"
wait "$writer_pid" 2>/dev/null || true
echo "  files written: $(( $(ls -f "$busy" | wc -l) - 10002 ))"
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "(load average during the run: $load on $(nproc) cores; wall gaps include waiting for a core)"
