#!/usr/bin/env bash
# Brolt and SuperTux side by side, each in a window on an X display of its own
# (Xvfb): processor time and resident memory over the same seconds in a level,
# sampled from /proc, a few runs a renderer, on each game's default renderer and
# on SDL's software renderer; the first drawn window frame from exec; then
# Brolt alone: the frame with 100 walkers drawn in a window.
#
# Needs Xvfb and SuperTux 0.6.3 (Debian: xvfb, supertux). Both games stand in
# their first level, nobody playing. Usage:
#   bench/window_vs_supertux.sh [SECONDS_SAMPLED [RUNS]]     (default 30 and 3)
# Targets: Brolt at most half of SuperTux's processor and memory on each
# renderer, under 80 MB resident everywhere; first frame under 100 ms; 100
# walkers under 2 ms in the window.
set -euo pipefail
cd "$(dirname "$0")/.."
sampled=${1:-30}
runs=${2:-3}
warmup=5
supertux=$(command -v supertux2 || echo /usr/games/supertux2)
level=/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl
for need in Xvfb "$supertux"; do
    command -v "$need" >/dev/null || { echo "needs $need (Debian packages xvfb and supertux)" >&2; exit 1; }
done
[ -f "$level" ] || { echo "SuperTux's first level is not at $level" >&2; exit 1; }

source ./deps.sh
brolt_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${BROLT_JOBS:-$(nproc)}" --target brolt bench_drawn_frames >/dev/null

work=$(mktemp -d)
xvfb_pid=
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    xvfb_pid=
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Starts an X server on a free display; sets display and xvfb_pid.
start_xvfb() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    display=":$(head -n1 "$work/display")"
}

# Processor ticks (user + system, every thread) of a process.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# Samples process $1 for $sampled seconds; prints "cpu% rss_mean_MB rss_max_MB threads gl".
sample() {
    local pid=$1 hz t0 t1 w0 w1 sum=0 n=0 max=0 r
    hz=$(getconf CLK_TCK)
    t0=$(ticks "$pid"); w0=$(date +%s%N)
    for _ in $(seq "$sampled"); do
        sleep 1
        r=$(rss_kb "$pid")
        sum=$((sum + r)); n=$((n + 1)); [ "$r" -gt "$max" ] && max=$r
    done
    t1=$(ticks "$pid"); w1=$(date +%s%N)
    local gl=no
    grep -qE 'libLLVM|libGLX_mesa|swrast_dri|libgallium' "/proc/$pid/maps" && gl=yes
    awk -v dt=$((t1 - t0)) -v hz="$hz" -v ns=$((w1 - w0)) -v sum="$sum" -v n="$n" -v max="$max" \
        -v threads="$(awk '/^Threads/ { print $2 }' "/proc/$pid/status")" -v gl="$gl" \
        'BEGIN { printf "%.1f %.1f %.1f %d %s\n", 100 * dt / hz / (ns / 1e9), sum / n / 1024, max / 1024, threads, gl }'
}

