#!/usr/bin/env python3
"""The unity build's sorting keeps apart the files that cannot share a translation unit, and only
those.

Each case writes two small source files (and any headers they include) into a scratch folder and
checks whether scripts/check_unity_names.py finds them clashing; then the sorting itself is run on
files that clash, with units enough and with too few.

Usage: unity_names_check_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

# (what the files do, {file: text}, whether they clash, a text the report names)
CASES = [
    ("helpers of one name and different parameters become overloads",
     {"A.cpp": "namespace {\nint scale(int v) { return v * 2; }\n}\nint a() { return scale(1); }\n",
      "B.cpp": "namespace {\ndouble scale(double v) { return v / 2; }\n}\ndouble b() { return scale(1); }\n"},
     True, "`scale`"),
    ("a helper whose name the other file uses for something of its own",
     {"A.cpp": "namespace ui {\nnamespace {\nstruct Case { int n; };\n}\n}\n",
      "B.cpp": "namespace ui {\nvoid f() {\n    struct Case { int m; };\n    Case c{1};\n    (void)c;\n}\n}\n"},
     True, "`ui::Case`"),
    ("a helper reached through a using-directive",
     {"A.cpp": "namespace shutter_test {\nnamespace {\nconst int kBox = 4;\n}\n}\n",
      "B.cpp": "namespace shutter_test { int g(); }\nusing namespace shutter_test;\nconst int kSide = 2;\n"
               "int h() { const int kBox = 3; return kBox * kSide; }\n"},
     True, "`shutter_test::kBox`"),
    ("each file's helpers in a namespace of its own, of one name, kind and alias",
     {"A.cpp": "namespace shutter_test {\nnamespace {\nusing Draw = int;\nconst int kBox = 4;\n"
               "int scale(int v) { return v * kBox; }\n}\n}\n",
      "B.cpp": "namespace timer_test {\nnamespace {\nusing Draw = double;\nconst double kBox = 2;\n"
               "double scale(double v) { return v / kBox; }\n}\n}\n"},
     False, ""),
    ("static functions at namespace scope",
     {"A.cpp": "namespace media {\nstatic void warn() {}\n}\n",
      "B.cpp": "namespace media {\nstatic void warn(int level) {}\n}\n"},
     True, "`media::warn`"),
    ("constants at namespace scope, one of them initialised in parentheses",
     {"A.cpp": "struct Color { Color(double, double); };\nconst Color kOrange(1, 0.5);\n",
      "B.cpp": "struct Tint { int v; };\nconst Tint kOrange{3};\n"},
     True, "`kOrange`"),
    ("a macro left defined reaches the other file",
     {"A.cpp": "#define STEP(n) ((n) + 1)\nint a() { return STEP(1); }\n",
      "B.cpp": "int STEP = 3;\n"},
     True, "macro `STEP`"),
    ("using-declarations of one name from different namespaces",
     {"A.cpp": "namespace photos { enum class Status { a }; }\nnamespace {\nusing photos::Status;\n}\n",
      "B.cpp": "namespace location { enum class Status { b }; }\nnamespace {\nusing location::Status;\n}\n"},
     True, "`Status`"),
    ("two headers define one type differently",
     {"include/Table.h": "#pragma once\nnamespace ui {\nstruct IndexPath { int section; int row; };\n}\n",
      "include/Grid.h": "#pragma once\nnamespace ui {\nstruct IndexPath { int section; int item; };\n}\n",
      "A.cpp": '#include "include/Table.h"\n',
      "B.cpp": '#include "include/Grid.h"\n'},
     True, "`ui::IndexPath` is defined by both"),
    ("a file-local constant shadows one a header of the other file declares",
     {"include/Texts.h": "#pragma once\nnamespace widget {\ninline constexpr const char* kSpace = \" \";\n}\n",
      "A.cpp": "namespace widget {\nnamespace {\nconstexpr const char* kSpace = \"_\";\n}\n}\n",
      "B.cpp": '#include "include/Texts.h"\nnamespace widget { int b() { return 1; } }\n'},
     True, "declared by"),
    ("distinct helpers, a shared header and members of one class",
     {"include/Shape.h": "#pragma once\nstruct Shape { int area() const; int side() const; };\n",
      "A.cpp": '#include "include/Shape.h"\nnamespace {\nint squareOf(int v) { return v * v; }\n}\n'
               "int Shape::area() const { return squareOf(side()); }\n",
      "B.cpp": '#include "include/Shape.h"\nnamespace {\nint halfOf(int v) { return v / 2; }\n}\n'
               "int Shape::side() const { return halfOf(4); }\n"},
     False, ""),
    ("names only in comments, strings and #undef'd macros",
     {"A.cpp": "namespace {\nint helper() { return 1; }\n}\n#define LOCAL 1\nint a() { return helper() + LOCAL; }\n"
               "#undef LOCAL\n",
      "B.cpp": "// helper() is in the other file\nconst char* b() { return \"helper LOCAL\"; }\n#define LOCAL 2\n"
               "#undef LOCAL\n"},
     False, ""),
    ("a stray closing brace is left for the compiler to report, and what follows is still read",
     {"A.cpp": "namespace media {\n}\n}\nstatic void warn() {}\n",
      "B.cpp": "static void warn(int level) {}\n"},
     True, "`warn`"),
]


def write(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run(check, *args):
    result = subprocess.run([sys.executable, check, *args], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def plan(check, cache, size, root, sources):
    """The status of a --plan sort and the text of each unit it wrote."""
    prefix = os.path.join(root, "unit")
    status, output = run(check, "--cache", cache, "--plan", size, root, prefix, *sources)
    count = int(output.strip()) if status == 0 and output.strip().isdigit() else 0
    return status, [open(f"{prefix}_{i}.cpp", encoding="utf-8").read() for i in range(count)]


def main(argv):
    check = os.path.join(argv[1], "scripts", "check_unity_names.py")
    failures = []
    checks = 0
    for what, files, clash, named in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            write(scratch, files)
            sources = [os.path.join(scratch, n) for n in files if n.endswith(".cpp")]
            # The headers are found from the folder of the file that includes them.
            status, output = run(check, "pair", *sources)
            if clash and (status != 1 or named not in output):
                failures.append(f"{what}: no clash reported naming {named!r}:\n{output}")
            if not clash and status != 0:
                failures.append(f"{what}: a clash reported:\n{output}")
            # Sorted into units, the two files share one unless they clash; sorted again from
            # what the first sort kept in its caches, they go to the same units.
            cache = os.path.join(scratch, "headers.cache")
            first = plan(check, cache, "8", scratch, sources)
            second = plan(check, cache, "8", scratch, sources)
            together = any('"A.cpp"' in u and '"B.cpp"' in u for u in first[1])
            if first[0] != 0 or together == clash or second != first:
                failures.append(f"{what}: sorted {'together' if together else 'apart'}, or "
                                f"otherwise from the caches:\n{first}\n{second}")
            checks += 2

    # A and B clash. A file goes to the first unit from its own that takes it and has room, past
    # a full one; when only full units take it, to the first of those (past its size) rather than
    # stopping the build. Unreadable caches (left by another version, say) are read afresh.
    for size, files, expected in ((2, "ABCD", ["A", "BC", "D"]), (1, "ABC", ["A", "BC"])):
        with tempfile.TemporaryDirectory() as scratch:
            write(scratch, {**CASES[0][1], "C.cpp": "int c() { return 3; }\n",
                            "D.cpp": "int d() { return 4; }\n"})
            sources = [os.path.join(scratch, f"{n}.cpp") for n in files]
            cache = os.path.join(scratch, "headers.cache")
            for path in (cache, os.path.join(scratch, "unit.parsed")):
                with open(path, "wb") as f:
                    f.write(b"\x80\x04not a cache")
            prefix = os.path.join(scratch, "unit")
            status, output = run(check, "--cache", cache, "--write", str(size), str(len(expected)),
                                 scratch, prefix, *sources)
            units = [open(f"{prefix}_{i}.cpp", encoding="utf-8").read() for i in range(len(expected))]
            found = ["".join(n for n in files if f'"{n}.cpp"' in u) for u in units]
            if status != 0 or found != expected:
                failures.append(f"{size} to a unit, {files} sorted into {found}, not {expected} "
                                f"({status}):\n{output}")
            checks += 1

    # Sorting: the two files that clash go to different units while there are two; with one, the
    # build stops, names both files and asks for the units to be counted again.
    with tempfile.TemporaryDirectory() as scratch:
        write(scratch, {**CASES[0][1], "C.cpp": "int c() { return 3; }\n"})
        sources = [os.path.join(scratch, n) for n in ("A.cpp", "B.cpp", "C.cpp")]
        prefix = os.path.join(scratch, "unit")
        status, output = run(check, "--plan", "8", scratch, prefix, *sources)
        units = [open(f"{prefix}_{i}.cpp", encoding="utf-8").read() for i in range(int(output.strip() or 0))]
        together = [u for u in units if '"A.cpp"' in u and '"B.cpp"' in u]
        if status != 0 or len(units) < 2 or together or not any('"C.cpp"' in u for u in units):
            failures.append(f"--plan did not keep A.cpp and B.cpp apart ({status}):\n{output}{units}")
        status, output = run(check, "--write", "8", "1", scratch, prefix, *sources)
        if status != 1 or "A.cpp" not in output or "B.cpp" not in output or \
                not os.path.exists(f"{prefix}.recount"):
            failures.append(f"--write with one unit did not stop and ask for a recount ({status}):\n{output}")

    for failure in failures:
        print(failure, file=sys.stderr)
    checks += 2
    print(f"{checks - len(failures)} of {checks} checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
