#!/usr/bin/env bash
# Installs what is missing, builds, and starts the copy tool with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build_dir=${BUILD_DIR:-build}
exec "$build_dir/bin/ferrow" "$@"
