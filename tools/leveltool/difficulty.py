#!/usr/bin/env python3
"""The difficulty climb: the level bot's random explorer over every level.

    tools/leveltool/difficulty.py [--runs N] [--jobs N] [--out FILE] [LEVEL...]

Runs `levelbot --level N --explore RUNS` for levels 1 to 70 (or those named),
at most JOBS at a time, and writes a Markdown page (docs/difficulty.md, or
--out; "-" for the output) with, per level, how often its random runs end hurt
or dead per 100 columns crossed, how that compares with its neighbours, and
the mean of each decade.

The explorer seeds its random runs from the level number, so a figure changes
only when the level (or the game) does; RUNS sets how steady it is.

Boss levels (10, 20 ... 70) are listed but left out of the decade means and of
the neighbour comparison: a fight is a different kind of hard. A level's
neighbours are the two other levels on each side (the four nearest at the ends
of the run); it is out of line when it is over 1.5 times or under 0.6 times
their mean.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELBOT = os.path.join(ROOT, "build", "tools", "levelbot", "levelbot")
LINE = re.compile(r"level (\d+): (\d+) random runs, (\d+) end hurt or dead \((\d+) %\), "
                  r"([\d.]+) per 100 columns crossed, (\d+) columns on average")
HIGH, LOW = 1.5, 0.6


def is_boss(level):
    return level % 10 == 0


def explore(level, runs):
    done = subprocess.run([LEVELBOT, "--level", str(level), "--explore", str(runs), "--quiet"],
                          capture_output=True, text=True)
    found = LINE.search(done.stdout)
    if done.returncode != 0 or not found:
        raise RuntimeError("level %d: the explorer failed: %s" % (level, (done.stderr or done.stdout).strip()))
    return {"hurtShare": int(found.group(4)), "rate": float(found.group(5)), "columns": int(found.group(6))}


def neighbours(level, levels):
    """The two plain levels on each side of `level`, or the four nearest at the ends."""
    plain = [n for n in levels if not is_boss(n) and n != level]
    nearest = sorted(plain, key=lambda n: (abs(n - level), n))
    before = [n for n in nearest if n < level][:2]
    after = [n for n in nearest if n > level][:2]
    if len(before) < 2:
        after = [n for n in nearest if n > level][:4 - len(before)]
    if len(after) < 2:
        before = [n for n in nearest if n < level][:4 - len(after)]
    return sorted(before + after)


def page(results, runs):
    levels = sorted(results)
    out = ["# The difficulty climb", "",
           "Written by `tools/leveltool/difficulty.py --runs %d`; do not edit." % runs,
           "", "Each level's random runs (`levelbot --level N --explore %d`: right held, jumps of random" % runs,
           "length at random moments, now and then a pause) end at the first hurt, death or stall. Rate: how",
           "many end hurt or dead per 100 columns crossed. Runs: the share of runs that end so. Columns: how far",
           "a run gets on average, so the rate speaks of about that much of the level's opening.",
           "Neighbours: the rate over the mean of the two other levels on each side (boss levels skipped; the four",
           "nearest at the ends); over %.1f or under %.1f is out of line (marked **far**). Boss levels are listed" % (HIGH, LOW),
           "but take no part in the means: a fight is a different kind of hard.", "",
           "| Decade | Levels | Mean rate |", "| --- | --- | --- |"]
    for decade in range(0, 7):
        members = [n for n in levels if decade * 10 < n < decade * 10 + 10]
        if members:
            mean = sum(results[n]["rate"] for n in members) / len(members)
            out.append("| %d | %d–%d | %.2f |" % (decade + 1, members[0], members[-1], mean))
    out += ["", "| Level | Rate | Runs | Columns | Neighbours |", "| --- | --- | --- | --- | --- |"]
    for n in levels:
        r = results[n]
        if is_boss(n):
            ratio = "boss"
        else:
            around = [m for m in neighbours(n, levels)]
            mean = sum(results[m]["rate"] for m in around) / len(around) if around else 0
            ratio = "%.2f" % (r["rate"] / mean) if mean else "—"
            if mean and not LOW <= r["rate"] / mean <= HIGH:
                ratio += " **far**"
        out.append("| %d | %.2f | %d %% | %d | %s |" % (n, r["rate"], r["hurtShare"], r["columns"], ratio))
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "difficulty.md"))
    parser.add_argument("levels", nargs="*", type=int)
    args = parser.parse_args()
    if not os.access(LEVELBOT, os.X_OK):
        sys.exit("difficulty: %s: not built (cmake --build build)" % LEVELBOT)
    if args.runs < 1 or args.jobs < 1:
        sys.exit("difficulty: --runs and --jobs take a number of 1 or more")
    levels = args.levels or list(range(1, 71))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        try:
            results = dict(zip(levels, pool.map(lambda n: explore(n, args.runs), levels)))
        except RuntimeError as e:
            sys.exit("difficulty: %s" % e)
    text = page(results, args.runs)
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
