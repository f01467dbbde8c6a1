#!/usr/bin/env bash
# The copy tool's runs from the terminal against peer tools on the same trees: full Update into
# an empty target (cp -a, rsync -a), no-change Update (rsync -a), Update after 1% of the files
# changed (rsync -a), Sync with 1% extra target files (rsync -a --delete), Compare of identical
# trees (diff -rq), Find (find -printf), Delete of the tree (rm -rf), Update of big files
# (cp -a), and the peak memory of a no-change Update. The two commands of a pair run back to back,
# ours first in odd rounds and the peer first in even ones, each pair right after a warm-up that
# reads the trees involved; the median of the per-pair ratios ours/peer is printed with their
# range and the load average, for the wall time and for the CPU time (user plus system, which a
# loaded machine disturbs less).
#
# Usage: bench/engine.sh [ROUNDS] [WORKDIR]
# Tree sizes for a quick try: FILES (default 100000), BIG_COUNT (20), BIG_MIB (64), FLAT_FILES
# (300000, the one folder whose peak memory is measured).
# FERROW_BIN runs another build of the copy tool (an older one, for before and after);
# RESULTS appends one tab-separated line per row (name, median, min, max, load) to that file.
#
# Without WORKDIR the trees live in /dev/shm when it has room, and go when the script ends:
# on a disk, removing the copies between rounds (untimed, but real time) would take longer than
# the benchmark itself. A WORKDIR on a disk measures the disk too and keeps the source trees.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-5}
files=${FILES:-100000}
big_count=${BIG_COUNT:-20}
big_mib=${BIG_MIB:-64}
flat_files=${FLAT_FILES:-300000}
# KB at the busiest moment: six copies of the small tree (about 6 KB a file in memory), or two of
# it beside three of the big files; plus 1 GB to spare.
small_kb=$((files * 6))
big_kb=$((big_count * big_mib * 1024))
need_kb=$(( (6 * small_kb > 2 * small_kb + 3 * big_kb ? 6 * small_kb : 2 * small_kb + 3 * big_kb) + 1048576 ))
work=$(choose_work_dir ferrow-engine-bench "$need_kb" "${2:-}")
# A WORKDIR of your own keeps its trees for the next run.
if [ -z "${2:-}" ]; then
    case $work in /dev/shm/*) trap 'rm -rf "$work"' EXIT ;; esac
fi
make_tree="python3 $bench_root/bench/make_tree.py"

install_missing bc:bc rsync:rsync /usr/bin/time:time
if [ -z "${FERROW_BIN:-}" ]; then
    build_bench_targets ferrow
fi
ferrow=${FERROW_BIN:-$bench_build/bin/ferrow}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# --- Trees, made once per size (kept for later runs in a WORKDIR of your own).
src="$work/src-$files"
big="$work/big-${big_count}x$big_mib"
if [ ! -f "$src.done" ]; then
    rm -rf "$src" && $make_tree small "$src" --files "$files" && touch "$src.done"
fi
flat="$work/flat-$flat_files"
if [ ! -f "$flat.done" ]; then
    rm -rf "$flat" && $make_tree flat "$flat" --files "$flat_files" && touch "$flat.done"
fi
if [ ! -f "$big.done" ]; then
    rm -rf "$big" && $make_tree big "$big" --count "$big_count" --mib "$big_mib" && touch "$big.done"
fi
# Rounds rewrite files of the source: start each benchmark from a fresh copy of it.
tree="$work/tree"
rm -rf "$tree" && cp -a "$src" "$tree"

ours_dst="$work/ours"     # the copy tool's target
peer_dst="$work/peer"     # the peer tool's target
ours_del="$work/ours-del"
peer_del="$work/peer-del"
ours_big="$work/ours-big"
peer_big="$work/peer-big"
ours_flat="$work/ours-flat"
peer_flat="$work/peer-flat"

# --- A settings store of its own, one sheet per scenario (Options 12: Subdirectories, Hidden).
config="$work/config"
mkdir -p "$config/k.velt"
rm -f "$config/k.velt/ferrowlog.txt"
sheet() { # number label opmode src dst
    printf '[Sheet%s]\nLabel=%s\nOpMode=%s\nOptions=12\nSrcPath=%s\nDstPath=%s\n\n' "$@"
}
{
    printf '[Settings]\nSheetCount=7\nSaveLog=0\n\n'
    sheet 1 update 0 "$tree" "$ours_dst"
    sheet 2 sync 2 "$tree" "$ours_dst"
    sheet 3 compare 6 "$tree" "$ours_dst"
    sheet 4 find 7 "$tree" ""
    sheet 5 delete 4 "$ours_del" ""
    sheet 6 big 0 "$big" "$ours_big"
    sheet 7 flat 0 "$flat" "$ours_flat"
} > "$config/k.velt/Ferrow.conf"

run_ferrow() { # label
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$ferrow" -console "$1"
}
export -f run_ferrow
export ferrow config

# Reads every file below the given folders, so both commands of a pair start from a warm cache.
# (Through a pipe: tar writing to /dev/null itself would skip reading the files.)
warm_up() {
    local dir
    for dir in "$@"; do
        if [ -d "$dir" ]; then tar -cf - -C "$dir" . | cat >/dev/null; fi
    done
    return 0
}

declare -A results
# pair NAME ROUND_PREP PREP_A A PREP_B B WARM_DIRS: ROUND_PREP runs once per round with the round
# number, PREP_A and PREP_B before their command; none of the three is timed. Odd rounds run
# ours first, even rounds the peer first, so neither always gets the warmer cache.
pair() {
    local name=$1 round_prep=$2 prep_a=$3 a=$4 prep_b=$5 b=$6 warm=$7 ratios=() cpu_ratios=() ta tb round load wall_a cpu_a wall_b cpu_b
    load=$(load_average)
    for round in $(seq "$rounds"); do
        eval "$round_prep $round" >/dev/null
        warm_up $warm
        if [ $((round % 2)) -eq 1 ]; then
            eval "$prep_a"; sync
            ta=$(timed_cpu bash -c "$a")
            eval "$prep_b"; sync
            tb=$(timed_cpu bash -c "$b")
        else
            eval "$prep_b"; sync
            tb=$(timed_cpu bash -c "$b")
            eval "$prep_a"; sync
            ta=$(timed_cpu bash -c "$a")
        fi
        read -r wall_a cpu_a <<<"$ta"
        read -r wall_b cpu_b <<<"$tb"
        ratios+=("$(echo "scale=4; $wall_a / $wall_b" | bc)")
        cpu_ratios+=("$(echo "scale=4; $cpu_a / ($cpu_b + 0.005)" | bc)")
        echo "  $name: ours ${wall_a}s (cpu ${cpu_a}s) peer ${wall_b}s (cpu ${cpu_b}s)"
    done
    load="$load..$(load_average)"
    local wall cpu
    wall=$(printf '%s\n' "${ratios[@]}" | ratio_summary)
    cpu=$(printf '%s\n' "${cpu_ratios[@]}" | ratio_summary)
    results[$name]="$wall cpu $cpu load $load"
    printf '%s median ratio ours/peer: %s\n' "$name" "${results[$name]}"
    if [ -n "${RESULTS:-}" ]; then
        printf '%s\t%s\t%s\t%s\n' "$name" "$(tr ' ' '\t' <<<"$wall")" "$load" "$cpu" >>"$RESULTS"
    fi
}

same_trees() { # left right: the bench measures correct runs only
    diff -r "$1" "$2" >/dev/null || { echo "trees differ: $1 $2" >&2; exit 1; }
}

touch_files() { $make_tree touch "$tree" 1 --seed "$1"; }
extra_files() {
    $make_tree extra "$ours_dst" 1 --seed "$1"
    $make_tree extra "$peer_dst" 1 --seed "$1"
}

echo "trees in $work: $files small files, $big_count x $big_mib MiB; $rounds rounds"

pair "full Update vs cp -a" : "rm -rf '$ours_dst'" "run_ferrow update" \
     "rm -rf '$peer_dst'" "cp -a '$tree' '$peer_dst'" "$tree"
same_trees "$tree" "$ours_dst"
pair "full Update vs rsync -a" : "rm -rf '$ours_dst'" "run_ferrow update" \
     "rm -rf '$peer_dst'" "rsync -a '$tree/' '$peer_dst/'" "$tree"
same_trees "$tree" "$ours_dst"

pair "no-change Update vs rsync -a" : : "run_ferrow update" : "rsync -a '$tree/' '$peer_dst/'" \
     "$tree $ours_dst $peer_dst"
pair "1% changed Update vs rsync -a" touch_files : "run_ferrow update" : "rsync -a '$tree/' '$peer_dst/'" \
     "$tree $ours_dst $peer_dst"
same_trees "$tree" "$ours_dst"
pair "Sync 1% extra vs rsync -a --delete" extra_files : "run_ferrow sync" \
     : "rsync -a --delete '$tree/' '$peer_dst/'" "$tree $ours_dst $peer_dst"
same_trees "$tree" "$ours_dst"
same_trees "$tree" "$peer_dst"

pair "Compare vs diff -rq" : : "run_ferrow compare" : "diff -rq '$tree' '$peer_dst'" \
     "$tree $ours_dst $peer_dst"
# TZ=UTC: with the local zone, find reads /etc/localtime for every date it prints.
pair "Find vs find -printf" : : "run_ferrow find" : "TZ=UTC find '$tree' -printf '%p %s %TY-%Tm-%Td %TH:%TM\n'" \
     "$tree"

# Peak memory of a no-change Update over the whole tree, beside rsync's for scale.
rss() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'; }
rsync -a "$tree/" "$ours_dst/"
ours_rss=$(rss env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$ferrow" -console update)
peer_rss=$(rss rsync -a "$tree/" "$peer_dst/")
# The same for one folder that holds every entry.
rsync -a "$flat/" "$ours_flat/"
rsync -a "$flat/" "$peer_flat/"
ours_flat_rss=$(rss env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$ferrow" -console flat)
peer_flat_rss=$(rss rsync -a "$flat/" "$peer_flat/")
rm -rf "$ours_flat" "$peer_flat"
if [ -n "${RESULTS:-}" ]; then
    printf 'peak memory, no-change Update (KB, rsync -a)\t%s\t%s\t\t%s\n' "$ours_rss" "$peer_rss" "$(load_average)" >>"$RESULTS"
    printf 'peak memory, one folder of %s entries (KB, rsync -a)\t%s\t%s\t\t%s\n' "$flat_files" \
        "$ours_flat_rss" "$peer_flat_rss" "$(load_average)" >>"$RESULTS"
fi

pair "Delete vs rm -rf" : "rm -rf '$ours_del'; cp -a '$tree' '$ours_del'" "run_ferrow delete" \
     "rm -rf '$peer_del'; cp -a '$tree' '$peer_del'" "rm -rf '$peer_del'" "$ours_del $peer_del"
[ -z "$(find "$ours_del" -type f 2>/dev/null | head -1)" ] || { echo "Delete left files behind" >&2; exit 1; }
rm -rf "$tree" "$ours_dst" "$peer_dst" "$ours_del" "$peer_del"

pair "big Update vs cp -a" : "rm -rf '$ours_big'" "run_ferrow big" \
     "rm -rf '$peer_big'" "cp -a '$big' '$peer_big'" "$big"
same_trees "$big" "$ours_big"


echo
echo "median ratios ours/peer (below 1: ours is faster)"
for name in "full Update vs cp -a" "full Update vs rsync -a" "no-change Update vs rsync -a" \
            "1% changed Update vs rsync -a" "Sync 1% extra vs rsync -a --delete" "Compare vs diff -rq" \
            "Find vs find -printf" "Delete vs rm -rf" "big Update vs cp -a"; do
    printf '  %-38s %s\n' "$name" "${results[$name]}"
done
printf '  %-38s %s KB (rsync -a: %s KB)\n' "peak memory, no-change Update" "$ours_rss" "$peer_rss"
printf '  %-38s %s KB (rsync -a: %s KB)\n' "peak memory, one folder of $flat_files" "$ours_flat_rss" "$peer_flat_rss"
rm -rf "$tree" "$ours_dst" "$peer_dst" "$ours_del" "$peer_del" "$ours_big" "$peer_big"
