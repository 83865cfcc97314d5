#!/usr/bin/env python3
"""Checks that the sources of one library or test program can be compiled together, as the unity
build does (several .cpp files included into one translation unit).

A name that is local to its file (in an anonymous namespace, `static` at namespace scope, or a
`const`/`constexpr` variable at namespace scope) is no longer alone once its file shares a
translation unit with the others of its library: two files that define the same file-local name in
the same namespace either fail to compile together or, for functions of different parameters,
quietly become overloads of each other, so that a call may reach the other file's helper. A macro
that a file defines and does not #undef reaches the files after it in the same way.

The check fails, naming both files, when two of the given sources define the same file-local name
in the same namespace, or when a macro one file leaves defined is defined or used by another.
Declarations without a body (prototypes, forward declarations) are not counted: repeating them is
harmless. A name declared in a named namespace (or in an anonymous namespace inside one) reaches
only the files that spell that namespace's name, from code inside it or with a using-directive:
the test files keep their helpers in a namespace named after the file, and so share units.

The build uses it to sort each library's or test program's sources into the translation units it
compiles: files in listing order, SIZE to a unit, a file that clashes with a unit's files going to
the next unit without a clash. Configuring counts the units needed (--plan: enough for the file
with the most clashes, and one more); the build sorts again whenever a source changes (--write),
so that a name added later moves its file rather than breaking the build. When the clashes have
outgrown the units, the build stops, names the files, and touches OUTPUT_PREFIX.recount, which
makes the next build configure again and count anew.

Usage: check_unity_names.py TARGET SOURCE...
       check_unity_names.py [--cache FILE] --plan SIZE ROOT OUTPUT_PREFIX SOURCE...
       check_unity_names.py [--cache FILE] --write SIZE UNITS ROOT OUTPUT_PREFIX SOURCE...
         write OUTPUT_PREFIX_<i>.cpp for each unit i, each including its files by their path from
         ROOT (an include directory of the target), rewriting only the ones that change; --plan
         prints the number of units.
"""
import bisect
from collections import Counter
from itertools import accumulate, chain
import marshal
import os
import re
import sys

TOKEN = re.compile(r"[A-Za-z_][A-Za-z0-9_]*|::|->|\.\.\.|[{}()\[\];=<>,:.*&~!+\-/%^|?#@$]|\S")
TOKEN_PIECES = re.compile(f"({TOKEN.pattern})")
# A token that starts like an identifier is one: the first alternative of TOKEN takes it whole.
IDENTIFIER_START = frozenset("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
QUALIFIERS = frozenset(("::", ".", "->"))
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*$")
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*)", re.M)
UNDEF = re.compile(r"^[ \t]*#[ \t]*undef[ \t]+([A-Za-z_][A-Za-z0-9_]*)", re.M)
# Words before a parenthesis that do not name a function.
NOT_NAMES = {"__attribute__", "alignas", "decltype", "noexcept", "sizeof", "alignof", "requires",
             "static_assert", "__declspec", "operator", "throw"}
TYPE_KEYWORDS = {"struct", "class", "union", "enum"}


# The lookahead lets the scan pass over the characters none of the alternatives can start with
# (most of a file) without trying each alternative there. A number is taken only for the digit
# separators that would otherwise open a character literal: the rest it leaves as it is.
SKIPPED = re.compile(r"""
  (?=[#/0-9uULR"']|^[ \t])
  (?:
    (?P<directive>^[ \t]*\#(?:[^\n\\]|\\.)*)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<number>\b[0-9]\w*'[\w']*)
  | (?P<raw>\b(?:u8|[uUL])?R"(?P<delim>[^()\\ ]{0,16})\(.*?\)(?P=delim)")
  | (?P<string>(?:\b(?:u8|[uUL]))?"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  )
""", re.M | re.S | re.X)


def strip(text):
    """The text without comments, string and character literals, and preprocessor lines (their
    line breaks kept, so that line numbers still hold)."""
    def blank(m):
        if m.lastgroup == "number":
            return m.group(0)
        breaks = "\n" * m.group(0).count("\n")
        return ' "" ' + breaks if m.lastgroup in ("raw", "string") else " " + breaks
    return SKIPPED.sub(blank, text)


