#!/usr/bin/env python3
"""Prints the include graph between the source folders and fails (exit 1) on an include
from a lower floor into a higher one, on an include that resolves to no file, or on a
cycle between folders.

The floors and what each may use are read from the vx_floor(...) calls of src/CMakeLists.txt
and sim/CMakeLists.txt, the programs from their add_executable(...) and
target_link_libraries(...): the build and this check share one floor map. A quoted include
resolves as the compiler resolves it: the including file's own folder first, then the
include folders (src/, the generated headers, sim/).

Usage: python3 tools/layers.py [REPO [MAP]]
REPO is the tree checked (default: this repository); MAP the tree whose CMake files give the
floor map (default: REPO)."""
import re
import sys
from pathlib import Path

# The folders whose CMake files hold floors, in the order the compiler searches them.
MAP_FILES = ["src/CMakeLists.txt", "sim/CMakeLists.txt"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
COMMENT = re.compile(r"#[^\n]*")


def calls(text, command):
    """The argument lists of every call of command, comments left out."""
    pattern = re.compile(r"\b" + re.escape(command) + r"\(([^)]*)\)", re.I)
    return [args.split() for args in pattern.findall(COMMENT.sub("", text))]


def sections(args, keywords):
    found, current = {}, None
    for arg in args:
        if arg in keywords:
            current = found.setdefault(arg, [])
        elif current is not None:
            current.append(arg)
    return found


class FloorMap:
    def __init__(self, map_root):
        self.folders = {}     # folder (relative to the repository) -> floor
        self.links = {}       # floor or program -> what it links
        self.programs = {}    # a program's own source file -> program
        self.include_dirs = []
        self.generated = {}   # generated header, as included -> the file it is made from
        for name in MAP_FILES:
            path = map_root / name
            if path.exists():
                self.read(Path(name).parent, path.read_text())

    def read(self, base, text):
        self.include_dirs.append(base)
        for args in calls(text, "vx_floor"):
            found = sections(args[1:], {"DIRS", "LINK"})
            self.links[args[0]] = found.get("LINK", [])
            for folder in found.get("DIRS", []):
                self.folders[(base / folder).as_posix()] = args[0]
        for args in calls(text, "configure_file"):
            made = re.match(r"\$\{CMAKE_CURRENT_BINARY_DIR\}/generated/(.+)", args[1])
            if made:
                self.generated[made.group(1)] = (base / args[0]).as_posix()
        for args in calls(text, "add_executable"):
            for source in args[1:]:
                self.programs[(base / source).as_posix()] = args[0]
        for args in calls(text, "target_link_libraries"):
            if args[0] not in self.links:
                self.links[args[0]] = [a for a in args[1:] if a not in ("PRIVATE", "PUBLIC", "INTERFACE")]

    def unit_of(self, path):
        """The program a source file is the main file of, else the floor of its folder."""
        return self.programs.get(path) or self.folders.get(Path(path).parent.as_posix())

    def may_use(self, unit):
        """The floors a floor or program links, directly or through the floors beneath."""
        seen, todo = set(), list(self.links.get(unit, []))
        while todo:
            floor = todo.pop()
            if floor in seen or floor not in self.links:
                continue
            seen.add(floor)
            todo += self.links[floor]
        return seen

    def resolve(self, repo, including, target):
        """The file a quoted include names, relative to the repository; None if none."""
        for folder in [Path(including).parent] + self.include_dirs:
            if (repo / folder / target).is_file():
                return (folder / target).as_posix()
            if folder == Path("src") and target in self.generated:
                return self.generated[target]
        return None


def sources(repo):
    for top in ("src", "sim"):
        for path in sorted((repo / top).rglob("*")):
            if path.suffix in (".h", ".cpp", ".in"):
                yield path.relative_to(repo).as_posix()


def node_of(floors, path):
    """A folder, or for a program's main file the program."""
    return floors.programs.get(path) or Path(path).parent.as_posix()


def include_graph(repo, floors):
    edges, faults = {}, []
    for path in sources(repo):
        for target in INCLUDE.findall((repo / path).read_text(errors="replace")):
            found = floors.resolve(repo, path, target)
            if found is None:
                faults.append(f"include of no file: {path} -> {target}")
                continue
            a, b = node_of(floors, path), node_of(floors, found)
            if a != b:
                edges.setdefault((a, b), []).append((path, found, target))
    return edges, faults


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
    here = Path(__file__).resolve().parent.parent
    repo = Path(sys.argv[1]) if len(sys.argv) > 1 else here
    floors = FloorMap(Path(sys.argv[2]) if len(sys.argv) > 2 else repo)
    edges, faults = include_graph(repo, floors)
    for (a, b), lines in sorted(edges.items()):
        print(f"{a} -> {b} ({len(lines)})")
        for path, found, target in lines:
            fa, fb = floors.unit_of(path), floors.unit_of(found)
            if fa is None or fb is None:
                faults.append(f"folder without a floor: {Path(path if fa is None else found).parent.as_posix()}")
            elif fa != fb and fb not in floors.may_use(fa):
                faults.append(f"upward include {fa} -> {fb}: {path} -> {target}")
    faults += ["folder cycle: " + " -> ".join(c) for c in cycles(edges)]
    for fault in dict.fromkeys(faults):
        print("FAIL", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
