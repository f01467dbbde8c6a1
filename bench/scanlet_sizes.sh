#!/usr/bin/env bash
# Tree Size, Expand Subfolders and Select Duplicate files, offscreen:
#  - Tree Size of 100,000 files in 2,000 folders against `du -s` (one worker, then one per core;
#    A B A B ..., median of the per-pair ratios; both include their process start), and of the
#    whole root file system against `du -sx /`;
#  - Expand Subfolders of the same tree (listed, shown and sorted) against
#    `find -printf '%s %t %p\n'`;
#  - the duplicate search on 20,000 files holding 2,000 duplicates (plus files of the same size
#    with other content, and files whose first 64 KiB agree but whose tails differ) against
#    `jdupes -r`, every selected file checked against the others by its checksum;
#  - the longest gap of a 5 ms timer on the UI thread during each.
# Usage: bench/scanlet_sizes.sh [ROUNDS] [WORKDIR]   (WORKDIR default: /dev/shm when it fits)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-7}
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
install_missing jdupes:jdupes
work=$(choose_work_dir scanlet_sizes 1500000 "${2:-}")
[ "$work" = /dev/shm/scanlet_sizes ] && trap 'rm -rf "$work"' EXIT
build_bench_targets bench_scanlet_sizes
driver="$bench_build/bench/bench_scanlet_sizes"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work"

tree="$work/tree100k"
if [ ! -d "$tree" ]; then
    echo "making $tree ..."
    python3 "$bench_root/bench/make_tree.py" small "$tree" --files 100000 --seed 7 >/dev/null
fi
echo "tree: $(find "$tree" -type f | wc -l) files in $(find "$tree" -type d | wc -l) folders"

pairs() { # label command-a... -- command-b...
    local label=$1; shift
    local a=() b=()
    while [ "$1" != -- ]; do a+=("$1"); shift; done; shift
    b=("$@")
    local ratios=() ta tb
    "${a[@]}" >/dev/null 2>&1; "${b[@]}" >/dev/null 2>&1
    for _ in $(seq "$rounds"); do
        ta=$(timed "${a[@]}")
        tb=$(timed "${b[@]}")
        ratios+=("$(echo "scale=4; $ta / $tb" | bc)")
        echo "  ours ${ta}s  theirs ${tb}s"
    done
    printf '%s\n' "${ratios[@]}" | median | xargs printf "  $label median ratio ours/theirs: %s\n"
}

echo "== Tree Size of the tree, one worker, against du -s"
pairs "one worker" "$driver" treesize "$tree" 1 -- du -s "$tree"
echo "== Tree Size of the tree, one worker per core ($(nproc)), against du -s"
pairs "all cores" "$driver" treesize "$tree" -- du -s "$tree"
echo "== Tree Size of the root file system against du -sx / (warm, 3 pairs)"
rounds_saved=$rounds; rounds=3
pairs "root fs" "$driver" treesize / -- du -sx /
rounds=$rounds_saved
echo "== Expand Subfolders of the tree (listed, shown, sorted) against find -printf"
pairs "expand" "$driver" expand "$tree" -- find "$tree" -printf '%s %t %p\n'
echo "== UI thread"
for _ in 1 2 3; do echo "  tree size: $("$driver" treesize-ui "$tree" 2>/dev/null)"; done
for _ in 1 2 3; do echo "  expand: $("$driver" expand "$tree" 2>/dev/null)"; done

dups="$work/dups20k"
if [ ! -d "$dups" ]; then
    echo "making $dups ..."
    python3 - "$dups" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(11)
folders = [os.path.join(root, f"d{i:02d}") for i in range(20)]
for f in folders:
    os.makedirs(f)
n = 0
def write(data):
    global n
    path = os.path.join(folders[n % len(folders)], f"f{n:05d}.bin")
    with open(path, "wb") as out:
        out.write(data)
    n += 1
originals = []
for i in range(16500):              # files of their own
    data = rng.randbytes(rng.randint(1, 32768))
    write(data)
    if i < 2000:
        originals.append(data)
for data in originals:              # 2,000 duplicates
    write(data)
for data in originals[:1000]:       # 1,000 of a duplicate's size, other content
    write(rng.randbytes(len(data)))
head = rng.randbytes(65536)
for i in range(500):                # 500 with one first 64 KiB, tails all different
    write(head + rng.randbytes(4096))
print(n)
PY
fi
echo "== Duplicates: $(find "$dups" -type f | wc -l) files, against jdupes -r"
pairs "duplicates" "$driver" dups "$dups" -- jdupes -r -q "$dups"
out=$("$driver" dups "$dups" 2>"$work/dups.err")
echo "  $(cat "$work/dups.err")"
selected=$(printf '%s\n' "$out" | grep -c . || true)
theirs=$(jdupes -r -q "$dups" | awk 'NF == 0 {if (g > 0) d += g - 1; g = 0; next} {g++} END {if (g > 0) d += g - 1; print d + 0}')
echo "  selected by us: $selected; duplicates reported by jdupes (files beyond the first of each set): $theirs"
# Every selected file has an identical file that is not selected (its survivor).
find "$dups" -type f -print0 | xargs -0 md5sum | sort >"$work/all.md5"
printf '%s\n' "$out" | sort >"$work/selected.txt"
unconfirmed=$(awk -v sel="$work/selected.txt" 'BEGIN {while ((getline l < sel) > 0) s[l] = 1}
    {sum = $1; path = substr($0, 35); if (path in s) want[sum]++; else have[sum]++}
    END {bad = 0; for (k in want) if (!(k in have)) bad += want[k]; print bad}' "$work/all.md5")
echo "  selected files without an identical unselected file: $unconfirmed"
