#!/usr/bin/env python3
"""Checks the layer table of the application module against the tree.

Two kinds of edges: the includes of C++ sources (resolved as the compiler
would: the including file's folder first, then the include folders that the
CMake files declare) and the links of target_link_libraries (each target
belongs to the folder that declares it). Prints one line per edge the table
does not allow and exits with 1; exits with 0 when there is none.
"""

import argparse
import os
import re
import sys

# Folder (ending in "/") or file -> layer. "*" stands for one folder name and
# makes one node per folder ("app/features/alerts/" is "features/alerts").
# The longest match wins.
LAYERS = [
    ("host/", "host"),
    ("channel/", "channel"),
    # The publisher check of downloaded release files, shared with the host.
    ("signing/", "signing"),
    # Staged code-push patches, shared by host and app.
    ("codepush/", "codepush"),
    ("design_system/", "design_system"),
    ("app/core/", "core"),
    # The app's texts: Qt Core only, read by any layer of the app.
    ("app/l10n/", "core"),
    ("app/domain/", "domain"),
    ("app/data/", "data"),
    ("app/grafana_compat/", "grafana_compat"),
    ("app/rendering/", "rendering"),
    ("app/ui/", "ui"),
    ("app/dashboard_state/", "dashboard_state"),
    ("app/routing/", "routing"),
    ("app/features/*/", "features/*"),
    ("app/entry/", "entry"),
    ("app/qml/", "entry"),
    ("app/CMakeLists.txt", "entry"),
    ("testing/", "testing"),
    # Outside the table.
    ("tests/", "tests"),
    ("devserver/", "devserver"),
    ("bench/", "bench"),
    ("fuzz/", "fuzz"),
    ("tools/", "tools"),
    ("cmake/", "cmake"),
    ("CMakeLists.txt", "top level"),
]

ANY = "*"
APP = ["core", "domain", "data", "grafana_compat", "rendering", "ui", "dashboard_state", "routing", "features/*", "entry"]

# Layer -> the layers it may use besides itself. A "features/<x>" entry adds
# to what every feature may use.
ALLOWED = {
    # The push and deep-link subsystems talk to the host over the channel.
    "core": ["channel", "signing", "codepush"],
    "domain": ["core"],
    "data": ["core", "domain"],
    # The dashboard service's rules, below rendering.
    "grafana_compat": ["core", "domain", "data", "design_system"],
    "rendering": ["core", "domain", "data", "grafana_compat", "design_system"],
    "ui": ["core", "domain", "design_system"],
    # What every screen that shows dashboard panels shares.
    "dashboard_state": ["core", "domain", "data", "grafana_compat", "rendering", "ui", "design_system"],
    # The router's own views are QML built from the design system.
    "routing": ["core", "domain", "ui", "design_system"],
    "features/*": ["core", "domain", "data", "grafana_compat", "rendering", "ui", "dashboard_state", "routing", "design_system", "channel", "signing"],
    "features/shell": ["features/*"],
    "features/security": ["features/stepup"],
    "features/site_ops": ["features/stepup"],
    "features/overview": ["features/site_ops"],
    # The team hub shows on call's board in its On call and Escalation tabs.
    "features/team": ["features/oncall"],
    "entry": APP + ["design_system", "channel", "signing", "codepush"],
    "design_system": [],
    "channel": [],
    "signing": [],
    # Staged code-push patches and their signature check, shared by host and app.
    "codepush": ["signing"],
    "host": ["channel", "signing", "codepush"],
    "testing": APP + ["design_system", "channel", "host", "signing", "codepush"],
    "tests": ANY,
    "devserver": ANY,
    "bench": ANY,
    "fuzz": ANY,
    "tools": ANY,
    "cmake": ANY,
    "top level": ANY,
}

# Outside libraries a layer may not use: (what, link name pattern, header pattern).
BANNED = {
    "core": [(
        "Qt Quick/QML",
        r"^Qt6?::(Quick|Qml)",
        r"^(QtQuick\w*|QtQml\w*)(/|$)|^Q(Quick|Qml|JS)\w+$|^q(quick|qml)\w*\.h$",
    )],
}

# Folders of the tree that are not scanned (relative to --root).
SKIP = ["tests/layers/fixture/"]

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".cxx")
TARGET_COMMANDS = {"add_library", "add_executable", "qt_add_library", "qt_add_executable", "qt_add_plugin"}
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES", "debug", "optimized", "general"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer of a path relative to the root, or None."""
    best, best_len = None, -1
    for pattern, layer in LAYERS:
        if pattern.endswith("/"):
            rx = "^" + re.escape(pattern).replace(r"\*", "([^/]+)")
            m = re.match(rx, path)
        else:
            m = re.fullmatch(re.escape(pattern), path)
        if m and len(pattern) > best_len:
            best, best_len = (layer.replace("*", m.group(1)) if "*" in layer else layer), len(pattern)
    return best


