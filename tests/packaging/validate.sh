#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the desktop entries, AppStream metainfo and man pages the way menus, software centres
# and man read them; any warning fails. Argument: the top of the source tree.
set -eu
src=$1
status=0

complain() { printf '%s\n' "$1"; status=1; }

for program in ferrow scanlet; do
    res=$src/$program/res
    out=$(desktop-file-validate "$res/$program.desktop" 2>&1) || status=1
    [ -z "$out" ] || complain "$out"
    appstreamcli validate --no-net --explain "$res/velt.k.$program.metainfo.xml" >/dev/null 2>&1 ||
        complain "$(appstreamcli validate --no-net --explain "$res/velt.k.$program.metainfo.xml" 2>&1)"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$res/$program.1" 2>&1 >/dev/null)
    [ -z "$out" ] || complain "$program.1: $out"
done
exit $status
