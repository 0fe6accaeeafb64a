#!/usr/bin/env bash
# Builds every fuzz target (clang; the targets and the code they reach with
# coverage, ASan and UBSan) and runs them all side by side, one core each,
# for SECONDS (default 300). Seeds come from fuzz/corpus/NAME; what a run
# learns goes to build-fuzz/corpus/NAME, findings to build-fuzz/findings/NAME.
# At the end one line per target: executions, edges (cov) and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBROLT_FUZZ=ON -DBROLT_TESTS=OFF -DBROLT_BENCH=OFF "${launcher[@]}" >/dev/null
targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j"${JOBS:-6}" --target "${targets[@]}"

# The UBSan findings stop a target like the ASan ones do.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan.supp
pids=()
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name" "fuzz/corpus/$name"
  (cd "build-fuzz/findings/$name" &&
   exec ../../"$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
     ../../corpus/"$name" ../../../fuzz/corpus/"$name" >../"$name".log 2>&1) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

for t in "${targets[@]}"; do
  name=${t#fuzz_}
  log=build-fuzz/findings/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  found=$(find "build-fuzz/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-10s executions %-10s edges %-6s findings %s\n' "$name" "$runs" "$edges" "$found"
done
