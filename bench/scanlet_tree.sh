#!/usr/bin/env bash
# The browser's folder tree opening a folder with COUNT subfolders (default 10000): the time
# until they are items and laid out, and the longest stall of the user-interface thread (the
# longest gap between ticks of a 5 ms timer). Each round starts a fresh tree; medians are
# printed, and each round's line too. The first round is thrown away (cold caches).
#
# Usage: bench/scanlet_tree.sh [ROUNDS] [WORKDIR]      COUNT sets the number of subfolders.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-5}
count=${COUNT:-10000}
work=$(choose_work_dir scanlet-tree-bench 200000 "${2:-}")
case $work in /dev/shm/*) trap 'rm -rf "$work"' EXIT ;; esac

install_missing bc:bc
build_bench_targets bench_tree
driver="$bench_build/bench/bench_tree"
folder="$work/many-$count"
if [ ! -f "$folder.done" ]; then
    rm -rf "$folder" && mkdir -p "$folder"
    (cd "$folder" && seq -f 'sub%05g' 1 "$count" | xargs mkdir)
    touch "$folder.done"
fi

times=() gaps=()
for round in $(seq 0 "$rounds"); do
    line=$(QT_QPA_PLATFORM=offscreen "$driver" "$folder")
    echo "round $round: $line"
    [ "$round" -eq 0 ] && continue
    times+=("$(echo "$line" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')")
    gaps+=("$(echo "$line" | sed -n 's/.*max_gap_ms=\([0-9.]*\).*/\1/p')")
done
echo "subfolders: $count"
echo "expand to laid out, median seconds: $(printf '%s\n' "${times[@]}" | median)"
echo "longest UI-thread gap, median ms:   $(printf '%s\n' "${gaps[@]}" | median)"
