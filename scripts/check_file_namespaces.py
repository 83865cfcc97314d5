#!/usr/bin/env python3
"""Checks that each source file keeps its file-local names in a namespace named after the file.

Every library and test program is compiled a few files to a translation unit, so what a `.cpp`
declares at namespace scope is seen by the files after it in its unit. A file-local name is
therefore kept in a namespace named after its file (`camera_screen/MainViewController+ContextMenus.cpp`
-> `main_view_controller_context_menus`, `AutoLockIconsTest.cpp` -> `auto_lock_icons_tests`),
nested at any depth (`foundation::file_system`). The check fails, printing each name at fault
with its file and line, when a `.cpp` has at namespace scope, outside that namespace,
- an anonymous namespace;
- a `static` variable or function;
- a variable declared `const` or `constexpr`;
- a class, struct, union or enum it defines, unless a header declares that name (a class the
  file defines for its header is not file-local);
- an alias (`using Name = ...`, `typedef`, `namespace Name = ...` but for a standard namespace's
  short name, which every file may declare alike);
- a `using namespace` (allowed inside a function or the file's namespace only).

Only namespace scope counts (an `extern "C"` block is read through); what stands inside a class,
a function or an initialiser does not. Comments, string and character literals and preprocessor
lines are passed over.

Usage: check_file_namespaces.py [SOURCE_DIR [FILE ...]]   (FILE: a .cpp of SOURCE_DIR to check alone)
"""
import bisect
import os
import re
import sys

# The folders whose files are compiled in units: the application's, the platform layer, the
# widget extension, the hosts, the tests and the benchmarks.
FOLDERS = ["app", "artwork", "bench", "camera_roll", "camera_screen", "capture", "common", "host",
           "manual_screens", "onboarding", "platform", "preview", "settings", "tests", "widget"]

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\d[\w.']*|\S")
BRACE = re.compile(r"[{}]")
CLASS_KEYS = {"class", "struct", "union", "enum"}


def namespace_of(path):
    """The namespace named after a file: its name in snake case, a test's `_test` as `_tests`."""
    stem = os.path.splitext(os.path.basename(path))[0].replace("+", "_")
    snake = re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", stem).lower()
    return re.sub(r"_test$", "_tests", snake)


# What is passed over, in the order tried at each place: raw strings, strings, character literals
# (not a digit separator), comments, preprocessor lines with their continuations.
PASSED_OVER = re.compile(
    r'(?<![\w])R"([^(\s]{0,16})\((?:.|\n)*?\)\1"'
    r'|"(?:[^"\\\n]|\\.)*"'
    r"|(?<![\w'])'(?:[^'\\\n]|\\.)*'"
    r"|//[^\n]*"
    r"|/\*(?:.|\n)*?\*/"
    r"|^[ \t]*#(?:[^\n\\]|\\(?:.|\n))*",
    re.M)


def strip(text):
    """The text with comments, literals and preprocessor lines blanked, line breaks kept so that
    positions keep their line numbers."""
    return PASSED_OVER.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def declared_in_headers(root):
    """The class, struct, union and enum names some header of the tree declares."""
    names = set()
    pattern = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)")
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(".h"):
                    with open(os.path.join(dirpath, f), encoding="utf-8", errors="replace") as fh:
                        names.update(pattern.findall(strip(fh.read())))
    return names


NAME = re.compile(r"[A-Za-z_]\w*$")
# Words before a declared name that are not the name.
SPECIFIERS = {"const", "constexpr", "static", "inline", "unsigned", "signed", "long", "short", "volatile",
              "thread_local", "mutable"}


def declarator(words):
    """The words of a declaration before its declarator ends, outside the angle brackets of
    templates, and what ends it: `(` (a function), `=`, `[`, `{`, or None at the statement's end."""
    head, depth = [], 0
    for word in words:
        if word == "<":
            depth += 1
        elif word == ">" and depth:
            depth -= 1
        elif depth == 0:
            if word in ("(", "=", "[", "{"):
                return head, word
            head.append(word)
    return head, None


def without_template(words):
    """The words after any `template <...>` that opens the statement."""
    while words and words[0] == "template":
        depth = 0
        for k, word in enumerate(words[1:], 1):
            if word == "<":
                depth += 1
            elif word == ">":
                depth -= 1
                if depth == 0:
                    words = words[k + 1:]
                    break
        else:
            return []
    return words