# Inside a feature: data (wire models, clients) -> state -> ui.
FEATURE_PARTS = ["data", "state", "ui"]


def feature_part(path):
    """The part of a feature a path lies in, or None."""
    m = re.match(r"^app/features/[^/]+/([^/]+)/", path)
    return m.group(1) if m and m.group(1) in FEATURE_PARTS else None


def fits(pattern, layer):
    return pattern == layer or (pattern.endswith("/*") and layer.startswith(pattern[:-1]))


def allowed(src, dst):
    if src == dst:
        return True
    rules = ALLOWED.get(src, [])
    if rules == ANY:
        return True
    if src.startswith("features/"):
        rules = ALLOWED["features/*"] + rules
    return any(fits(p, dst) for p in rules)


# --- CMake ---------------------------------------------------------------

def cmake_commands(text):
    """[(name, [(arg, quoted, line)], line)] of a CMake file."""
    out = []
    i, n, line = 0, len(text), 1

    def bracket(at):
        m = re.match(r"\[(=*)\[", text[at:])
        if not m:
            return None
        end = text.find("]" + m.group(1) + "]", at + m.end())
        end = n if end < 0 else end + len(m.group(0))
        return end

    def comment(at, line):
        """Skips a line or bracket comment at `at`: (line, index after it)."""
        end = bracket(at + 1)
        if end is None:
            end = text.find("\n", at)
            end = n if end < 0 else end
        return line + text.count("\n", at, end), end

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif c == "#":
            line, i = comment(i, line)
        else:
            m = re.match(r"[A-Za-z_][A-Za-z0-9_]*", text[i:])
            if not m:
                i += 1
                continue
            name, start_line = m.group(0), line
            i += m.end()
            while i < n and text[i] in " \t":
                i += 1
            if i >= n or text[i] != "(":
                continue
            i += 1
            args, depth = [], 1
            while i < n and depth:
                c = text[i]
                if c == "\n":
                    line += 1
                    i += 1
                elif c.isspace():
                    i += 1
                elif c == "(":
                    depth += 1
                    i += 1
                elif c == ")":
                    depth -= 1
                    i += 1
                elif c == "#":
                    line, i = comment(i, line)
                elif c == '"':
                    j, buf = i + 1, []
                    while j < n and text[j] != '"':
                        if text[j] == "\\" and j + 1 < n:
                            buf.append(text[j:j + 2] if text[j + 1] not in '"\\' else text[j + 1])
                            j += 2
                        else:
                            buf.append(text[j])
                            j += 1
                    args.append(("".join(buf), True, line))
                    line += text.count("\n", i, j)
                    i = j + 1
                elif c == "[" and bracket(i) is not None:
                    end = bracket(i)
                    m2 = re.match(r"\[(=*)\[", text[i:])
                    args.append((text[i + m2.end():end - len(m2.group(0))], True, line))
                    line += text.count("\n", i, end)
                    i = end
                else:
                    j = i
                    while j < n and not text[j].isspace() and text[j] not in "()":
                        if text[j] == '"':
                            k = text.find('"', j + 1)
                            j = n if k < 0 else k + 1
                        elif text[j] == "\\":
                            j += 2
                        else:
                            j += 1
                    args.append((text[i:j], False, line))
                    i = j
            out.append((name, args, start_line))
    return out


