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
# The window against SuperTux under Xvfb (needs the xvfb and supertux packages,
# about ten minutes): BROLT_COMPARE_SUPERTUX=1 ./bench.sh, or the script alone.
if [ "${BROLT_COMPARE_SUPERTUX:-0}" = 1 ]; then
    echo "== bench/window_vs_supertux.sh"
    bench/window_vs_supertux.sh
fi
