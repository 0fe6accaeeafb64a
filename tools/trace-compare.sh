#!/usr/bin/env bash
# Replays every recorded run (content/replays/*.txt) with two builds of the game
# on the same content and compares their traces byte for byte: a change meant
# to keep behaviour must leave every trace as it was.
#   tools/trace-compare.sh OLD_BROLT NEW_BROLT [RES_DIR]
# RES_DIR defaults to the res folder beside NEW_BROLT. Prints one line a run
# that differs (with the first differing frame) and exits 1 if any does.
set -euo pipefail
cd "$(dirname "$0")/.."
old=${1:?usage: $0 OLD_BROLT NEW_BROLT [RES_DIR]}
new=${2:?usage: $0 OLD_BROLT NEW_BROLT [RES_DIR]}
res=${3:-$(dirname "$new")/res}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run() {  # binary script level tag: the trace in $work/TAG-NAME/
    local dir="$work/$4-$(basename "$2" .txt)"
    mkdir -p "$dir/data"
    local frames
    frames=$(awk '$1 ~ /^[0-9]+$/ && $1 > m { m = $1 } END { print m + 600 }' "$2")
    "$1" --headless --res-dir "$res" --data-dir "$dir/data" --start "play:$3" --input "$2" \
        --trace "$dir/trace.jsonl" --frames "$frames" >/dev/null 2>&1 || true
}

differ=0 total=0
for script in content/replays/*.txt; do
    name=$(basename "$script" .txt)
    level=${name%%-*}
    [[ $level =~ ^[0-9]+$ ]] || continue
    run "$old" "$script" "$level" old &
    run "$new" "$script" "$level" new
    wait
    a="$work/old-$name/trace.jsonl" b="$work/new-$name/trace.jsonl"
    total=$((total + 1))
    if [ ! -s "$a" ] && [ ! -s "$b" ]; then
        echo "$name: neither build wrote a trace (no level $level?)"
    elif ! cmp -s "$a" "$b"; then
        differ=$((differ + 1))
        echo "$name: traces differ ($(cmp "$a" "$b" 2>&1 | head -1 || true))"
    fi
done
echo "$total runs, $differ differ"
[ "$differ" -eq 0 ]