class CMakeScan:
    """Targets, links and include folders declared by the CMake files."""

    def __init__(self, root):
        self.root = root
        self.functions = {}      # name -> (params, body)
        self.targets = {}        # target -> declaring file (relative)
        self.links = []          # (file, line, target, item)
        self.include_dirs = set()

    def collect_functions(self, commands):
        """Records function and macro definitions; returns the commands outside them."""
        top, i = [], 0
        while i < len(commands):
            name, args, line = commands[i]
            kind = name.lower()
            if kind in ("function", "macro") and args:
                end = "end" + kind
                depth, j = 1, i + 1
                while j < len(commands):
                    k = commands[j][0].lower()
                    if k == kind:
                        depth += 1
                    elif k == end:
                        depth -= 1
                        if depth == 0:
                            break
                    j += 1
                self.functions[args[0][0].lower()] = ([a[0] for a in args[1:]], commands[i + 1:j])
                i = j + 1
            else:
                top.append(commands[i])
                i += 1
        return top

    def run_file(self, rel, commands):
        here = os.path.dirname(rel)
        cur = here
        while cur and not os.path.isfile(os.path.join(self.root, cur, "CMakeLists.txt")):
            cur = os.path.dirname(cur)
        root = self.root.rstrip("/")
        vars_ = {
            "CMAKE_SOURCE_DIR": root,
            "PROJECT_SOURCE_DIR": root,
            "CMAKE_CURRENT_SOURCE_DIR": os.path.join(root, cur).rstrip("/"),
            "CMAKE_CURRENT_LIST_DIR": os.path.join(root, here).rstrip("/"),
        }
        for name, args, line in commands:
            self.run(rel, name, args, line, vars_, None, 0)

    def expand(self, args, vars_):
        """Substitutes variables; unquoted arguments split into lists."""
        out = []
        for text, quoted, line in args:
            # Innermost references first, as CMake does (${a_${b}}).
            for _ in range(8):
                new = re.sub(r"\$\{([A-Za-z0-9_]+)\}",
                             lambda m: vars_[m.group(1)] if m.group(1) in vars_ else m.group(0), text)
                if new == text:
                    break
                text = new
            if quoted:
                out.append((text, line))
            else:
                out.extend((part, line) for part in text.split(";") if part)
        return out

    def run(self, rel, name, raw, line, vars_, call_line, depth):
        cmd = name.lower()
        args = self.expand(raw, vars_)
        words = [a for a, _ in args]
        if cmd == "set" and words:
            values = []
            for w in words[1:]:
                if w in ("CACHE", "PARENT_SCOPE"):
                    break
                values.append(w)
            vars_[words[0]] = ";".join(values)
        elif cmd == "list" and len(words) >= 2 and words[0] == "APPEND":
            old = [v for v in vars_.get(words[1], "").split(";") if v]
            vars_[words[1]] = ";".join(old + words[2:])
        elif cmd == "cmake_parse_arguments" and len(words) >= 4:
            prefix = words[0]
            options, single, multi = (w.split(";") for w in words[1:4])
            for key in options + single + multi:
                vars_.pop(prefix + "_" + key, None)
            key = None
            for w in words[4:]:
                if w in options:
                    vars_[prefix + "_" + w], key = "TRUE", None
                elif w in single or w in multi:
                    key = w
                    vars_.setdefault(prefix + "_" + w, "")
                elif key:
                    old = vars_[prefix + "_" + key]
                    vars_[prefix + "_" + key] = w if key in single or not old else old + ";" + w
                    if key in single:
                        key = None
        elif cmd in TARGET_COMMANDS and words:
            if "IMPORTED" not in words:
                self.declare(words[0], rel)
        elif cmd == "qt_add_qml_module" and words:
            self.declare(words[0], rel)
            if "NO_PLUGIN" not in words:
                plugin = words[0] + "plugin"
                if "PLUGIN_TARGET" in words[:-1]:
                    plugin = words[words.index("PLUGIN_TARGET") + 1]
                self.declare(plugin, rel)
        elif cmd == "target_link_libraries" and words:
            for item, l in args[1:]:
                if item in LINK_KEYWORDS:
                    continue
                m = re.fullmatch(r"\$<LINK_ONLY:([^<>$]+)>", item)
                if m:
                    item = m.group(1)
                if "$" in item or item.startswith("-") or "/" in item:
                    continue
                self.links.append((rel, call_line or l, words[0], item))
        elif cmd in ("target_include_directories", "include_directories"):
            for d in words[1 if cmd.startswith("target") else 0:]:
                if "$" in d or d in ("SYSTEM", "BEFORE", "AFTER", "PUBLIC", "PRIVATE", "INTERFACE"):
                    continue
                path = os.path.normpath(d if os.path.isabs(d) else os.path.join(vars_["CMAKE_CURRENT_SOURCE_DIR"], d))
                relpath = os.path.relpath(path, self.root)
                if not relpath.startswith("..") and os.path.isdir(path):
                    self.include_dirs.add("" if relpath == "." else relpath)
        elif cmd == "cmake_language" and words[:1] == ["DEFER"] and "CALL" in words:
            k = words.index("CALL")
            if k + 1 < len(words):
                self.run(rel, words[k + 1], [(w, True, l) for w, l in args[k + 2:]], line, vars_, call_line, depth)
        elif cmd in self.functions and depth < 8:
            params, body = self.functions[cmd]
            inner = dict(vars_)
            for i, p in enumerate(params):
                inner[p] = words[i] if i < len(words) else ""
            inner["ARGN"] = ";".join(words[len(params):])
            inner["ARGV"] = ";".join(words)
            for n2, a2, _ in body:
                self.run(rel, n2, a2, line, inner, call_line or line, depth + 1)

    def declare(self, target, rel):
        if "$" not in target:
            self.targets.setdefault(target, rel)


# --- the tree ------------------------------------------------------------

