#!/usr/bin/env bash
# Screenshots of the folder browser on a virtual X server: stand-alone in details and in large
# icons, and in pick mode as the copy tool opens it. The browser runs with a temporary
# XDG_CONFIG_HOME, so the machine's own settings are never read.
#
# Usage: bench/scanlet_screenshots.sh
# Output: bench/out/screenshots/scanlet-{details,icons,pick,menu,progress}.png
# The progress window is taken from the file-operation driver (the same dialog the browser
# shows) while it copies a tree of 40,000 small files.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
out=$bench_root/bench/out/screenshots

install_missing Xvfb:xvfb import:imagemagick xdpyinfo:x11-utils xdotool:xdotool
build_bench_targets scanlet bench_scanlet_fileops
scanlet=$bench_build/bin/scanlet
fileops=$bench_build/bench/bench_scanlet_fileops

source "$bench_root/bench/xvfb.sh"

# A folder that looks lived in: subfolders, documents of several types and sizes, a hidden file,
# a long name, a name that is not UTF-8.
docs=$work/Documents
mkdir -p "$docs"/{Invoices,Photos,"Project Plans",.cache} "$work/config/k.velt" "$out"
head -c 1234567 /dev/urandom > "$docs/backup-2026-12.tar.gz"
head -c 5000 /dev/urandom > "$docs/scan 0042.pdf"
printf 'notes\n' > "$docs/notes.txt"
printf 'a,b\n1,2\n' > "$docs/budget.csv"
printf '<html></html>\n' > "$docs/index.html"
printf 'x' > "$docs/a rather long file name that does not fit the column.odt"
printf 'x' > "$docs/.hidden"
printf 'x' > "$docs/$(printf 'caf\xe9.txt')"
touch -d '2026-01-02 03:04' "$docs/notes.txt"

start_xvfb

# start ARGS...: the browser with these arguments; waits for its window.
start() {
    QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work \
        "$scanlet" "$@" >"$work/scanlet.log" 2>&1 &
    app_pid=$!
    wait_for 15 xdotool search --onlyvisible --pid "$app_pid" || {
        echo "no browser window; it printed:" >&2; head -20 "$work/scanlet.log" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$app_pid" | head -1)
    xdotool windowsize --sync "$window" 900 560
    xdotool windowfocus --sync "$window"
    sleep 1.5
}

stop() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

snap() {
    import -window root -crop 900x600+0+0 "$out/scanlet-$1.png"
    echo "wrote $out/scanlet-$1.png"
}

start -root:"$docs"
snap details
# Into the list, onto its fifth entry (the first file), then its context menu.
xdotool key --window "$window" Tab
for i in 1 2 3 4 5; do xdotool key --window "$window" Down; done
xdotool key --window "$window" shift+F10
sleep 0.5
snap menu
xdotool key Escape
xdotool key --window "$window" alt+v
sleep 0.3
xdotool key g
sleep 0.7
snap icons
stop

start -caption:Target -id:2 -root:"$docs/Invoices"
snap pick
stop

# The progress window of a copy, a few seconds in.
python3 "$bench_root/bench/make_tree.py" small "$work/copyme" --files 40000 >/dev/null
mkdir -p "$work/copy-target"
sync
QT_QPA_PLATFORM=xcb "$fileops" copy "$work/copyme" "$work/copy-target" >"$work/fileops.log" 2>&1 &
app_pid=$!
wait_for 15 xdotool search --onlyvisible --name '^Copy$' || {
    echo "no progress window; it printed:" >&2; cat "$work/fileops.log" >&2; exit 1; }
sleep 1.2
import -window "$(xdotool search --onlyvisible --name '^Copy$' | head -1)" "$out/scanlet-progress.png"
echo "wrote $out/scanlet-progress.png"
stop
