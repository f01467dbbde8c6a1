# Shared helpers of the benchmark scripts: build the drivers, time commands, medians of ratios.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=${BENCH_BUILD:-$bench_root/build-bench}

build_bench() {
    if [ ! -f "$bench_build/build.ninja" ]; then
        cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROW_BENCH=ON >/dev/null
    fi
    cmake --build "$bench_build" >/dev/null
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
    cmake --build "$bench_build" --target "$@" >/dev/null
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
