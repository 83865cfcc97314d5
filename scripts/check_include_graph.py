#!/usr/bin/env python3
"""Checks that the application's libraries include each other without a cycle.

Each source file belongs to one unit: the camera controller (every MainViewController* file,
wherever its part lives, and the helpers that work on the controller), the application shell
(app/), the leaf library of shared kinds and helpers (common/), or the standalone classes of its
folder. A class goes whole to one unit: its header and every file of its parts
(`Class.h`, `Class.cpp`, `Class+Part.cpp` in one folder) go where any of them puts it, so that a
header is never in a unit below the code that defines it. A unit may include a unit below it; the
check prints every include that closes a cycle and fails when there is one.

The build makes one static library of each unit from the same sorting (`--units`).

Usage: check_include_graph.py [SOURCE_DIR] [--graph | --units]
"""
import os
import re
import sys

FOLDERS = ["app", "artwork", "common", "camera_roll", "camera_screen", "capture", "manual_screens",
           "onboarding", "preview", "settings", "widget"]
LEAF = "common"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def controller_helper(text):
    # Helpers that exist only to work on the controller belong to it.
    return '#include "capture/MainViewController.h"' in text


def unit_of(path, text):
    folder, name = path.split("/", 1)[0], os.path.basename(path)
    if name.startswith("MainViewController"):
        return "controller"
    if folder == "app":
        return "shell"
    if controller_helper(text):
        return "controller"
    return folder


def class_of(path):
    # `folder/Class+Part.cpp` and `folder/Class.h` are files of one class, `folder/Class`.
    stem = os.path.splitext(path)[0]
    folder, name = os.path.dirname(stem), os.path.basename(stem)
    return os.path.join(folder, name.split("+", 1)[0])


def sort_units(root):
    units, includes = {}, {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                units[rel] = unit_of(rel, text)
                includes[rel] = INCLUDE.findall(text)
    # A class whose part works on the controller belongs to the controller whole.
    controller_classes = {class_of(rel) for rel, unit in units.items()
                          if unit == "controller" and not os.path.basename(rel).startswith("MainViewController")}
    for rel in units:
        if class_of(rel) in controller_classes:
            units[rel] = "controller"
    return units, includes


def scan(root):
    units, includes = sort_units(root)
    edges = {}
    for rel, incs in includes.items():
        for inc in incs:
            if inc in units and units[inc] != units[rel]:
                edges.setdefault((units[rel], units[inc]), []).append((rel, inc))
    return edges


def cycles(edges):
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    # Tarjan's strongly connected components: any component of more than one unit is a cycle.
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main(argv):
    root = next((a for a in argv[1:] if not a.startswith("--")), os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if "--units" in argv:
        units, _ = sort_units(root)
        for rel in sorted(units):
            if rel.endswith(".cpp"):
                print(f"{units[rel]} {rel}")
        return 0
    edges = scan(root)
    if "--graph" in argv:
        for (a, b), files in sorted(edges.items()):
            print(f"{a} -> {b}  ({len(files)} includes, e.g. {files[0][0]} -> {files[0][1]})")
    found = cycles(edges)
    # The leaf library includes nothing of the application's other units.
    leaf = sorted((src, inc) for (a, b), files in edges.items() if a == LEAF for src, inc in files)
    for src, inc in leaf:
        print(f"the leaf library includes another unit: {src} includes {inc}")
    for comp in found:
        print("cycle between: " + ", ".join(comp))
        members = set(comp)
        for (a, b), files in sorted(edges.items()):
            if a in members and b in members:
                for src, inc in files:
                    print(f"  {a} -> {b}: {src} includes {inc}")
    return 1 if found or leaf else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
