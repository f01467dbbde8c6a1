#!/usr/bin/env bash
# Every row of the speed table against its peer, then the table itself: the copy tool's runs
# (engine.sh, on tmpfs and on a disk) and the browser's (its own scripts, run as they are). Each
# row gives the median of the per-pair ratios ours/peer, their range and the load average at the
# start and end of the row (on 2 shared cores the load says how far to trust a row).
#
# Usage: bench/all.sh [ROUNDS] [DISK_WORKDIR]
#   ROUNDS: pairs per row (default 5). DISK_WORKDIR: the copy tool's rows on a disk (default
#   bench/out/engine-disk, kept for later runs); the browser's file operations run there too.
#   ONLY=engine or ONLY=browser runs one of the two tables; FERROW_BIN is handed to engine.sh.
# Every script's full output stays in bench/out/all/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-5}
disk=${2:-$bench_root/bench/out/engine-disk}
only=${ONLY:-}
out=$bench_root/bench/out/all
mkdir -p "$out" "$disk"

# The browser's scripts and the work folder each gets ("shm": its own default, "disk": the disk
# folder). The one place to change when the scripts are renamed or regrouped.
browser_scripts=(
    "scanlet_list.sh shm"
    "scanlet_sizes.sh shm"
    "scanlet_archive.sh shm"
    "scanlet_fileops.sh disk"
    "scanlet_thumbs.sh shm"
    "scanlet_tree.sh shm"
)

run_engine() { # place workdir
    local results=$out/engine-$1.tsv
    : >"$results"
    echo "== copy tool on $1 (log: $out/engine-$1.log)"
    RESULTS=$results "$bench_root/bench/engine.sh" "$rounds" ${2:+"$2"} >"$out/engine-$1.log" 2>&1 \
        || echo "   engine.sh on $1 failed: see the log" >&2
}

run_browser() {
    local entry script where
    for entry in "${browser_scripts[@]}"; do
        read -r script where <<<"$entry"
        echo "== $script (log: $out/$script.log)"
        local args=("$rounds")
        [ "$where" = disk ] && args+=("$disk/$script")
        "$bench_root/bench/$script" "${args[@]}" >"$out/$script.log" 2>&1 \
            || echo "   $script failed: see the log" >&2
    done
}

# The copy tool's table: one line per row, tmpfs beside disk.
print_engine() {
    local shm=$out/engine-shm.tsv dsk=$out/engine-disk.tsv
    echo
    echo "Copy tool: ours/peer wall time, median (min-max), cpu: the same for user+system time [load start..end]"
    printf '  %-52s %-52s %s\n' "work" "tmpfs" "disk"
    cut -f1 "$shm" "$dsk" 2>/dev/null | awk '!seen[$0]++' | while IFS= read -r name; do
        printf '  %-52s %-52s %s\n' "$name" "$(engine_cell "$shm" "$name")" "$(engine_cell "$dsk" "$name")"
    done
}

engine_cell() { # file name
    [ -f "$1" ] || return 0
    awk -F'\t' -v name="$2" '$1 == name {
        if (name ~ /^peak memory/) printf "%d KB (peer %d KB)", $2, $3
        else printf "%s (%s) cpu %s [%s]", $2, $3, $5, $4 }' "$1"
}

# The browser's table: each "== section" of a script with the ratios of its "ours Xs ... Ys"
# lines, and its other result lines (gaps, memory, sets found) as they were printed.
print_browser() {
    local entry script
    echo
    echo "Browser: ours/peer, median (min-max), from each script's own rounds"
    for entry in "${browser_scripts[@]}"; do
        read -r script _ <<<"$entry"
        [ -f "$out/$script.log" ] || continue
        echo "  $script [load $(grep -o 'load average during the run: [0-9.]*' "$out/$script.log" | awk '{print $NF}' | tail -1)]"
        awk '
            function flush(  i, j, t) {
                if (n == 0) return
                for (i = 2; i <= n; i++)
                    for (j = i; j > 1 && r[j - 1] > r[j]; j--) { t = r[j]; r[j] = r[j - 1]; r[j - 1] = t }
                m = (n % 2) ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2
                printf "    %-60s %.2f (%.2f-%.2f)\n", section, m, r[1], r[n]
                delete r; n = 0
            }
            /^== / { flush(); section = substr($0, 4); next }
            /^\(load/ { next }
            /ours[^0-9]*[0-9.]+s .* [0-9.]+s$/ {
                match($0, /ours[^0-9]*[0-9.]+s/); a = substr($0, RSTART, RLENGTH); gsub(/[^0-9.]/, "", a)
                match($0, /[0-9.]+s$/); b = substr($0, RSTART, RLENGTH - 1)
                if (b + 0 > 0) r[++n] = a / b # numbers: ".78" is below "0" as a string
                next
            }
            /median|gap|heap|selected|bytes/ { flush(); printf "    %s\n", $0 }
            END { flush() }' "$out/$script.log"
    done
}

uptime_line() { echo "load at $(date -u +%H:%M): $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

uptime_line
if [ "$only" != browser ]; then
    run_engine shm ""
    run_engine disk "$disk"
fi
[ "$only" = engine ] || run_browser
uptime_line
[ "$only" = browser ] || print_engine
[ "$only" = engine ] || print_browser
