#!/usr/bin/env python3
"""Checks that the ctest entries one test executable is split into run each of its cases once.

Arguments: the executable, then every entry's selections (FUNCTION or FUNCTION:TAG, as QtTest
takes them), the entries separated by a lone "--".
"""
import collections
import subprocess
import sys


def main():
    program, selections = sys.argv[1], [s for s in sys.argv[2:] if s != "--"]
    listing = subprocess.run([program, "-datatags"], capture_output=True, text=True, check=True).stdout
    cases = collections.defaultdict(list)
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) >= 2:
            cases[parts[1]].append(parts[2] if len(parts) > 2 else "")
    runs = collections.Counter()
    for selection in selections:
        function, _, tag = selection.partition(":")
        for case in cases.get(function, []) if not tag else [tag]:
            runs[(function, case)] += 1
    name = lambda function, tag: f"{function}:{tag}" if tag else function
    problems = [f"{name(f, t)} runs {runs[(f, t)]} times" for f, tags in cases.items() for t in tags if runs[(f, t)] != 1]
    problems += [f"{name(f, t)} is no case of the program" for f, t in runs if t not in cases.get(f, [])]
    for problem in problems:
        print("FAIL", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
