#!/usr/bin/env bash
# Screenshots of archives in the browser on a virtual X server: a zip listed as a folder (tree
# item, Folder/Packed/Ratio columns), and the context menu of an archive in its folder with
# Extract Here. Runs with a temporary XDG_CONFIG_HOME, so the machine's settings are never read.
#
# Usage: bench/scanlet_archive_screenshots.sh
# Output: bench/out/screenshots/scanlet-archive-{listing,menu}.png
set -euo pipefail
source "$(dirname "$0")/lib.sh"
out=$bench_root/bench/out/screenshots

install_missing Xvfb:xvfb import:imagemagick xdpyinfo:x11-utils xdotool:xdotool zip:zip
build_bench_targets scanlet
scanlet=$bench_build/bin/scanlet

source "$bench_root/bench/xvfb.sh"

# A project archive: folders, text that packs well, data that does not, an empty file.
docs=$work/Downloads
src=$work/src/project
mkdir -p "$docs" "$src"/{docs,src/core,assets} "$work/config/k.velt" "$out"
for i in 1 2 3; do seq 1 $((i * 4000)) > "$src/docs/chapter$i.txt"; done
head -c 300000 /dev/urandom > "$src/assets/photo.jpg"
printf 'int main() { return 0; }\n' > "$src/src/main.c"
seq 1 20000 | sed 's/^/line /' > "$src/src/core/engine.c"
printf '# Project\n' > "$src/README.md"
: > "$src/src/core/.keep"
touch -d '2026-03-14 09:26' "$src/README.md"
(cd "$work/src" && zip -qr "$docs/project.zip" project)
head -c 5000 /dev/urandom > "$docs/other.7z"
printf 'notes\n' > "$docs/notes.txt"

start_xvfb

start() {
    QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work \
        "$scanlet" "$@" >"$work/scanlet.log" 2>&1 &
    app_pid=$!
    wait_for 15 xdotool search --onlyvisible --pid "$app_pid" || {
        echo "no browser window; it printed:" >&2; head -20 "$work/scanlet.log" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$app_pid" | head -1)
    xdotool windowsize --sync "$window" 1000 560
    xdotool windowfocus --sync "$window"
    sleep 1.5
}

stop() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

snap() {
    import -window root -crop 1000x600+0+0 "$out/scanlet-archive-$1.png"
    echo "wrote $out/scanlet-archive-$1.png"
}

start -root:"$docs/project.zip"
snap listing
stop

# The folder with the archive selected (two rows down from the first: project.zip), then its
# context menu.
start -root:"$docs"
xdotool key --window "$window" Tab
sleep 0.3
xdotool key --window "$window" Down Down
sleep 0.3
xdotool key --window "$window" shift+F10
sleep 0.5
snap menu
stop
