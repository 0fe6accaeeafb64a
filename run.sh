#!/usr/bin/env bash
# Builds an optimised Brolt and starts it; arguments go to the game.
# The first build shows its progress; later ones stay quiet unless they fail.
set -euo pipefail
cd "$(dirname "$0")"
source ./deps.sh
brolt_install_deps
if [ ! -x build-release/brolt ]; then
  echo "First build of Brolt (a few minutes; later starts are quick)..."
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBROLT_TESTS=OFF -DBROLT_BENCH=OFF >/dev/null
  cmake --build build-release -j"$(nproc)"
else
  log=build-release/last-build.log
  if ! { cmake -S . -B build-release >"$log" 2>&1 && cmake --build build-release -j"$(nproc)" >>"$log" 2>&1; }; then
    cat "$log" >&2
    echo "run.sh: the build failed (above; also in $log)" >&2
    exit 1
  fi
fi
exec ./build-release/brolt "$@"
