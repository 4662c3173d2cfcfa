#!/usr/bin/env python3
"""The structure's figures from the sources alone (no build needed):

  - the translation units that recompile when a ui/ or pages/ header changes (the worst one),
  - the files that include core/instrument.h,
  - the largest interface (pure virtual functions of one class),
  - the module pairs of src/ that include each other (a folder, or a lower library cut out of
    one, including one that includes it back).

Usage: scripts/structure-figures.py [--check | --check=PART,...] [--list-instrument]
  --check exits 1 when a budget is exceeded; --check=cycles,interface checks only those parts
  (recompile, instrument, interface, cycles).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREES = ["src", "tests", "tools", "bench", "fuzz"]
INCLUDE_DIRS = ["src", "tests", "tools", "fuzz"]
BUDGET_RECOMPILE = 40
BUDGET_INSTRUMENT = 25
BUDGET_INTERFACE = 40
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources():
    for tree in TREES:
        for dirpath, _, files in os.walk(os.path.join(ROOT, tree)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(dirpath, f), ROOT)


def resolve(including, name):
    for base in [os.path.dirname(including)] + INCLUDE_DIRS:
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(ROOT, path)):
            return path
    return None


def include_graph(files):
    graph = {}
    for f in files:
        with open(os.path.join(ROOT, f), encoding="utf-8", errors="replace") as fh:
            names = INCLUDE.findall(fh.read())
        graph[f] = {p for p in (resolve(f, n) for n in names) if p}
    return graph


def reach(graph, start):
    seen, todo = set(), [start]
    while todo:
        for n in graph.get(todo.pop(), ()):
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def lower_modules():
    """The libraries cut out of a folder (orbis_static_module or orbis_upper_module ... ONLY) in
    CMakeLists.txt:
    [(folder, file-name regex, module)]."""
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    variables = dict(re.findall(r'set\((\w+) "([^"]+)"\)', text))
    cuts = []
    for name, d, only in re.findall(r'orbis_(?:static|upper)_module\((\w+) DIR (\S+) ONLY "([^"]+)"', text):
        only = re.sub(r"\$\{(\w+)\}", lambda m: variables.get(m.group(1), ""), only)
        only = only.replace("\\\\", "\\")  # CMake's escaped backslash
        cuts.append((d, re.compile(r"(%s)[^/]*$" % only), name))
    return cuts


LOWER_CUTS = lower_modules()


def folder(path):
    """The module a source belongs to: its folder, or the lower library cut out of it."""
    parts = path.split("/")
    if parts[0] != "src" or len(parts) < 3:
        return None
    d = "/".join(parts[1:3]) if parts[1] == "pages" and len(parts) > 3 else parts[1]
    for cut_dir, pattern, name in LOWER_CUTS:
        if d == cut_dir and pattern.match(parts[-1]):
            return name
    return d


def largest_interface(files):
    best = (0, "")
    for f in files:
        if not f.endswith(".h"):
            continue
        text = open(os.path.join(ROOT, f), encoding="utf-8").read()
        for m in re.finditer(r"^(class|struct) (\w+)[^;]*?\{(.*?)^\};", text, re.M | re.S):
            n = len(re.findall(r"\)\s*(const\s*)?=\s*0\s*;", m.group(3)))
            best = max(best, (n, f"{f}: {m.group(2)}"))
    return best


def folder_cycles(graph):
    edges = {}
    for f, deps in graph.items():
        a = folder(f)
        if a is None:
            continue
        for d in deps:
            b = folder(d)
            if b and b != a:
                edges.setdefault(a, set()).add(b)
    pairs = []
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, ()):
                pairs.append((a, b))
    return pairs, edges


PARTS = ["recompile", "instrument", "interface", "cycles"]


def main():
    parts = checked_parts(PARTS)
    files = sorted(sources())
    graph = include_graph(files)
    units = [f for f in files if f.endswith(".cpp")]
    reached = {u: reach(graph, u) for u in units}
    worst = (0, "")
    for h in files:
        if h.endswith(".h") and (h.startswith("src/ui/") or h.startswith("src/pages/")):
            n = sum(1 for u in units if h in reached[u])
            worst = max(worst, (n, h))
    instrument = [f for f in files if "src/core/instrument.h" in graph[f]]
    interface = largest_interface(files)
    cycles, _ = folder_cycles(graph)
    src_instrument = [f for f in instrument if f.startswith("src/")]
    print(f"translation units: {len(units)}")
    print(f"worst ui/pages header: {worst[1]} reaches {worst[0]} units (budget {BUDGET_RECOMPILE})")
    print(f"files including core/instrument.h: {len(instrument)} "
          f"({len(src_instrument)} in src/; budget {BUDGET_INSTRUMENT})")
    print(f"largest interface: {interface[1]} with {interface[0]} pure virtuals "
          f"(budget {BUDGET_INTERFACE})")
    print(f"module pairs including each other: {len(cycles)}")
    for a, b in cycles:
        print(f"  {a} <-> {b}")
    if "--list-instrument" in sys.argv:
        print("\n".join(instrument))
    within = {
        "recompile": worst[0] <= BUDGET_RECOMPILE,
        "instrument": len(instrument) <= BUDGET_INSTRUMENT,
        "interface": interface[0] <= BUDGET_INTERFACE,
        "cycles": not cycles,
    }
    if parts is not None:
        failed = [p for p in parts if not within[p]]
        print(f"checked: {', '.join(parts)}; over budget: {', '.join(failed) or 'none'}")
        if failed:
            sys.exit(1)


def checked_parts(known):
    """The parts --check names (--check=cycles,interface), all of them for a bare --check, or
    None without --check."""
    for arg in sys.argv[1:]:
        if arg == "--check":
            return list(known)
        if arg.startswith("--check="):
            parts = [p for p in arg[len("--check="):].split(",") if p]
            unknown = [p for p in parts if p not in known]
            if unknown or not parts:
                sys.exit(f"--check takes parts among {', '.join(known)}; not {', '.join(unknown)}")
            return parts
    return None


main()
