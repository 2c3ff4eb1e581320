#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; renders a
# few frames of each effect under valgrind memcheck (scripts/memcheck.sh, about
# a minute); then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them there, so the
# output ends with ctest's summary. Any failure, sanitizer report or memcheck
# error fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"

echo "== tests (build/)" >&2
bash "$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$(nproc)")

echo "== stand-in host under valgrind memcheck (build/memcheck/)" >&2
bash "$top/scripts/memcheck.sh"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)" >&2
sanitize=$top/build-sanitize
bash "$top/scripts/build.sh" "$sanitize" -DOMBRIX_SANITIZE=ON -DOMBRIX_BUILD_BENCH=OFF
# A report ends the process with status 86, which no test expects of a
# process it starts: a report inside a spawned `ombrix` fails its test too.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=86
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=86
(cd "$sanitize" && ctest --output-on-failure -j "$(nproc)" -LE gl)

# The GL tests, with two allowances for Mesa that hold for this run only:
# - eglTerminate unloads Mesa's driver, and what the driver still holds in its
#   own globals then leaks from "<unknown module>", which no suppression can
#   name. Preloading the driver keeps it mapped until the process ends, so
#   its leaks carry its name (the sanitizer runtime must still load first).
# - GCC 12's LeakSanitizer follows the driver's dynamic TLS into a garbage
#   range under glibc 2.36 and crashes ("Tracer caught signal 11"); with
#   __tls_get_addr left alone it scans the threads without that range.
asan_runtime=$(ldd "$sanitize/ombrix/ombrix" | awk '/libasan/ {print $3}')
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
(cd "$sanitize" &&
  ASAN_OPTIONS=$ASAN_OPTIONS:intercept_tls_get_addr=0 LD_PRELOAD="$asan_runtime $driver" \
    ctest --output-on-failure -j "$(nproc)" -L gl)
