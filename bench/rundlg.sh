#!/usr/bin/env bash
# The run window's cost: a full Update of the small tree into an empty target through the run
# window (bench_rundlg) against the same run from the terminal (ferrow -console), and how long the
# window's user-interface thread was blocked at most (the longest gap between ticks of a 10 ms
# timer on it). Two comparisons:
#   default      each front end as it runs by default: the window does the counting pass for its
#                progress bar, the console run with stderr not a terminal skips it;
#   NoCalcTotal  like for like: both with the setting NoCalcTotal on, so neither counts.
# The two commands of a pair run back to back (A B A B ...), each round right after a warm-up
# that reads the source tree and with the target removed (untimed); a first round is thrown away.
# Medians over the rounds are printed; the machine is shared, so use 3 rounds or more.
# MODES picks the comparisons (default "default nocalc").
#
# Usage: bench/rundlg.sh [ROUNDS] [WORKDIR]      FILES (default 100000) sets the tree size.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-5}
files=${FILES:-100000}
# Two copies of the small tree (about 6 KB a file in memory) plus 1 GB to spare.
need_kb=$((2 * files * 6 + 1048576))
work=$(choose_work_dir ferrow-rundlg-bench "$need_kb" "${2:-}")
case $work in /dev/shm/*) trap 'rm -rf "$work"' EXIT ;; esac

install_missing bc:bc
build_bench_targets ferrow bench_rundlg
ferrow="$bench_build/bin/ferrow"
driver="$bench_build/bench/bench_rundlg"
mkdir -p "$work"
work=$(cd "$work" && pwd)

src="$work/src-$files"
if [ ! -f "$src.done" ]; then
    rm -rf "$src" && python3 "$bench_root/bench/make_tree.py" small "$src" --files "$files" && touch "$src.done"
fi
dst="$work/dst"

# Console settings stores: one sheet "update" (Options 12: Subdirectories, Hidden), with the
# counting pass left to its default and with NoCalcTotal on.
store() { # folder nocalc
    mkdir -p "$1/k.velt"
    printf '[Settings]\nSheetCount=1\nSaveLog=0\nNoCalcTotal=%s\n\n' "$2" > "$1/k.velt/Ferrow.conf"
    printf '[Sheet1]\nLabel=update\nOpMode=0\nOptions=12\nSrcPath=%s\nDstPath=%s\n\n' "$src" "$dst" \
        >> "$1/k.velt/Ferrow.conf"
}
store "$work/config-default" 0
store "$work/config-nocalc" 1

warm_up() { tar -cf - -C "$src" . | cat >/dev/null; }

# The window needs a display platform; offscreen needs no X server and still lays out and
# paints every widget into its backing store, so the window's own work is measured while no
# display server competes for the two cores.
window_run() { # [OPTION...]: prints "seconds max_gap_ms ticks log_lines first_gap_ms max_gap_cpu_ms ui_cpu_s"
    local start end line
    start=$(date +%s%N)
    line=$(QT_QPA_PLATFORM=offscreen "$driver" "$src" "$dst" "$@" 2>/dev/null)
    end=$(date +%s%N)
    [ -n "$line" ] || { echo "window run failed" >&2; return 1; }
    # key=value pairs; the wall time outside the process is what the console run is timed by.
    echo "$(echo "scale=4; ($end - $start) / 1000000000" | bc) $(echo "$line" |
        sed -E 's/.*max_gap_ms=([^ ]+) ticks=([^ ]+) log_lines=([^ ]+) first_gap_ms=([^ ]+) max_gap_cpu_ms=([^ ]+) ui_cpu_s=([^ ]+).*/\1 \2 \3 \4 \5 \6/')"
}
console_run() { # config
    timed env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$1" "$ferrow" -console update
}

same_trees() {
    diff -r "$src" "$dst" >/dev/null || { echo "trees differ: $src $dst" >&2; exit 1; }
}

# compare NAME CONFIG [OPTION...]: OPTIONs go to bench_rundlg.
compare() {
    local name=$1 config=$2 round ratios=() gaps=() tw tc gap ticks lines first cpu ui out
    shift 2
    for round in $(seq 0 "$rounds"); do
        warm_up
        rm -rf "$dst"; sync
        out=$(window_run "$@")
        read -r tw gap ticks lines first cpu ui <<< "$out"
        same_trees
        rm -rf "$dst"; sync
        tc=$(console_run "$config")
        same_trees
        if [ "$round" -eq 0 ]; then
            echo "  $name warm-up: window ${tw}s console ${tc}s"
            continue
        fi
        ratios+=("$(echo "scale=4; $tw / $tc" | bc)")
        gaps+=("$gap")
        echo "  $name round $round: window ${tw}s console ${tc}s longest UI gap ${gap} ms" \
             "(UI thread ran ${cpu} ms of it)" \
             "($ticks ticks, $lines log lines; start-up gap ${first} ms; UI thread CPU ${ui} s)"
    done
    printf '%s: median ratio window/console %s, median longest UI gap %s ms, worst %s ms\n' "$name" \
        "$(printf '%s\n' "${ratios[@]}" | median)" "$(printf '%s\n' "${gaps[@]}" | median)" \
        "$(printf '%s\n' "${gaps[@]}" | sort -g | tail -1)"
}

echo "tree in $work: $files small files; $rounds rounds after one warm-up round"
for mode in ${MODES:-default nocalc}; do
    case $mode in
        default) compare "default" "$work/config-default" ;;
        nocalc) compare "NoCalcTotal" "$work/config-nocalc" --no-calc-total ;;
        *) echo "unknown mode: $mode" >&2; exit 2 ;;
    esac
done
echo "targets: ratio at most 1.10, longest UI gap at most 50 ms"
rm -rf "$dst"
