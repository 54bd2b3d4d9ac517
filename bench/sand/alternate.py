#!/usr/bin/env python3
"""Runs builds of bench_sand in turn, round after round, and prints each case's minimum and
median ns_per_grain_step over every repetition of every round (aggregate rows left out), so a
change is judged against the noise of a shared machine rather than one run.

    bench/sand/alternate.py [--rounds N] BINARY... [-- extra benchmark flags]

The first binary is the baseline; columns follow the order given.
"""
import json
import os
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
    rounds = 5
    if args and args[0] == "--rounds":
        rounds = int(args[1])
        args = args[2:]
    binaries = args
    names = [os.path.basename(b) for b in binaries]
    samples = {}  # (case, binary) -> values
    order = []
    for r in range(rounds):
        for binary in binaries:
            for case, value in run(binary, extra):
                if case not in order:
                    order.append(case)
                samples.setdefault((case, binary), []).append(value)
        print(f"round {r + 1} of {rounds} done", file=sys.stderr)
    print("min / median ns_per_grain_step: " + ", ".join(names))
    for case in order:
        cells = []
        for binary in binaries:
            v = samples.get((case, binary), [float("nan")])
            cells.append(f"{min(v):6.2f} {statistics.median(v):6.2f}")
        print(f"{case.replace('BM_AdvanceSandWorld/', ''):34} " + " | ".join(cells))


if __name__ == "__main__":
    main()
