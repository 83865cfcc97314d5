#!/usr/bin/env python3
"""Checks the layers of the application's own code: no cycle between its libraries, and no way
round them.

Each source file belongs to one unit: the camera controller (every MainViewController* file,
wherever its part lives, and the classes listed in CONTROLLER_PARTS, which exist only to work on
the controller), the application shell (app/), the leaf library of shared kinds and helpers
(common/), or the standalone classes of its folder. A class goes whole to one unit: its header and
every file of its parts (`Class.h`, `Class.cpp`, `Class+Part.cpp` in one folder) go where any of
them puts it, so that a header is never in a unit below the code that defines it. A unit may
include a unit below it. The check fails, printing each include at fault, when
- includes close a cycle between units;
- the leaf library includes another unit;
- a standalone class includes the controller's header: a screen or control reaches the controller
  through a delegate protocol, never by its header, and a class is a part of the controller only
  by being listed here;
- the platform layer or the widget extension includes the application's code.
Includes are read in both forms ("..." and <...>) and relative ones are resolved from the file's
folder.

The build makes one static library of each unit from the same sorting (`--units`).

Usage: check_include_graph.py [SOURCE_DIR] [--graph | --units]
"""
import os
import re
import sys

FOLDERS = ["app", "artwork", "common", "camera_roll", "camera_screen", "capture", "manual_screens",
           "onboarding", "preview", "settings", "widget"]
LEAF = "common"
CONTROLLER_HEADER = "capture/MainViewController.h"
# Classes that are parts of the controller without its name: each works on the controller's own
# state for one of its parts.
CONTROLLER_PARTS = {
    "camera_screen/CameraRollTransition",
    "capture/CapturesInFlightTask",
    "capture/CaptureRequestSteps",
    "capture/ManualDeviceSteps",
    "capture/ManualScreenControls",
}
# What the platform layer and the widget extension may never include: the application's units
# (the widget extension shares only the platform layer and the resources with the application).
APPLICATION_FOLDERS = [f for f in FOLDERS if f != "widget"]
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.M)


def unit_of(path):
    folder, name = path.split("/", 1)[0], os.path.basename(path)
    if name.startswith("MainViewController"):
        return "controller"
    if folder == "app":
        return "shell"
    if class_of(path) in CONTROLLER_PARTS:
        return "controller"
    return folder


def resolve(rel, inc, known):
    # An include names a file from the source folder, or from the including file's own folder.
    if inc in known:
        return inc
    local = os.path.normpath(os.path.join(os.path.dirname(rel), inc)).replace(os.sep, "/")
    return local if local in known else inc


def class_of(path):
    # `folder/Class+Part.cpp` and `folder/Class.h` are files of one class, `folder/Class`.
    stem = os.path.splitext(path)[0]
    folder, name = os.path.dirname(stem), os.path.basename(stem)
    return os.path.join(folder, name.split("+", 1)[0])


def read_sources(root, folders):
    texts = {}
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as fh:
                    texts[rel] = fh.read()
    return texts


def sort_units(root):
    texts = read_sources(root, FOLDERS)
    units = {rel: unit_of(rel) for rel in texts}
    includes = {rel: [resolve(rel, inc, texts) for inc in INCLUDE.findall(text)] for rel, text in texts.items()}
    return units, includes


def scan(root):
    units, includes = sort_units(root)
    edges = {}
    for rel, incs in includes.items():
        for inc in incs:
            if inc in units and units[inc] != units[rel]:
                edges.setdefault((units[rel], units[inc]), []).append((rel, inc))
    return edges


def controller_header_includes(root):
    units, includes = sort_units(root)
    return sorted((rel, inc) for rel, incs in includes.items() for inc in incs
                  if inc == CONTROLLER_HEADER and units[rel] not in ("controller", "shell"))


def application_includes(root, folders):
    texts = read_sources(root, folders)
    found = []
    for rel, text in texts.items():
        for inc in INCLUDE.findall(text):
            target = resolve(rel, inc, {})
            if target.split("/", 1)[0] in APPLICATION_FOLDERS and "/" in target:
                found.append((rel, target))
    return sorted(found)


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
    upward = controller_header_includes(root)
    for src, inc in upward:
        print(f"a class outside the controller includes its header: {src} includes {inc} "
              "(reach the controller through a delegate protocol)")
    below = application_includes(root, ["platform", "widget"])
    for src, inc in below:
        print(f"the platform layer or the widget extension includes the application: {src} includes {inc}")
    for comp in found:
        print("cycle between: " + ", ".join(comp))
        members = set(comp)
        for (a, b), files in sorted(edges.items()):
            if a in members and b in members:
                for src, inc in files:
                    print(f"  {a} -> {b}: {src} includes {inc}")
    return 1 if found or leaf or upward or below else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
