#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (a Debug build of its
# own in build-asan/, or BUILD_DIR) and runs the tests under them. Arguments go to ctest, e.g.
#   scripts/sanitize.sh -R tst_scanlet          # only the browser's tests
#   JOBS=1 nice scripts/sanitize.sh             # on a shared machine
# JOBS limits parallel compiles and tests (all cores by default).
# Any report fails the test that caused it. The test output is kept in <build>/sanitize-tests.log,
# with the UndefinedBehaviorSanitizer reports ("runtime error:"; its runtime writes them to
# standard error only). Address and leak reports, also those of the programs the tests start (the
# copy tool's black-box runs, the folder pick), are kept as files
# <build>/sanitizer-reports/asan.<program>.<pid>. The script ends by naming the tests that failed
# and every report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
sanitizers="-fsanitize=address,undefined"
if [ ! -f "$build_dir/build.ninja" ]; then
    launcher=()
    command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
fi
if ! grep -q -- "^CMAKE_CXX_FLAGS:STRING=.*$sanitizers" "$build_dir/CMakeCache.txt"; then
    echo "$build_dir is not a sanitizer build; remove it or name another BUILD_DIR" >&2
    exit 2
fi
cmake --build "$build_dir" --parallel "$jobs"

reports=$(realpath "$build_dir")/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:log_exe_name=1:log_path=$reports/asan}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
log=$build_dir/sanitize-tests.log
status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --no-tests=error "$@" \
    2>&1 | tee "$log" || status=$?

echo
echo "Test output: $log"
failed=$build_dir/Testing/Temporary/LastTestsFailed.log
if [ "$status" -ne 0 ] && [ -s "$failed" ]; then
    echo "Failed tests:"
    sed 's/^[0-9]*:/  /' "$failed"
fi
shopt -s nullglob
found=("$reports"/*)
undefined=$(grep -E '^[^ ]+: runtime error:' "$log" | sort -u || true)
if [ ${#found[@]} -eq 0 ] && [ -z "$undefined" ]; then
    echo "No sanitizer reports."
else
    echo "Sanitizer reports:"
    for report in "${found[@]}"; do
        echo "  $report: $(grep -m1 'ERROR' "$report" || head -n1 "$report")"
    done
    [ -z "$undefined" ] || echo "$undefined" | sed "s|^|  $log: |"
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
