#!/usr/bin/env python3
"""Runs two builds of bench_sand in turn, round after round, and prints each case's minimum and
median ns_per_grain_step over every repetition of every round (aggregate rows left out), so a
change is judged against the noise of a shared machine rather than one run.

    bench/sand/alternate.py OLD_BINARY NEW_BINARY [ROUNDS] [-- extra benchmark flags]
"""
import json
import statistics
import subprocess
import sys


def run(binary, extra):
    out = subprocess.run(
        [binary, "--benchmark_repetitions=5", "--benchmark_format=json"] + extra,
        check=True, capture_output=True, text=True).stdout
    rows = json.loads(out)["benchmarks"]
    return [(r["run_name"], r["ns_per_grain_step"]) for r in rows
            if r.get("run_type") == "iteration" and "ns_per_grain_step" in r]


def main():
    args = sys.argv[1:]
    extra = args[args.index("--") + 1:] if "--" in args else []
    args = args[:args.index("--")] if "--" in args else args
    old, new = args[0], args[1]
    rounds = int(args[2]) if len(args) > 2 else 5
    samples = {}  # (case, which) -> values
    order = []
    for r in range(rounds):
        for which, binary in (("old", old), ("new", new)):
            for case, value in run(binary, extra):
                if case not in order:
                    order.append(case)
                samples.setdefault((case, which), []).append(value)
        print(f"round {r + 1} of {rounds} done", file=sys.stderr)
    print(f"{'case':58} {'old min':>8} {'old med':>8} {'new min':>8} {'new med':>8}")
    for case in order:
        o = samples.get((case, "old"), [float("nan")])
        n = samples.get((case, "new"), [float("nan")])
        print(f"{case:58} {min(o):8.2f} {statistics.median(o):8.2f} "
              f"{min(n):8.2f} {statistics.median(n):8.2f}")


if __name__ == "__main__":
    main()
