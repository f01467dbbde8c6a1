#!/usr/bin/env bash
# Archives in the browser, on a zip, a tar.gz and a 7z of the same 20,000 entries (200 folders
# of 100 text files):
#  - listing the zip in the view (kind 4, shown sorted), against `unzip -l`;
#  - extracting the zip (the Extract Here worker), against `unzip -q` and `bsdtar -xf`;
#  - listing and extracting the tar.gz, against `bsdtar -tf` and `bsdtar -xf`;
#  - listing the 7z, against `bsdtar -tf`;
#  - the longest gap of a 5 ms timer on the UI thread while the view lists and extracts the zip;
#  - opening the first entry of a ~97 MB tar.gz of random data, against `tar --occurrence=1`.
# Pairs run A B, then B A, ...; the median of the per-pair ratios ours/theirs is reported. The
# listings give two ratios (work_pairs.sh): the view's work from the folder asked for to the
# listing painted, as in a running browser, and our whole process with Qt's start, both against
# the peer's whole run; extraction and the first entry run without a window, whole processes.
# Usage: bench/scanlet_archive.sh [ROUNDS] [WORKDIR]   (WORKDIR default: /dev/shm when it fits)
# ROWS="zip-list zip-extract targz-list targz-extract 7z-list entry probe" picks rows (all by
# default); DRIVER=path runs another build of bench_scanlet_archive (for before and after).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/work_pairs.sh"
rounds=${1:-7}
install_missing unzip:unzip zip:zip bc:bc bsdtar:libarchive-tools
work=$(choose_work_dir scanlet_archive 600000 "${2:-}")
[ "$work" = /dev/shm/scanlet_archive ] && trap 'rm -rf "$work"' EXIT
rows=${ROWS:-zip-list zip-extract targz-list targz-extract 7z-list entry probe}
wanted() { [[ " $rows " == *" $1 "* ]]; }
if [ -n "${DRIVER:-}" ]; then
    driver=$DRIVER
else
    build_bench_targets bench_scanlet_archive
    driver="$bench_build/bench/bench_scanlet_archive"
fi
export QT_QPA_PLATFORM=offscreen
mkdir -p "$work"

zipfile="$work/big.zip"
targzfile="$work/big.tar.gz"
sevenzfile="$work/big.7z"
if [ ! -f "$zipfile" ] || [ ! -f "$targzfile" ] || [ ! -f "$sevenzfile" ]; then
    echo "making $zipfile, $targzfile and $sevenzfile ..."
    rm -f "$zipfile" "$targzfile" "$sevenzfile"
    src="$work/src"
    rm -rf "$src" && mkdir -p "$src"
    python3 - "$src" <<'PY'
import os, random, sys
random.seed(7)
words = [''.join(random.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(random.randint(2, 9)))
         for _ in range(2000)]
root = sys.argv[1]
for d in range(200):
    folder = os.path.join(root, 'dir%03d' % d)
    os.makedirs(folder)
    for f in range(100):
        text = ' '.join(random.choice(words) for _ in range(random.randint(50, 600)))
        with open(os.path.join(folder, 'file%03d.txt' % f), 'w') as out:
            out.write(text)
PY
    (cd "$src" && zip -qr "$zipfile" .)
    tar -C "$src" -czf "$targzfile" .
    bsdtar -C "$src" --format 7zip -cf "$sevenzfile" .
    rm -rf "$src"
fi
echo "archive: $(du -h "$zipfile" | cut -f1), $(unzip -l "$zipfile" | tail -1)"

prepare() { :; }
if wanted zip-list; then
    echo "== listing 20,000 entries: view vs unzip -l"
    "$driver" list "$zipfile"; unzip -l "$zipfile" >/dev/null
    work_pairs "listing" "$driver" list "$zipfile" -- unzip -l "$zipfile"
fi

out="$work/out"
prepare() { rm -rf "$out"; mkdir -p "$out"; sync; }
if wanted zip-extract; then
    echo "== extracting: Extract Here worker vs unzip -q"
    pairs "extract vs unzip" "$driver" extract "$zipfile" "$out/x" -- unzip -q "$zipfile" -d "$out/x"
    echo "== extracting: Extract Here worker vs bsdtar -xf"
    pairs "extract vs bsdtar" "$driver" extract "$zipfile" "$out/x" -- bsdtar -xf "$zipfile" -C "$out"
fi

prepare() { :; }
if wanted targz-list; then
    echo "== listing the tar.gz of 20,000 entries: view vs bsdtar -tf"
    work_pairs "tar.gz listing" "$driver" list "$targzfile" -- bsdtar -tf "$targzfile"
fi
if wanted 7z-list; then
    echo "== listing the 7z of 20,000 entries: view vs bsdtar -tf"
    work_pairs "7z listing" "$driver" list "$sevenzfile" -- bsdtar -tf "$sevenzfile"
fi
prepare() { rm -rf "$out"; mkdir -p "$out"; sync; }
if wanted targz-extract; then
    echo "== extracting the tar.gz: Extract Here worker vs bsdtar -xf"
    pairs "tar.gz extract" "$driver" extract "$targzfile" "$out/x" -- bsdtar -xf "$targzfile" -C "$out"
fi

if wanted entry; then
    targz="$work/random.tar.gz"
    if [ ! -f "$targz" ]; then
        echo "making $targz ..."
        rm -rf "$work/rnd" && mkdir -p "$work/rnd"
        echo first > "$work/rnd/first.txt"
        for i in $(seq 0 11); do head -c 8M /dev/urandom > "$work/rnd/part$i.bin"; done
        tar -C "$work/rnd" -czf "$targz" first.txt $(cd "$work/rnd" && ls part*.bin)
        rm -rf "$work/rnd"
    fi
    echo "== opening the first entry of a $(du -h "$targz" | cut -f1) tar.gz vs tar --occurrence=1"
    pairs "first entry" "$driver" entry "$targz" "$out/e" first.txt \
        -- tar -xzf "$targz" -C "$out" --occurrence=1 first.txt
fi

if wanted probe; then
    echo "== UI thread while the view lists the archive and extracts it"
    for _ in 1 2 3; do
        rm -rf "$work/big"
        "$driver" probe "$zipfile" | sed 's/^/  /'
    done
fi
rm -rf "$work/big" "$out"
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "(load average during the run: $load on $(nproc) cores; wall gaps include waiting for a core)"
