#!/usr/bin/env python3
"""Finds co_await inside the condition of an if or switch.

GCC 12 resumes such a coroutine into a dead frame (CONTRIBUTING.md): the
awaited value goes into a local first. Reads the C++ sources of the tree
with comments and string literals blanked out, follows each if/switch
condition to its closing parenthesis across lines, and prints one line per
co_await found there; exits with 1 when there is one, 0 otherwise.
"""

import argparse
import os
import re
import sys

FOLDERS = ["app", "channel", "host", "design_system", "testing", "devserver", "tests", "bench", "fuzz"]
EXTENSIONS = (".cpp", ".cc", ".cxx", ".h", ".hpp")
# Planted inputs of the tools' own tests.
SKIPPED = re.compile(r"(^|/)tests/[^/]+/fixture(/|$)")

KEYWORD = re.compile(r"\b(if|switch)\b")
CO_AWAIT = re.compile(r"\bco_await\b")
# Comments and literals, in the order the lexer sees them. A quote after a
# letter or digit with no prefix is a digit separator (1'000), not a literal.
LITERAL = re.compile(r"""
    //[^\n]*
  | /\*.*?(?:\*/|\Z)
  | (?<!\w)(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)"
  | (?<!\w)(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"?
  | "(?:\\.|[^"\\\n])*"?
  | (?<!\w)(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'?
""", re.S | re.X)


def blank(text):
    """The text with comments and string and character literals replaced by
    spaces (line breaks kept), so positions and line numbers stay."""
    return LITERAL.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def condition_end(code, open_paren):
    """The index of the parenthesis that closes the one at open_paren."""
    depth = 0
    for j in range(open_paren, len(code)):
        if code[j] == "(":
            depth += 1
        elif code[j] == ")":
            depth -= 1
            if depth == 0:
                return j
    return len(code)


def findings(text):
    """(line, keyword) for each co_await inside an if or switch condition."""
    code = blank(text)
    found = []
    for m in KEYWORD.finditer(code):
        j = m.end()
        rest = re.compile(r"\s*\(").match(code, j)
        if not rest:
            continue
        open_paren = rest.end() - 1
        close = condition_end(code, open_paren)
        for a in CO_AWAIT.finditer(code, open_paren, close):
            found.append((code.count("\n", 0, a.start()) + 1, m.group(1)))
    return sorted(set(found))


def sources(root):
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d not in ("node_modules", ".git"))
            rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
            if SKIPPED.search(rel_dir):
                dirnames[:] = []
                continue
            for name in sorted(filenames):
                if name.endswith(EXTENSIONS):
                    yield f"{rel_dir}/{name}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    count = 0
    bad = 0
    for rel in sources(root):
        count += 1
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line, keyword in findings(text):
            print(f"{rel}:{line}: co_await inside a {keyword} condition; await into a local first")
            bad += 1
    if bad:
        return 1
    print(f"coroutines: no co_await in an if or switch condition in {count} sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
