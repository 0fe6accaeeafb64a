#!/usr/bin/env bash
# Builds every fuzz target (clang; the targets and the code they reach with
# coverage, ASan and UBSan) and runs them side by side, one core each, at
# most FUZZ_AT_ONCE (default 4) at a time, each for SECONDS (default 300).
# Seeds come from fuzz/corpus/NAME; what a run learns goes to
# build-fuzz/corpus/NAME, findings to build-fuzz/findings/NAME. A target
# whose source says "fuzz-max-len: N" is given inputs of up to N bytes.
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
atOnce=${FUZZ_AT_ONCE:-4}   # the machine is shared with other work
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name" "fuzz/corpus/$name"
  length=()
  maxLen=$(grep -o 'fuzz-max-len: [0-9]*' "fuzz/$t.cpp" | grep -o '[0-9]*$' || true)
  [ -n "$maxLen" ] && length=(-max_len="$maxLen")
  while [ "$(jobs -rp | wc -l)" -ge "$atOnce" ]; do wait -n || true; done
  (cd "build-fuzz/findings/$name" &&
   exec ../../"$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
     "${length[@]}" ../../corpus/"$name" ../../../fuzz/corpus/"$name" >../"$name".log 2>&1) &
done
wait || true

for t in "${targets[@]}"; do
  name=${t#fuzz_}
  log=build-fuzz/findings/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  found=$(find "build-fuzz/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-13s executions %-10s edges %-6s findings %s\n' "$name" "$runs" "$edges" "$found"
done
