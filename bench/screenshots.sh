#!/usr/bin/env bash
# Screenshots of the copy tool's window on a virtual X server: the main dialog, the options
# dialog, and the run window during and after an Update of a small tree. The program runs with a
# temporary XDG_CONFIG_HOME holding one sheet, so the machine's own settings are never read.
#
# Usage: bench/screenshots.sh
# Output: bench/out/screenshots/{main-dialog,options-dialog,run-during,run-after}.png
#
# Keys go to the window the way a user would press them (Alt+O Options, Alt+E Execute), so a
# dialog that is not there yet simply yields no picture and a message, not a wrong one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
out=$bench_root/bench/out/screenshots
files=${FILES:-20000}
run_timeout=${RUN_TIMEOUT:-120}
missing=0

install_missing Xvfb:xvfb import:imagemagick xwd:x11-apps xdpyinfo:x11-utils xdotool:xdotool
build_bench_targets ferrow
ferrow=$bench_build/bin/ferrow

source "$bench_root/bench/xvfb.sh"

# Visible top-level windows of the program, one id a line.
app_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true
}

window_count_above() {
    [ "$(app_windows | wc -l)" -gt "$1" ]
}

window_count_at_most() {
    [ "$(app_windows | wc -l)" -le "$1" ]
}

dst_has_files() {
    [ "$(find "$work/dst" -type f | wc -l)" -ge "$1" ]
}

snap() {
    import -window root "$out/$1.png"
    echo "wrote $out/$1.png"
}

# The source is large enough that the run window shows progress for a moment.
python3 "$bench_root/bench/make_tree.py" small "$work/src" --files "$files" --seed 1 >/dev/null
mkdir -p "$work/dst" "$work/config/k.velt" "$out"
rm -f "$out"/*.png
# One Update sheet that runs (Options=12 takes subfolders and hidden files, as the tree has both),
# and enough further sheets with TabMulti on that the tabs wrap into rows.
sheets=${SHEETS:-12}
cat > "$work/config/k.velt/Ferrow.conf" <<CONF
[Settings]
SheetCount=$sheets
SheetActive=0
TabMulti=1

[Sheet1]
Label=Screenshots
SrcPath=$work/src
DstPath=$work/dst
Include=*
Exclude=
OpMode=0
Options=12
CONF
for i in $(seq 2 "$sheets"); do
    printf '\n[Sheet%d]\nLabel=Mirror %02d\nSrcPath=%s\nDstPath=%s\nOpMode=2\nOptions=268\n' \
        "$i" "$i" "$work/src" "$work/mirror$i" >> "$work/config/k.velt/Ferrow.conf"
done

# A display number that no other server holds.
start_xvfb

QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config "$ferrow" >"$work/ferrow.log" 2>&1 &
app_pid=$!
if ! wait_for 15 window_count_above 0; then
    if ! kill -0 "$app_pid" 2>/dev/null; then
        echo "ferrow exited without a window; it printed:" >&2
        head -20 "$work/ferrow.log" >&2
        echo "No screenshots taken." >&2
    else
        echo "ferrow is running but showed no window within 15 s: no screenshots taken." >&2
    fi
    exit 1
fi
main_window=$(app_windows | head -1)
xdotool windowactivate --sync "$main_window" 2>/dev/null || xdotool windowfocus --sync "$main_window"
snap main-dialog

xdotool key --window "$main_window" alt+o
if wait_for 10 window_count_above 1; then
    snap options-dialog
    xdotool key Escape
    wait_for 10 window_count_at_most 1 || true
else
    echo "Alt+O opened no options dialog; skipped." >&2
    missing=$((missing + 1))
fi

before=$(find "$work/src" -type f | wc -l)
xdotool windowfocus --sync "$main_window" 2>/dev/null || true
xdotool key --window "$main_window" alt+e
if wait_for 10 window_count_above 1; then
    snap run-during
    if wait_for "$run_timeout" dst_has_files "$before"; then
        # Give the window's refresh timer a moment to show the final counts.
        sleep 1
        snap run-after
    else
        echo "The run did not copy all $before files within $run_timeout s; no after picture." >&2
        missing=$((missing + 1))
    fi
else
    echo "Alt+E opened no run window; skipped." >&2
    missing=$((missing + 2))
fi
# A partial set is a failure, so a caller never takes old pictures for new ones.
[ "$missing" -eq 0 ] || { echo "$missing of 4 screenshots missing." >&2; exit 1; }
