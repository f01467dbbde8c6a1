#!/usr/bin/env bash
# Listing a folder of 100,000 entries against find, and copying a 1 GiB file against cp.
# Runs the two commands of a pair back to back (A B A B ...) after a warm-up and prints the
# median of the per-pair ratios. Usage: bench/foundation.sh [ROUNDS] [WORKDIR]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-7}
work=${2:-$bench_root/bench/out}
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
build_bench
mkdir -p "$work"

flat="$work/flat100k"
if [ ! -d "$flat" ] || [ "$(ls -f "$flat" | wc -l)" -lt 100002 ]; then
    echo "making $flat ..."
    rm -rf "$flat" && mkdir -p "$flat"
    (cd "$flat" && seq -f 'entry%06g.dat' 0 99999 | xargs touch)
fi

big="$work/big1g.bin"
if [ ! -f "$big" ]; then
    echo "making $big ..."
    head -c $((1 << 30)) /dev/urandom > "$big"
fi

pair() { # name, command A (ours), command B (peer); prints median ours/peer
    local name=$1 a=$2 b=$3 ratios=() ta tb
    eval "$a" >/dev/null 2>&1; eval "$b" >/dev/null 2>&1
    for _ in $(seq "$rounds"); do
        # Dirty pages of the previous run must not be written back inside the next one.
        sync; ta=$(seconds bash -c "$a"); sync; tb=$(seconds bash -c "$b")
        ratios+=("$(echo "scale=4; $ta / $tb" | bc)")
        echo "  $name: ours ${ta}s peer ${tb}s"
    done
    printf '%s\n' "${ratios[@]}" | median | xargs printf "%s median ratio ours/peer: %s\n" "$name"
}

pair "list 100k" "$bench_build/bench/bench_list '$flat'" "find '$flat' -maxdepth 1 -printf '%s %T@\n'"
pair "copy 1 GiB" "rm -f '$work/c1'; $bench_build/bench/bench_copy '$big' '$work/c1'" \
                  "rm -f '$work/c2'; cp '$big' '$work/c2'"
rm -f "$work/c1" "$work/c2"
