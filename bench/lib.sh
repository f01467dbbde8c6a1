# Shared helpers of the benchmark scripts: build the drivers, time commands, medians of ratios.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=${BENCH_BUILD:-$bench_root/build-bench}

build_bench() {
    if [ ! -f "$bench_build/build.ninja" ]; then
        cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROW_BENCH=ON >/dev/null
    fi
    cmake --build "$bench_build" --parallel "$(nproc)" >/dev/null
}

# seconds COMMAND...: wall time of one run, output discarded.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "scale=4; ($end - $start) / 1000000000" | bc
}

median() {
    sort -g | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}'
}

# build_bench_targets TARGET...: only the named targets of the bench build.
build_bench_targets() {
    if [ ! -f "$bench_build/build.ninja" ]; then
        cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROW_BENCH=ON >/dev/null
    fi
    local log
    if ! log=$(cmake --build "$bench_build" --parallel "$(nproc)" --target "$@" 2>&1); then
        echo "$log" | tail -20 >&2
        echo "the bench build failed" >&2
        return 1
    fi
}

# timed COMMAND...: like seconds, but a failing command fails instead of giving a time.
timed() {
    local start end
    start=$(date +%s%N)
    if ! "$@" >/dev/null 2>&1; then
        echo "failed: $*" >&2
        return 1
    fi
    end=$(date +%s%N)
    echo "scale=4; ($end - $start) / 1000000000" | bc
}

# install_missing COMMAND:PACKAGE...: installs the Debian packages whose command is missing.
install_missing() {
    local wanted=() item
    for item in "$@"; do
        command -v "${item%%:*}" >/dev/null || wanted+=("${item#*:}")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq "${wanted[@]}" >/dev/null
}

# choose_work_dir NAME NEED_KB [GIVEN]: prints the folder for the trees: GIVEN when set, else
# /dev/shm/NAME when memory holds NEED_KB twice over, else bench/out/NAME. The caller removes a
# /dev/shm folder when it ends.
choose_work_dir() {
    local name=$1 need_kb=$2 given=${3:-} shm_kb mem_kb
    shm_kb=$(df -k --output=avail /dev/shm 2>/dev/null | tail -1 || echo 0)
    mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
    if [ -n "$given" ]; then
        echo "$given"
    elif [ "${shm_kb:-0}" -gt "$need_kb" ] && [ "$((mem_kb / 2))" -gt "$need_kb" ]; then
        echo "/dev/shm/$name"
    else
        echo "$bench_root/bench/out/$name"
    fi
}

# ratio_summary: the median of the numbers on standard input, then their min-max.
ratio_summary() {
    sort -g | awk '{a[NR]=$1} END {
        m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2
        printf "%.2f %.2f-%.2f\n", m, a[1], a[NR]}'
}

# load_average: the one-minute load average, for the tables.
load_average() {
    cut -d' ' -f1 /proc/loadavg
}

# timed_cpu COMMAND...: "WALL CPU" of one run in seconds (CPU: user plus system time of the command
# and its children), output discarded; a failing command fails. On a loaded machine the CPU time
# says what the work costs, the wall time what a user waits.
timed_cpu() {
    local start end cpu_file
    cpu_file=$(mktemp)
    start=$(date +%s%N)
    if ! /usr/bin/time -o "$cpu_file" -f '%U %S' "$@" >/dev/null 2>&1; then
        rm -f "$cpu_file"
        echo "failed: $*" >&2
        return 1
    fi
    end=$(date +%s%N)
    awk -v ns=$((end - start)) '{printf "%.4f %.2f\n", ns / 1e9, $1 + $2}' "$cpu_file"
    rm -f "$cpu_file"
}

# ours_first ROUND: true in odd rounds. Pairs alternate who runs first, so neither side always
# runs on the caches (and the core share) the other left.
ours_first() {
    [ $(($1 % 2)) -eq 1 ]
}

# pairs LABEL OURS... -- THEIRS...: $rounds timed pairs in alternating order (the function
# prepare, when the script defines one, runs before each command; with warm_up=1 each side runs
# once untimed first). Prints every pair and the median of the ratios ours/theirs.
pairs() {
    local label=$1; shift
    local ours=() theirs=()
    while [ "$1" != -- ]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    local ratios=() ta tb round
    run_prepared() { if declare -F prepare >/dev/null; then prepare; fi; timed "$@"; }
    if [ "${warm_up:-0}" = 1 ]; then
        run_prepared "${ours[@]}" >/dev/null || true
        run_prepared "${theirs[@]}" >/dev/null || true
    fi
    for round in $(seq "$rounds"); do
        if ours_first "$round"; then
            ta=$(run_prepared "${ours[@]}"); tb=$(run_prepared "${theirs[@]}")
        else
            tb=$(run_prepared "${theirs[@]}"); ta=$(run_prepared "${ours[@]}")
        fi
        ratios+=("$(echo "scale=4; $ta / $tb" | bc)")
        echo "  ours ${ta}s  theirs ${tb}s"
    done
    printf '%s\n' "${ratios[@]}" | median | xargs printf "  $label median ratio ours/theirs: %s\n"
}
