#!/usr/bin/env bash
# Builds an optimised Brolt and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
brolt_install_deps
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBROLT_TESTS=OFF -DBROLT_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
exec ./build-release/brolt "$@"
