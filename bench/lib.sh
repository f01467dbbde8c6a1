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
