#!/usr/bin/env bash
# The browser's thumbnail view on 500 photos of 3000 x 2000 (JPEG), offscreen:
#  - opening the folder with an empty thumbnail cache: time until the first screen shows its
#    pictures, until all 500 do, and the longest gap of a 5 ms timer on the UI thread;
#  - the same against `convert -thumbnail 128x128` run over every photo (one process each,
#    A B, then B A, ..., median of the ratios ours/convert);
#  - opening again with the cache warm.
# Usage: bench/scanlet_thumbs.sh [ROUNDS] [WORKDIR]   (WORKDIR default: /dev/shm when it fits)
# DRIVER=path runs another build of bench_scanlet_thumbs (an older one, for before and after).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${1:-3}
count=500
command -v bc >/dev/null || { echo "bench needs bc (apt-get install bc)"; exit 1; }
install_missing convert:imagemagick
# 500 photos of about 2 MB, the thumbnails and convert's outputs.
work=$(choose_work_dir scanlet_thumbs 1500000 "${2:-}")
[ "$work" = /dev/shm/scanlet_thumbs ] && trap 'rm -rf "$work"' EXIT
if [ -n "${DRIVER:-}" ]; then
    driver=$DRIVER
else
    build_bench_targets bench_scanlet_thumbs
    driver="$bench_build/bench/bench_scanlet_thumbs"
fi
export QT_QPA_PLATFORM=offscreen
photos="$work/photos"
mkdir -p "$work"

if [ "$(ls "$photos" 2>/dev/null | wc -l)" -ne "$count" ]; then
    echo "making $count photos of 3000 x 2000 ..."
    rm -rf "$photos" && mkdir -p "$photos" "$work/bases"
    for i in 0 1 2 3; do
        [ -f "$work/bases/base$i.jpg" ] ||
            convert -size 3000x2000 -seed "$i" plasma:fractal -quality 90 "$work/bases/base$i.jpg"
    done
    "$driver" make "$photos" "$count" "$work"/bases/base*.jpg
fi
echo "  $(du -sh "$photos" | cut -f1) in $(ls "$photos" | wc -l) photos"

convert_all() {
    rm -rf "$work/convert" && mkdir -p "$work/convert"
    for photo in "$photos"/*.jpg; do
        convert "$photo" -thumbnail 128x128 "$work/convert/$(basename "$photo" .jpg).png"
    done
}

# ours_cold: one opening with an empty cache; prints the driver's line, the total in $ours.
ours_cold() {
    rm -rf "$work/cache"
    local start end line
    start=$(date +%s%N)
    line=$("$driver" open "$photos" "$work/cache/thumbnails")
    end=$(date +%s%N)
    ours=$(echo "scale=4; ($end - $start) / 1000000000" | bc)
    echo "  ours (cold cache, process included ${ours}s): $line"
}

echo "== first opening (empty cache) against convert -thumbnail 128x128 over every photo"
ratios=()
for round in $(seq "$rounds"); do
    if ours_first "$round"; then
        ours_cold; theirs=$(timed convert_all)
    else
        theirs=$(timed convert_all); ours_cold
    fi
    echo "  convert over all: ${theirs}s"
    ratios+=("$(echo "scale=4; $ours / $theirs" | bc)")
done
printf '%s\n' "${ratios[@]}" | median | xargs printf "  median ratio ours/convert: %s\n"

echo "== second opening (warm cache)"
for _ in $(seq "$rounds"); do
    echo "  ours (warm cache): $("$driver" open "$photos" "$work/cache/thumbnails")"
done
load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "(load average during the run: $load on $(nproc) cores; wall gaps include waiting for a core)"
