#!/usr/bin/env python3
"""Prints the include graph between the source folders and fails (exit 1) on an include
from a lower floor into a higher one or on a cycle between folders.

Usage: python3 tools/layers.py [REPO]"""
import re
import sys
from pathlib import Path

# Each floor and the floors it may include; a folder belongs to exactly one floor.
FLOORS = {
    "core": ["core"],
    "settings": ["settings"],
    "model": ["model"],
    "link": ["link"],
    "flash": ["loadwell", "flash"],
    "samples": ["samples"],
    "ui": ["registers", "stream", "demo", "production", "firmware"],
    "app": ["app"],
    "sim": ["sim"],
    "cli": ["cli"],
}
MAY_USE = {
    "core": [],
    "settings": ["core"],
    "model": ["core"],
    "link": ["core", "settings", "model"],
    "flash": ["core", "settings", "model", "link"],
    "samples": ["core", "settings", "model"],
    "ui": ["core", "settings", "model", "link", "flash", "samples"],
    "app": ["core", "settings", "model", "link", "flash", "samples", "ui"],
    "sim": ["core", "settings", "model", "link", "flash"],
    "cli": ["core", "settings", "model", "link", "flash", "samples", "sim"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def floor_of(folder):
    for floor, folders in FLOORS.items():
        if folder in folders:
            return floor
    return None


def sources(repo):
    for path in sorted((repo / "src").rglob("*")):
        if path.suffix in (".h", ".cpp", ".in"):
            yield path.relative_to(repo / "src").parts[0], path
    for path in sorted((repo / "sim").glob("*")):
        if path.suffix in (".h", ".cpp"):
            yield "sim", path


def include_graph(repo):
    edges = {}
    for folder, path in sources(repo):
        for target in INCLUDE.findall(path.read_text(errors="replace")):
            to = target.split("/")[0] if "/" in target else folder
            if to != folder:
                edges.setdefault((folder, to), []).append(f"{path.relative_to(repo)} -> {target}")
    return edges


def cycles(edges):
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    found, state = [], {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                found.append(trail[trail.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return found


def main():
    repo = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    edges = include_graph(repo)
    faults = []
    for (a, b), lines in sorted(edges.items()):
        print(f"{a} -> {b} ({len(lines)})")
        fa, fb = floor_of(a), floor_of(b)
        if fa is None or fb is None:
            faults.append(f"folder without a floor: {a if fa is None else b}")
        elif fa != fb and fb not in MAY_USE[fa]:
            faults.append(f"upward include {fa} -> {fb}: " + "; ".join(lines))
    faults += ["folder cycle: " + " -> ".join(c) for c in cycles(edges)]
    for fault in faults:
        print("FAIL", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