def classify(statement, opens_body):
    """What file-local name the statement declares at namespace scope, as (kind, name, line), or
    None. `opens_body`: the statement ends with `{` rather than `;`."""
    if not statement:
        return None
    line = statement[0][1]
    words = without_template([t for t, _ in statement])
    if not words or words[0] in ("extern", "friend", "static_assert"):
        return None
    if words[0] == "using":
        if words[1:2] == ["namespace"]:
            return ("a using-directive", "using namespace " + "".join(words[2:]), line)
        if words[2:3] == ["="]:
            return ("an alias", words[1], line)
        return None
    if words[0] == "typedef":
        head, _ = declarator(words)
        return ("an alias", next((w for w in reversed(head) if NAME.match(w)), "?"), line)
    if words[0] == "namespace" and "=" in words:
        # A standard namespace's short name (`namespace fs = std::filesystem`) may be declared
        # again alike by every file: it cannot mean another thing in another file.
        if words[words.index("=") + 1:][:2] == ["std", "::"]:
            return None
        return ("an alias", words[1], line)
    # A class (or enum) the file defines: `struct Name {`, `class Name final : Base {`; not one
    # declared ahead (`class Name;`), a member defined outside (`struct Outer::Inner {`) or a
    # specialisation (`struct hash<Name> {`).
    head = [w for w in words if w not in ("inline", "alignas")]
    if head[0] in CLASS_KEYS:
        k = 2 if head[0] == "enum" and head[1:2] in (["class"], ["struct"]) else 1
        if not opens_body or k >= len(head) or not NAME.match(head[k]):
            return None
        following = head[k + 1:k + 2]
        if following in ([], [":"], ["final"]):
            return ("a class", head[k], line)
        return None
    head, end = declarator(words)
    name = next((w for w in reversed(head) if NAME.match(w) and w not in SPECIFIERS), "?")
    if "static" in head:
        return ("a static " + ("function" if end == "(" else "variable"), name, line)
    if ("const" in head or "constexpr" in head) and end != "(" and "operator" not in head:
        return ("a const variable", name, line)
    return None


def check_file(path, rel, header_names):
    with open(path, encoding="utf-8", errors="replace") as fh:
        text = strip(fh.read())
    breaks = [i for i, c in enumerate(text) if c == "\n"]
    own = namespace_of(rel)
    faults = []
    # The namespaces open at this point ("" for an anonymous one, None for an `extern "C"` block),
    # and how deep inside a class, function or initialiser (whose insides are not namespace scope).
    namespaces = []
    inner = 0
    statement = []

    def inside_own():
        return any(n is not None and own in n.split("::") for n in namespaces)

    def report(found):
        if found and not inside_own():
            kind, name, line = found
            if kind == "a class" and name in header_names:
                return
            faults.append((rel, line, kind, name))

    pos = 0
    while True:
        if inner:
            # Inside a body only the braces count.
            m = BRACE.search(text, pos)
            if not m:
                break
            inner += 1 if m.group(0) == "{" else -1
            pos = m.end()
            continue
        m = TOKEN.search(text, pos)
        if not m:
            break
        tok, pos = m.group(0), m.end()
        if tok == "{":
            words = [t for t, _ in statement]
            if words[:1] == ["namespace"] or words[:2] == ["inline", "namespace"]:
                name = "".join(w for w in words if w not in ("inline", "namespace"))
                if not name and not inside_own():
                    faults.append((rel, statement[0][1], "an anonymous namespace", "namespace {"))
                namespaces.append(name)
            elif words == ["extern"]:
                namespaces.append(None)
            else:
                report(classify(statement, True))
                inner = 1
            statement = []
        elif tok == "}":
            if namespaces:
                namespaces.pop()
            statement = []
        elif tok == ";":
            report(classify(statement, False))
            statement = []
        else:
            statement.append((tok, bisect.bisect_left(breaks, m.start()) + 1))
    return faults


def scan(root, only=()):
    header_names = declared_in_headers(root)
    faults = []
    if only:
        for rel in only:
            faults.extend(check_file(os.path.join(root, rel), rel.replace(os.sep, "/"), header_names))
        return faults
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, dirs, files in os.walk(base):
            dirs.sort()
            for f in sorted(files):
                if f.endswith(".cpp"):
                    full = os.path.join(dirpath, f)
                    rel = os.path.relpath(full, root).replace(os.sep, "/")
                    faults.extend(check_file(full, rel, header_names))
    return faults


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = scan(root, args[1:])
    for rel, line, kind, name in faults:
        print(f"{rel}:{line}: {kind} outside the file's namespace `{namespace_of(rel)}`: {name}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
