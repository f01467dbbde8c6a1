#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, plus any named as
# arguments; does nothing when all of them are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev
    qt6-tools-dev qt6-l10n-tools  # lupdate/lrelease and their CMake functions: the translations
    qt6-translations-l10n  # Qt's own texts (buttons of message boxes) under a Japanese locale
    libqt6svg6  # Qt's SVG plugins: the program icons are .svg files
    libarchive-dev
    libisal-dev  # ISA-L's inflate: the browser reads gzipped tars with it
    libglib2.0-dev  # GIO: the browser's Open With (the desktop's MIME associations)
    fonts-ipafont-gothic
    attr acl  # the metadata tests read extended attributes and ACLs as users see them
    xvfb xdotool  # the folder-pick test drives both programs on a virtual X server
    desktop-file-utils appstream man-db  # the packaging test validates entries, metainfo, man pages
    libfuse3-dev fuse3  # a file system that stops answering stands in for a dead share in tests
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
