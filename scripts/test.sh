#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them there. Any failure or sanitizer report fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"

echo "== tests (build/)" >&2
bash "$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$(nproc)")

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)" >&2
bash "$top/scripts/build.sh" "$top/build-sanitize" -DOMBRIX_SANITIZE=ON -DOMBRIX_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$top/build-sanitize" && ctest --output-on-failure -j "$(nproc)")
