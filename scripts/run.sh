#!/usr/bin/env bash
# Installs what is missing, builds, and starts the copy tool with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir=${BUILD_DIR:-build}
if [ -x "$build_dir/ferrow/ferrow" ]; then
    exec "$build_dir/ferrow/ferrow" "$@"
fi
echo "The shared file library is built; the copy tool itself (ferrow) is not part of the build yet."
