#!/usr/bin/env bash
# A screenshot of the browser's thumbnail view on a virtual X server: pictures of several
# shapes and formats, a folder, a document and a cut-off JPEG. The browser runs with temporary
# XDG_CONFIG_HOME and XDG_CACHE_HOME, so the machine's own settings and thumbnails are never
# touched.
#
# Usage: bench/scanlet_thumbs_screenshot.sh
# Output: bench/out/screenshots/scanlet-thumbnails.png
set -euo pipefail
source "$(dirname "$0")/lib.sh"
out=$bench_root/bench/out/screenshots

install_missing Xvfb:xvfb import:imagemagick xdpyinfo:x11-utils xdotool:xdotool
build_bench_targets scanlet
scanlet=$bench_build/bin/scanlet

source "$bench_root/bench/xvfb.sh"

pics=$work/Pictures
mkdir -p "$pics/Holiday" "$work/config/k.velt" "$work/cache" "$out"
convert -size 1600x1200 -seed 3 plasma:fractal "$pics/landscape.jpg"
convert -size 600x900 -seed 7 plasma:red-yellow "$pics/portrait.jpg"
convert -size 160x120 gradient:navy-orange "$pics/small 160x120.png"
convert -size 400x400 radial-gradient:white-darkgreen "$pics/round.png"
convert rose: -resize 300x200 "$pics/rose.gif"
convert logo: -resize 50% "$pics/logo.png"
convert -size 2000x500 -seed 11 plasma:blue-cyan "$pics/panorama.jpg"
head -c 20000 "$pics/landscape.jpg" > "$pics/cut off.jpg"
printf 'notes\n' > "$pics/notes.txt"

start_xvfb

QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work \
    "$scanlet" -root:"$pics" >"$work/scanlet.log" 2>&1 &
app_pid=$!
wait_for 15 xdotool search --onlyvisible --pid "$app_pid" || {
    echo "no browser window; it printed:" >&2; head -20 "$work/scanlet.log" >&2; exit 1; }
window=$(xdotool search --onlyvisible --pid "$app_pid" | head -1)
xdotool windowsize --sync "$window" 900 560
xdotool windowfocus --sync "$window"
sleep 1.5
# View > Thumbnails (Refresh, Details, Large Icons, Thumbnails)
xdotool key --window "$window" alt+v
sleep 0.3
xdotool key Down Down Down Return
sleep 2
import -window root -crop 900x600+0+0 "$out/scanlet-thumbnails.png"
echo "wrote $out/scanlet-thumbnails.png"
echo "thumbnails cached: $(ls "$work/cache/thumbnails/normal" 2>/dev/null | wc -l), failed: $(ls "$work/cache/thumbnails/fail/scanlet" 2>/dev/null | wc -l)"