def walk(root):
    """Relative paths of the C++ sources and CMake files under root."""
    sources, cmake = [], []
    for dirpath, dirnames, filenames in os.walk(root):
        reldir = os.path.relpath(dirpath, root)
        reldir = "" if reldir == "." else reldir + "/"
        dirnames[:] = sorted(
            d for d in dirnames
            if not d.startswith(".") and d != "node_modules"
            and not os.path.isfile(os.path.join(dirpath, d, "CMakeCache.txt"))
            and not any((reldir + d + "/").startswith(s) for s in SKIP))
        for f in sorted(filenames):
            if f.endswith(SOURCE_EXTENSIONS):
                sources.append(reldir + f)
            elif f == "CMakeLists.txt" or f.endswith(".cmake"):
                cmake.append(reldir + f)
    return sources, cmake


class Checker:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.sources, self.cmake_files = walk(self.root)
        self.known = set(self.sources)
        self.violations = []   # (file, line, text)

    def edge(self, owner, target_path, at, what):
        """owner uses target_path; reported at (file, line)."""
        src, dst = layer_of(owner), layer_of(target_path)
        for path, layer in ((owner, src), (target_path, dst)):
            if layer is None:
                folder = (os.path.dirname(path) or ".") + "/"
                self.violations.append((*at, f"{folder} is in no layer of the table ({what})"))
                return
        if not allowed(src, dst):
            self.violations.append((*at, f"{src} may not use {dst} ({what})"))
        elif src == dst and src.startswith("features/"):
            low, high = feature_part(owner), feature_part(target_path)
            if low and high and FEATURE_PARTS.index(low) < FEATURE_PARTS.index(high):
                self.violations.append((*at, f"{src}: {low}/ may not use {high}/ ({what})"))

    def banned(self, owner, name, kind, at, what):
        layer = layer_of(owner)
        for label, link_rx, header_rx in BANNED.get(layer, []):
            if re.search(link_rx if kind == "link" else header_rx, name):
                self.violations.append((*at, f"{layer} may not use {label} ({what})"))

    def run(self):
        self.scan = scan = CMakeScan(self.root)
        parsed = []
        for rel in self.cmake_files:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                parsed.append((rel, scan.collect_functions(cmake_commands(f.read()))))
        for rel, commands in parsed:
            scan.run_file(rel, commands)

        for rel, line, target, item in scan.links:
            owner = scan.targets.get(target, rel)
            what = f"links {item}"
            if item in scan.targets:
                self.edge(owner, scan.targets[item], (rel, line), what)
            else:
                self.banned(owner, item, "link", (rel, line), what)

        self.roots = sorted(scan.include_dirs, key=lambda d: (d.count("/"), d))
        for rel in self.sources:
            self.check_includes(rel)
        self.violations = sorted(set(self.violations), key=lambda v: (v[0], v[1], v[2]))
        return self.violations

    def resolve(self, rel, name, quoted):
        here = os.path.dirname(rel)
        if quoted:
            p = os.path.normpath(os.path.join(here, name))
            if p in self.known:
                return p
        found = []
        for d in self.roots:
            p = os.path.normpath(os.path.join(d, name))
            if p in self.known:
                found.append((d, p))
        if not found:
            return None
        # Several include folders hold the name: the one nearest the includer.
        def shared(d):
            a, b = d.split("/") if d else [], rel.split("/")
            k = 0
            while k < len(a) and k < len(b) and a[k] == b[k]:
                k += 1
            return k
        return max(found, key=lambda f: shared(f[0]))[1]

    def check_includes(self, rel):
        with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
            for number, text in enumerate(f, 1):
                m = INCLUDE_RE.match(text)
                if not m:
                    continue
                quoted = m.group(1) == '"'
                name = m.group(2).strip()
                what = f'#include "{name}"' if quoted else f"#include <{name}>"
                target = self.resolve(rel, name, quoted)
                if target is not None:
                    self.edge(rel, target, (rel, number), what)
                else:
                    self.banned(rel, name, "include", (rel, number), what)


def main(argv=None):
    default_root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description="Checks includes and CMake links against the layer table.")
    parser.add_argument("--root", default=default_root, help="source folder to check (default: the repository)")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.root):
        parser.error(f"--root {args.root}: no such folder")

    checker = Checker(args.root)
    violations = checker.run()
    for rel, line, text in violations:
        print(f"{rel}:{line}: {text}")
    if violations:
        files = len({v[0] for v in violations})
        print(f"layers: {len(violations)} forbidden dependencies in {files} files")
        return 1
    print(f"layers: no forbidden dependency in {len(checker.sources)} sources "
          f"and {len(checker.cmake_files)} CMake files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
