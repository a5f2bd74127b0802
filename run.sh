#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
merix_install_deps
merix_build build -DMERIX_BUILD_TESTS=OFF -DMERIX_BUILD_BENCH=OFF
exec ./build/bin/merix "$@"