def tokens(text):
    """The tokens, and the offset of each (a line number once converted by bisecting the line
    breaks)."""
    # Split around the tokens, the text alternates between the space before a token and the token:
    # the running length of the pieces gives the offsets without a call for each token.
    pieces = TOKEN_PIECES.split(text)
    return pieces[1::2], list(accumulate(map(len, pieces)))[::2]


def closing_brace(toks, i):
    """The index of the brace that closes the one at toks[i], or len(toks) if none does."""
    end = len(toks)

    def find(tok, start):
        try:
            return toks.index(tok, start)
        except ValueError:
            return end
    depth = 1
    opening, closing = find("{", i + 1), find("}", i + 1)
    while closing < end:
        if opening < closing:
            depth += 1
            opening = find("{", opening + 1)
        else:
            depth -= 1
            if depth == 0:
                return closing
            closing = find("}", closing + 1)
    return end


def skip_balanced(head, i, open_, close):
    depth = 0
    while i < len(head):
        if head[i] == open_:
            depth += 1
        elif head[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def declared_name(head, has_body):
    """The name a namespace-scope declaration introduces, with its kind, or None."""
    words = [t for t, _ in head]
    # Leading template headers and attributes.
    i = 0
    while i < len(words):
        if words[i] == "template" and i + 1 < len(words) and words[i + 1] == "<":
            i = skip_balanced(words, i + 1, "<", ">")
        elif words[i] == "[" and i + 1 < len(words) and words[i + 1] == "[":
            i = skip_balanced(words, i, "[", "]")
        else:
            break
    words = words[i:]
    if len(words) > 2 and words[0] == "using" and IDENTIFIER.match(words[1]) and words[2] == "=":
        return words[1], "type"
    if words and words[0] == "typedef" and has_body is False and IDENTIFIER.match(words[-1]):
        return words[-1], "type"
    if len(words) > 2 and words[0] == "using" and words[1] != "namespace" and words[-2] == "::" and \
            IDENTIFIER.match(words[-1]):
        return words[-1], "using-declaration"
    if not words or words[0] in ("using", "namespace", "typedef", "friend", "static_assert", "extern",
                                 ",", ":"):
        return None
    if "operator" in words:
        return None
    if words[0] in TYPE_KEYWORDS:
        if not has_body:
            return None
        j = 1
        while j < len(words) and (words[j] in ("class", "struct", "alignas", "final") or words[j] == "("):
            j = skip_balanced(words, j, "(", ")") if words[j] == "(" else j + 1
        if j < len(words) and IDENTIFIER.match(words[j]) and words[j] not in TYPE_KEYWORDS:
            if j + 1 < len(words) and words[j + 1] == "::":
                return None
            return words[j], "type"
        return None
    # The first parenthesis or initializer at the top level tells a function from a variable.
    depth = 0
    for j, w in enumerate(words):
        if w in ("(", "[") and depth == 0 and w == "(" and j > 0 and words[j - 1] not in NOT_NAMES:
            name = words[j - 1]
            if not IDENTIFIER.match(name) or (j > 1 and words[j - 2] == "::"):
                return None
            if MACRO_CALL.match(name) and j == 1:
                return None  # a macro that expands to declarations (a test case, say)
            if has_body:
                return name, "function"
            # `const Color kOrange(1, 0.5, 0, 1);` defines a variable; a prototype has no values.
            args = words[j + 1:]
            if any(w[0].isdigit() or w == '""' for w in args) or \
                    any(w in ("const", "constexpr") for w in words[:j - 1]) and "&" not in words[:j]:
                return name, "variable"
            return None
        if w in ("(", "[", "<"):
            depth += 1
        elif w in (")", "]", ">"):
            depth = max(0, depth - 1)
        elif w == "=" and depth == 0:
            return variable_name(words[:j])
    return variable_name(words)


def variable_name(words):
    for j in range(len(words) - 1, -1, -1):
        if words[j] == "[":
            continue
        if IDENTIFIER.match(words[j]):
            if j > 0 and words[j - 1] == "::":
                return None
            return words[j], "variable"
        if words[j] in ("]",) or words[j].isdigit():
            continue
        return None
    return None


def file_local_names(path, in_header=False):
    """(namespace, name, kind, line) of each file-local definition, and the macros the file leaves
    defined, with the identifiers it uses (a source file's)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    defined = {m.group(1): text.count("\n", 0, m.start()) + 1 for m in DEFINE.finditer(text)}
    for m in UNDEF.finditer(text):
        defined.pop(m.group(1), None)
    names = []
    stripped = strip(text)
    toks, offsets = tokens(stripped)
    # A name after `::`, `.` or `->` is looked up in its class or namespace, where no file's local
    # names reach. (What a header uses is not asked for.)
    used = set() if in_header else {tok for previous, tok in zip(chain(("",), toks), toks)
                                    if tok[0] in IDENTIFIER_START and previous not in QUALIFIERS}
    # Each open namespace: (namespace path, file-local). The body of a function or class (already
    # counted) and a braced initializer (whose declaration goes on after it) are passed over
    # whole.
    scopes = [((), False)]
    head = []
    i = 0
    while i < len(toks):
        tok, line = toks[i], offsets[i]
        i += 1
        path_, local = scopes[-1]
        if tok == "{":
            words = [t for t, _ in head]
            if words[:2] == ["inline", "namespace"]:
                words = words[1:]
            if words[:1] == ["namespace"]:
                inner = tuple(w for w in words[1:] if w != "::")
                scopes.append((path_ + (inner or ("(file)",)), local or not inner))
                head = []
            elif words in (["extern"], ["extern", '""']):
                scopes.append((path_, local))
                head = []
            else:
                end = closing_brace(toks, i - 1)
                if words and words[0] not in TYPE_KEYWORDS and head_is_initializer(words):
                    head.append((tok, line))
                    if end < len(toks):
                        head.append((toks[end], offsets[end]))
                else:
                    record(names, head, path_, local, True, in_header)
                    head = []
                i = end + 1
        elif tok == "}":
            # A stray closing brace is the compiler's to report; the file scope stays.
            if len(scopes) > 1:
                scopes.pop()
            head = []
        elif tok == ";":
            words = [t for t, _ in head]
            if words and words[-1] == "}":
                record(names, head, path_, local, True, in_header)  # a variable with a braced initializer
            elif words:
                record(names, head, path_, local, False, in_header)
            head = []
        else:
            head.append((tok, line))
    breaks = [m.start() for m in re.finditer("\n", stripped)]
    names = [(ns, name, kind, bisect.bisect(breaks, offset) + 1, meaning)
             for ns, name, kind, offset, meaning in names]
    return names, defined, used


def head_is_initializer(words):
    # "= {" or "= [..](..) {" opens an initializer or a lambda, not a function body.
    depth = 0
    for w in words:
        if w in ("(", "[", "<"):
            depth += 1
        elif w in (")", "]", ">"):
            depth = max(0, depth - 1)
        elif w == "=" and depth == 0:
            return True
    return False


def record(names, head, path_, local, has_body, in_header=False):
    if not head:
        return
    words = [t for t, _ in head]
    if words[-1] == "}":
        # Cut the braced initializer or body off: the name comes before it.
        depth = 0
        for j in range(len(words) - 1, -1, -1):
            if words[j] == "}":
                depth += 1
            elif words[j] == "{":
                depth -= 1
                if depth == 0:
                    head = head[:j]
                    break
        words = [t for t, _ in head]
        if not words:
            return
    found = declared_name(head, has_body)
    if not found:
        return
    name, kind = found
    if in_header:
        # A header's types and variables, whatever their linkage: what a file including it sees.
        if kind == "function" or local:
            return
    elif not local:
        # At namespace scope `static` entities and const variables are local to the file; so, in
        # practice, is a class a source file defines (no other file can see its definition).
        if "static" in words or kind in ("type", "using-declaration"):
            pass
        elif kind == "variable" and ("const" in words or "constexpr" in words) and \
                "inline" not in words and "extern" not in words:
            pass
        else:
            return
        if kind in ("type", "using-declaration") and words[0] in ("using", "typedef"):
            pass
        elif kind == "variable" and not has_body and not {"=", "{", "("} & set(words):
            return  # a declaration such as `static int count;` defines, but const ones need a value
    line = next((ln for t, ln in head if t == name), head[0][1])
    # An alias or using-declaration means what it names: two of one meaning do not clash.
    meaning = None
    if words[0] in ("using", "typedef"):
        meaning = " ".join(words[words.index("=") + 1:] if "=" in words else words[1:])
    names.append(("::".join(p for p in path_ if p != "(file)"), name, kind, line, meaning))


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def load(cache):
    """A cache file's contents, or an empty cache if it is missing or unreadable. (The caches hold
    only plain values: marshal reads them faster than pickle, without an import that costs each
    run as much again.)"""
    try:
        with open(cache, "rb") as f:
            data = marshal.loads(f.read())  # (load, from the file, reads it in small pieces)
    except (OSError, EOFError, ValueError, TypeError):
        return {}
    return data if isinstance(data, dict) else {}


class Headers:
    """The project's headers each source reaches, and the names each header defines at namespace
    scope (its types and variables). What was read of a header is kept in the cache file, if
    given, for as long as the header does not change: every library reads the same headers."""

    def __init__(self, root, cache=None):
        self.root = root
        self.direct = {}
        self.names = {}
        self.cache_path = cache
        self.cache = load(cache) if cache else {}
        self.cache_changed = False
        # The headers already looked at in this run: each is looked at once.
        self.current = {}
        self.sources_path = None
        self.sources = {}
        self.sources_changed = False

    def cached(self, path):
        value = self.current.get(path)
        if value is not None:
            return value
        st = os.stat(path)
        entry = self.cache.get(path)
        if entry and entry[0] == (st.st_mtime_ns, st.st_size):
            value = entry[1]
        else:
            names, _, _ = file_local_names(path, in_header=True)
            value = (self.resolve(path), {(ns, name) for ns, name, kind, line, meaning in names})
            self.cache[path] = ((st.st_mtime_ns, st.st_size), value)
            self.cache_changed = True
        self.current[path] = value
        return value

    def source(self, path):
        """What a source file defines, leaves defined and uses, kept in the sources' cache (one
        per library, given to save) while the file does not change."""
        st = os.stat(path)
        entry = self.sources.get(path)
        if entry and entry[0] == (st.st_mtime_ns, st.st_size):
            return entry[1][:3]
        text = read(path)
        value = file_local_names(path) + (set(DEFINE.findall(text)),)
        self.sources[path] = ((st.st_mtime_ns, st.st_size), value)
        self.sources_changed = True
        return value[:3]

    def defines(self, path):
        return self.sources[path][1][3]

    def load_sources(self, cache):
        self.sources_path = cache
        self.sources = load(cache)

    def save(self):
        for path, data, changed in ((self.cache_path, self.cache, self.cache_changed),
                                    (self.sources_path, self.sources, self.sources_changed)):
            if path and changed:
                # Written aside and renamed, so that a sort running at the same time (the build
                # sorts several libraries at once) reads the old cache or the new one, whole.
                tmp = f"{path}.{os.getpid()}.tmp"
                with open(tmp, "wb") as f:
                    f.write(marshal.dumps(data))
                os.replace(tmp, path)

    def includes(self, path):
        if path not in self.direct:
            self.direct[path] = self.resolve(path) if path.endswith(".cpp") else self.cached(path)[0]
        return self.direct[path]

    def resolve(self, path):
        found = []
        for inc in INCLUDE.findall(read(path)):
            for base in (os.path.dirname(path), self.root):
                candidate = os.path.normpath(os.path.join(base, inc))
                if os.path.isfile(candidate):
                    found.append(candidate)
                    break
        return found

    def reached(self, path):
        seen, todo = set(), list(self.includes(path))
        while todo:
            h = todo.pop()
            if h not in seen:
                seen.add(h)
                todo.extend(self.includes(h))
        return seen

    def defined(self, header):
        return self.cached(header)[1]


def reaches(namespace, source):
    """Whether the code of `source` can name, unqualified, what a file declares in `namespace` (its
    anonymous namespace there included): from the same or an enclosing namespace, or a nested
    one, or with a using-directive. A file that never spells the namespace's innermost name
    opens none of these, so a file's own named namespace keeps its helpers to itself."""
    return not namespace or namespace.rsplit("::", 1)[-1] in source.used


