#!/usr/bin/env bash
# Tree Size, Expand Subfolders and Select Duplicate files, offscreen:
#  - Tree Size of 100,000 files in 2,000 folders against `du -s` (one worker, then one per core;
#    A B A B ..., median of the per-pair ratios; both include their process start), and of the
#    whole root file system against `du -sx /`;
#  - Expand Subfolders of 10,000, 100,000 and 1,000,000 files (listed, shown and sorted) against
#    `find -printf '%s %t %p\n'` in UTC;
#  - the duplicate search on 20,000 files holding 2,000 duplicates (plus files of the same size
#    with other content, and files whose first 64 KiB agree but whose tails differ) against
#    `jdupes -r` (or `rdfind`), the selected files checked against the peer's sets for missed
#    copies and false positives;
#  - the longest gap of a 5 ms timer on the UI thread during each.
# Usage: bench/scanlet_sizes.sh [ROUNDS] [WORKDIR]   (WORKDIR default: /dev/shm when it fits)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-7}
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
command -v jdupes >/dev/null || command -v rdfind >/dev/null || install_missing jdupes:jdupes || true
work=$(choose_work_dir scanlet_sizes 2000000 "${2:-}")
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

warm_up=1

echo "== Tree Size of the tree, one worker, against du -s"
pairs "one worker" "$driver" treesize "$tree" 1 -- du -s "$tree"
echo "== Tree Size of the tree, one worker per core ($(nproc)), against du -s"
pairs "all cores" "$driver" treesize "$tree" -- du -s "$tree"
echo "== Tree Size of the root file system against du -sx / (warm, 3 pairs)"
rounds_saved=$rounds; rounds=3
pairs "root fs" "$driver" treesize / -- du -sx /
rounds=$rounds_saved
for size in 10k 1m; do
    if [ ! -d "$work/tree$size" ]; then
        echo "making $work/tree$size ..."
        case $size in
            10k) python3 "$bench_root/bench/make_tree.py" small "$work/tree10k" --files 10000 --seed 7 >/dev/null ;;
            # A million files of no bytes: the walk is what is measured, not 4 GB of tmpfs.
            1m) python3 "$bench_root/bench/make_tree.py" small "$work/tree1m" --files 1000000 --seed 7 --empty >/dev/null ;;
        esac
    fi
done
# find with the local time zone stats /etc/localtime for each %t: UTC makes it the fair peer.
for size in 10k 100k 1m; do
    echo "== Expand Subfolders of tree$size (listed, shown, sorted) against find -printf"
    pairs "expand $size" "$driver" expand "$work/tree$size" -- env TZ=UTC find "$work/tree$size" -printf '%s %t %p\n'
done
echo "== UI thread"
for _ in 1 2 3; do echo "  tree size: $("$driver" treesize-ui "$tree" 2>/dev/null)"; done
for size in 100k 1m; do
    for _ in 1 2 3; do echo "  expand $size: $("$driver" expand "$work/tree$size" 2>/dev/null)"; done
done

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
# peer_sets FOLDER: the peer's sets of identical files, one "SET<tab>PATH" line per file.
peer_sets() {
    if command -v jdupes >/dev/null; then
        jdupes -r -q "$1" | awk 'NF == 0 {set++; next} {print set "\t" $0}'
    else
        local results
        results=$(mktemp)
        rdfind -dryrun true -outputname "$results" "$1" >/dev/null
        # "duptype id depth size device inode priority name": a set shares |id|.
        awk '/^#/ {next} {id = $2 < 0 ? -$2 : $2; name = $0
            for (i = 1; i <= 7; i++) sub(/^[^ ]+ /, "", name); print id "\t" name}' "$results"
        rm -f "$results"
    fi
}
if command -v jdupes >/dev/null; then peer=jdupes; peer_cmd=(jdupes -r -q "$dups")
elif command -v rdfind >/dev/null; then peer=rdfind; peer_cmd=(rdfind -dryrun true -outputname /dev/null "$dups")
else peer=; fi
if [ -z "$peer" ]; then
    echo "== Duplicates: neither jdupes nor rdfind is installed; no peer to time or check against"
    exit 0
fi
echo "== Duplicates: $(find "$dups" -type f | wc -l) files, against $peer"
pairs "duplicates" "$driver" dups "$dups" -- "${peer_cmd[@]}"
out=$("$driver" dups "$dups" 2>"$work/dups.err")
echo "  $(cat "$work/dups.err")"
printf '%s\n' "$out" | grep . | sort >"$work/selected.txt" || true
peer_sets "$dups" >"$work/sets.tsv"
# Each set of k identical files must have exactly k - 1 selected; a selected file outside every
# set, or a set with all selected, is a false positive.
awk -F'\t' -v sel="$work/selected.txt" -v peer="$peer" '
    BEGIN {while ((getline l < sel) > 0) s[l] = 1}
    {size[$1]++; inset[$2] = 1; if ($2 in s) chosen[$1]++}
    END {
        for (k in size) {
            sets++; copies += size[k] - 1
            c = chosen[k] + 0
            if (c < size[k] - 1) missed += size[k] - 1 - c
            if (c == size[k]) wrong++
        }
        for (p in s) { selected++; if (!(p in inset)) wrong++ }
        printf "  %s: %d sets, %d copies beyond the first of each; we selected %d: missed %d, false positives %d\n",
            peer, sets, copies, selected, missed + 0, wrong + 0
    }' "$work/sets.tsv"
