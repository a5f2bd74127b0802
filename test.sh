#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
# MERIX_SANITIZE=1 builds into build-asan with AddressSanitizer and
# UndefinedBehaviorSanitizer (no benchmarks) and runs the same suite there.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
merix_install_deps
if [ "${MERIX_SANITIZE:-0}" = 1 ]; then
  # Qt and fontconfig keep their caches until the process ends: no leak report.
  # Set before the build: listing the tests runs the executables.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  merix_build build-asan -DMERIX_SANITIZE=ON -DMERIX_BUILD_TESTS=ON -DMERIX_BUILD_BENCH=OFF
  build=build-asan
else
  merix_build build-tests -DMERIX_SANITIZE=OFF -DMERIX_BUILD_TESTS=ON -DMERIX_BUILD_BENCH=ON
  build=build-tests
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "${MERIX_JOBS:-$(nproc)}" "$@"
