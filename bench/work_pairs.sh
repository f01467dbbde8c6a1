# Pairs that tell the browser's work from its program's start (sourced after lib.sh by the
# browser's scripts). A browser lists an archive or copies a file in a window that is already
# up, while a command-line peer starts for each run; so each pair gives two ratios: the work
# (from the user's request to the result shown, as the driver reports it in work_ms= or total=)
# against the peer's whole run, and our whole process (Qt, the window, the work, the end)
# against the same. The split of each of our runs is printed: start, work, end.

# exec_timed COMMAND...: runs COMMAND with BENCH_EXEC_NS set, prints "WALL_SECONDS OUTPUT_LINE"
# (the last line of its standard output); a failing command fails.
exec_timed() {
    local start end line
    start=$(date +%s%N)
    if ! line=$(BENCH_EXEC_NS=$start "$@" 2>/dev/null | tail -1); then
        echo "failed: $*" >&2
        return 1
    fi
    end=$(date +%s%N)
    echo "$(echo "scale=4; ($end - $start) / 1000000000" | bc) $line"
}

# work_seconds LINE: the driver's work in seconds, from work_ms=N or total=S.
work_seconds() {
    local line=$1 v
    v=$(grep -o 'work_ms=[0-9-]*' <<<"$line" | cut -d= -f2)
    if [ -n "$v" ]; then echo "scale=4; $v / 1000" | bc; return; fi
    grep -o 'total=[0-9.]*' <<<"$line" | cut -d= -f2
}

# start_seconds LINE: the driver's start (exec to the window shown) in seconds, or "?".
start_seconds() {
    local v
    v=$(grep -o 'start_ms=[0-9-]*' <<<"$1" | cut -d= -f2)
    if [ -z "$v" ] || [ "$v" -lt 0 ]; then echo "?"; return; fi
    echo "scale=4; $v / 1000" | bc
}

# work_pairs LABEL OURS... -- THEIRS...: $rounds pairs in alternating order (prepare, when
# defined, runs before each command). Prints each pair with our split and the medians of both
# ratios (work / theirs, whole process / theirs).
work_pairs() {
    local label=$1; shift
    local ours=() theirs=()
    while [ "$1" != -- ]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    local work_ratios=() whole_ratios=() round a tb wall line work start end
    run_ours() { if declare -F prepare >/dev/null; then prepare; fi; a=$(exec_timed "${ours[@]}"); }
    run_theirs() { if declare -F prepare >/dev/null; then prepare; fi; tb=$(timed "${theirs[@]}"); }
    for round in $(seq "$rounds"); do
        if ours_first "$round"; then run_ours; run_theirs; else run_theirs; run_ours; fi
        wall=${a%% *}
        line=${a#* }
        work=$(work_seconds "$line")
        start=$(start_seconds "$line")
        end="?"
        [ "$start" != "?" ] && end=$(echo "scale=4; $wall - $start - $work" | bc)
        work_ratios+=("$(echo "scale=4; $work / $tb" | bc)")
        whole_ratios+=("$(echo "scale=4; $wall / $tb" | bc)")
        echo "  ours ${wall}s (start ${start}s, work ${work}s, end ${end}s)  theirs ${tb}s"
    done
    printf "  $label: work/theirs median %s, whole process/theirs median %s (load %s)\n" \
        "$(printf '%s\n' "${work_ratios[@]}" | ratio_summary)" \
        "$(printf '%s\n' "${whole_ratios[@]}" | ratio_summary)" "$(load_average)"
}
