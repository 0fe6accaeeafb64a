#!/usr/bin/env bash
# Builds Brolt with its tests and runs every test. Arguments go to ctest.
#   ./test.sh --web        the browser build and its tests in headless Chromium
#   ./test.sh --sanitize   the same in build-sanitize, built with AddressSanitizer
#                          and UndefinedBehaviorSanitizer (leak checks on); the
#                          replays of content/replays run under it too.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
brolt_install_deps
build=build
options=(-DBROLT_WERROR=ON)   # a new warning fails the build
if [ "${1:-}" = "--web" ]; then
  # The browser build and its tests in headless Chromium (web.sh).
  exec ./web.sh test
fi
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-sanitize
  options=(-DBROLT_SANITIZE=ON -DBROLT_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
jobs=${BROLT_JOBS:-$(nproc)}   # BROLT_JOBS=N shares the machine with other builds
cmake --build "$build" -j"$jobs"
cd "$build"
ctest --output-on-failure -j"$jobs" "$@"
