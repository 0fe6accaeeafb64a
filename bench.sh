#!/usr/bin/env bash
# Builds Brolt optimised with its benchmarks and runs every one (bench/).
# Arguments go to each benchmark, e.g. --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
brolt_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for bench in build/bench_*; do
    [ -x "$bench" ] || continue
    echo "== ${bench#build/}"
    "$bench" "$@"
done
