#!/usr/bin/env bash
# Builds everything and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
merix_install_deps
merix_build build-tests -DMERIX_BUILD_TESTS=ON -DMERIX_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-tests --output-on-failure --no-tests=error --parallel "${MERIX_JOBS:-$(nproc)}" "$@"