class Source:
    def __init__(self, path, headers):
        self.path = path
        names, defined, used = headers.source(path)
        self.local = {}
        self.aliases = {}
        for ns, name, kind, line, meaning in names:
            self.local.setdefault((ns, name), (kind, line))
            if meaning is not None:
                self.aliases.setdefault((ns, name), meaning)
        self.alias_names = {name for _, name in self.aliases}
        # Each file-local name that is not an alias, with the namespaces it is declared in.
        self.local_names = {}
        for ns, name in self.local:
            if name not in self.alias_names:
                self.local_names.setdefault(name, []).append(ns)
        self.leaked = defined
        self.used = used
        self.touches = used | headers.defines(path)
        # What the headers it includes define, and which header does.
        self.header_names = {h: headers.defined(h) for h in sorted(headers.reached(path))}
        self.declared = {}
        for h, keys in self.header_names.items():
            for key in keys:
                self.declared.setdefault(key, h)
        # Of those, the names another header defines too (see contest): only these can mean one
        # thing to this file and another to the next.
        self.contested = self.declared

    def alias_clashes(self, other):
        """The aliases of this file that the other can reach and that mean something else there, or
        that the other uses for something of its own."""
        found = []
        for (ns, name), meaning in self.aliases.items():
            if not reaches(ns, other):
                continue
            theirs = {m for (_, n), m in other.aliases.items() if n == name}
            if (theirs and theirs != {meaning}) or (not theirs and name in other.used):
                found.append(name)
        return found

    def names_reaching(self, other):
        """The file-local names of this file (not aliases) that the other file's code uses where
        it can reach them."""
        return {(ns, name) for name in self.local_names.keys() & other.used
                for ns in self.local_names[name] if reaches(ns, other)}

    def clashes_with(self, other):
        if self.aliases and self.alias_clashes(other) or other.aliases and other.alias_clashes(self):
            return True
        for a, b in ((self, other), (other, self)):
            if a.names_reaching(b) or not a.local.keys().isdisjoint(b.declared.keys()):
                return True
            if a.leaked and any(m in b.touches for m in a.leaked):
                return True
        shared = self.contested.keys() & other.contested.keys()
        return any(self.contested[k] != other.contested[k] for k in shared)

    def clashes(self, other):
        """What makes this file and the other unable to share a translation unit."""
        found = []
        for a, b in ((self, other), (other, self)):
            aliased = a.alias_clashes(b)
            reaching = a.names_reaching(b)
            for (ns, name), (kind, line) in sorted(a.local.items()):
                qualified = f"{ns}::{name}" if ns else name
                if (ns, name) in a.aliases:
                    if name in aliased and reaches(ns, b):
                        found.append(f"the {kind} `{qualified}` of {a.path}:{line} means something "
                                     f"else in {b.path}")
                elif name in a.alias_names:
                    continue
                elif (ns, name) in reaching:
                    found.append(f"the file-local {kind} `{qualified}` of {a.path}:{line} is a name "
                                 f"{b.path} uses too")
                elif (ns, name) in b.declared:
                    found.append(f"the file-local {kind} `{qualified}` of {a.path}:{line} is "
                                 f"declared by {b.declared[(ns, name)]}, which {b.path} includes")
            for macro in sorted(m for m in a.leaked if m in b.touches):
                found.append(f"the macro `{macro}` defined at {a.path}:{a.leaked[macro]} and not "
                             f"#undef'd there reaches {b.path}")
        for key in sorted(self.declared.keys() & other.declared.keys()):
            if self.declared[key] != other.declared[key]:
                ns, name = key
                found.append(f"`{ns + '::' if ns else ''}{name}` is defined by both "
                             f"{self.declared[key]} ({self.path} includes it) and "
                             f"{other.declared[key]} ({other.path} includes it)")
        return found