# run GAME RENDERER: one game in a level on its own display, sampled.
run() {
    local game=$1 renderer=$2 pid
    start_xvfb
    local env=(DISPLAY="$display" SDL_VIDEODRIVER=x11)
    [ "$renderer" = software ] && env+=(SDL_RENDER_DRIVER=software)
    rm -rf "$work/data"
    mkdir -p "$work/data"
    if [ "$game" = brolt ]; then
        env "${env[@]}" build/brolt --data-dir "$work/data" --start play:2 >/dev/null 2>&1 &
    else
        local st=(--renderer auto)
        [ "$renderer" = software ] && st=(--renderer sdl)
        env "${env[@]}" "$supertux" --userdir "$work/data" -w -g 1136x640 "${st[@]}" "$level" >/dev/null 2>&1 &
    fi
    pid=$!
    sleep "$warmup"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$game did not start" >&2
        stop_xvfb
        return 1
    fi
    sample "$pid"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    stop_xvfb
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== In a level, ${sampled} s sampled after ${warmup} s, ${runs} runs a renderer"
echo
echo "| renderer | game | run | CPU % | RSS mean MB | RSS max MB | threads | GL loaded |"
echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
: >"$work/results"
for renderer in default software; do
    for i in $(seq "$runs"); do
        for game in brolt supertux; do
            if line=$(run "$game" "$renderer"); then
                echo "$renderer $game $line" >>"$work/results"
                read -r cpu mean max threads gl <<<"$line"
                echo "| $renderer | $game | $i | $cpu | $mean | $max | $threads | $gl |"
            fi
        done
    done
done
echo
echo "Medians of the runs, and Brolt's share of SuperTux's (target: at most 0.5; Brolt under 80 MB):"
echo
echo "| renderer | Brolt CPU % | SuperTux CPU % | CPU share | Brolt RSS MB | SuperTux RSS MB | memory share |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for renderer in default software; do
    m() { awk -v r="$renderer" -v g="$1" -v c="$2" '$1 == r && $2 == g { print $c }' "$work/results" | median; }
    bc=$(m brolt 3); sc=$(m supertux 3); bm=$(m brolt 4); sm=$(m supertux 4)
    awk -v r="$renderer" -v bc="$bc" -v sc="$sc" -v bm="$bm" -v sm="$sm" \
        'BEGIN { printf "| %s | %.1f | %.1f | %.2f | %.1f | %.1f | %.2f |\n", r, bc, sc, bc / sc, bm, sm, bm / sm }'
done

echo
echo "== First drawn window frame from exec (the first frame handed to the display), median of 11 runs"
# A shim in front of SDL notes the time the first frame is shown, for any SDL game.
cat >"$work/first_frame.c" <<'SHIM'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
static void shown(void) {
    static int done;
    if (done) return;
    done = 1;
    struct timespec t, cpu;
    clock_gettime(CLOCK_REALTIME, &t);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    FILE* out = fopen(getenv("FIRST_FRAME_FILE"), "w");
    if (!out) return;
    fprintf(out, "%lld %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec,
            (long long)cpu.tv_sec * 1000000000LL + cpu.tv_nsec);
    fclose(out);
}
int SDL_UpdateWindowSurface(void* w) {
    int (*real)(void*) = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int r = real(w);
    shown();
    return r;
}
void SDL_RenderPresent(void* r) {
    ((void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent"))(r);
    shown();
}
void SDL_GL_SwapWindow(void* w) {
    ((void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"))(w);
    shown();
}
SHIM
cc -O2 -shared -fPIC -o "$work/first_frame.so" "$work/first_frame.c" -ldl
# first_frame GAME RENDERER: milliseconds from exec to the first frame shown,
# and the processor time the game had spent by then (the part a busy machine
# does not stretch).
first_frame() {
    local game=$1 renderer=$2 pid s
    local env=(DISPLAY="$display" SDL_VIDEODRIVER=x11 LD_PRELOAD="$work/first_frame.so" FIRST_FRAME_FILE="$work/shown")
    [ "$renderer" = software ] && env+=(SDL_RENDER_DRIVER=software)
    rm -f "$work/shown"
    s=$(date +%s%N)
    if [ "$game" = brolt ]; then
        env "${env[@]}" build/brolt --data-dir "$work/data-first" >/dev/null 2>&1 &
    else
        local st=(--renderer auto)
        [ "$renderer" = software ] && st=(--renderer sdl)
        env "${env[@]}" "$supertux" --userdir "$work/data-first" -w -g 1136x640 "${st[@]}" "$level" >/dev/null 2>&1 &
    fi
    pid=$!
    for _ in $(seq 200); do [ -s "$work/shown" ] && break; sleep 0.025; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local at cpu
    [ -s "$work/shown" ] && read -r at cpu <"$work/shown" && echo "$(((at - s) / 1000000)) $((cpu / 1000000))"
}
echo
echo "| renderer | Brolt ms | Brolt CPU ms | SuperTux ms | SuperTux CPU ms |"
echo "| --- | --- | --- | --- | --- |"
for renderer in default software; do
    start_xvfb
    for game in brolt supertux; do
        for _ in $(seq 11); do first_frame "$game" "$renderer"; done >"$work/first_$game"
    done
    col() { awk -v c="$2" '{ print $c }' "$work/first_$1" | median; }
    echo "| $renderer | $(col brolt 1) | $(col brolt 2) | $(col supertux 1) | $(col supertux 2) |"
    stop_xvfb
done

echo
echo "== 100 walkers drawn: headless, and in a window on the X display"
start_xvfb
SDL_VIDEODRIVER=x11 DISPLAY="$display" build/bench_drawn_frames --benchmark_filter='DrawnFrameWalkers' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|Benchmark'
stop_xvfb
