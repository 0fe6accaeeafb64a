#!/usr/bin/env bash
# Builds Brolt with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
brolt_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