ADVICE = ("Give each file-local name a name of its own within its library or test folder (after "
          "its file, say), move a shared helper into a header, or #undef a macro at the end of its "
          "file (docs/architecture.md, \"Build and tests\").")


def report(target, problems):
    print(f"{target}: its sources are compiled together (unity build) and clash:", file=sys.stderr)
    for p in problems:
        print(f"  {p}", file=sys.stderr)
    print(f"  {ADVICE}", file=sys.stderr)


def check(target, paths):
    headers = Headers(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    sources = [Source(os.path.abspath(p), headers) for p in paths]
    problems = []
    for i, a in enumerate(sources):
        for b in sources[i + 1:]:
            problems += a.clashes(b)
    if problems:
        report(target, problems)
        return 1
    return 0


def contest(sources):
    """Narrows each file's `contested` to the names two of the headers the files reach define: a
    name only one header defines means the same to every file that sees it."""
    header_names = {}
    for src in sources:
        header_names.update(src.header_names)
    definers = Counter(key for keys in header_names.values() for key in keys)
    contested = {key for key, count in definers.items() if count > 1}
    for src in sources:
        src.contested = {key: src.declared[key] for key in src.declared.keys() & contested}


def group(sources, size, units):
    """The files of each unit: in listing order, `size` to a unit, a file that clashes with the
    files of its unit going to the next one that takes it. None when a file fits nowhere; with
    units None, as many units as that takes."""
    contest(sources)
    groups = [[] for _ in range(units or 1)]
    for i, src in enumerate(sources):
        if units is None and i // size >= len(groups):
            groups.append([])
        first = min(i // size, len(groups) - 1)
        # The first unit in that order that takes the file and has room, else the first that takes
        # it (past its size).
        chosen = fit = None
        for u in chain(range(first, len(groups)), range(first)):
            full = len(groups[u]) >= size
            if full and fit is not None or any(src.clashes_with(o) for o in groups[u]):
                continue
            if not full:
                chosen = u
                break
            fit = u
        if chosen is None:
            chosen = fit
        if chosen is None and units is None:
            groups.append([])
            chosen = len(groups) - 1
        if chosen is None:
            return None, src
        groups[chosen].append(src)
    return groups, None


def units_needed(sources, size):
    # As many as the files take, and one more for a clash that comes later.
    groups, _ = group(sources, size, None)
    return max(len(groups), (len(sources) + size - 1) // size) + 1


def write_units(size, units, root, prefix, paths, sources=None):
    if sources is None:
        headers = Headers(root)
        sources = [Source(p, headers) for p in paths]
    groups, misfit = group(sources, size, units)
    if groups is None:
        # Sorted afresh, as configuring does, the files may still fit.
        fresh, _ = group(sources, size, None)
        if len(fresh) <= units:
            groups = fresh + [[] for _ in range(units - len(fresh))]
    if groups is None:
        with open(f"{prefix}.recount", "w", encoding="utf-8") as f:
            f.write("")
        problems = []
        for other in sources:
            if other is not misfit:
                problems += misfit.clashes(other)
        report(os.path.basename(prefix), problems + [
            f"{misfit.path} clashes with a file of every one of the {units} units: the next build "
            "counts the units again"])
        return 1
    for u, members in enumerate(groups):
        text = "// Generated by scripts/check_unity_names.py: these sources compiled as one.\n"
        text += "".join(f'#include "{os.path.relpath(s.path, root)}"\n' for s in members)
        out = f"{prefix}_{u}.cpp"
        try:
            with open(out, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except OSError:
            pass
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


def main(argv):
    cache = None
    if len(argv) > 2 and argv[1] == "--cache":
        cache = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) >= 6 and argv[1] == "--plan":
        size, root, prefix, paths = int(argv[2]), argv[3], argv[4], argv[5:]
        headers = Headers(root, cache)
        headers.load_sources(f"{prefix}.parsed")
        sources = [Source(p, headers) for p in paths]
        headers.save()
        units = units_needed(sources, size)
        status = write_units(size, units, root, prefix, paths, sources)
        print(units)
        return status
    if len(argv) >= 7 and argv[1] == "--write":
        size, units, root, prefix, paths = int(argv[2]), int(argv[3]), argv[4], argv[5], argv[6:]
        headers = Headers(root, cache)
        headers.load_sources(f"{prefix}.parsed")
        sources = [Source(p, headers) for p in paths]
        headers.save()
        return write_units(size, units, root, prefix, paths, sources)
    if len(argv) < 3 or argv[1].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    return check(argv[1], argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
