#!/usr/bin/env python3
"""Tests of tools/coroutines/check_coawait.py: runs it on small trees."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "coroutines", "check_coawait.py")
PLANTED = ("app/features/sample/flow.cpp", 7)
# The planted tree is written at run time, so the repository itself holds no
# such condition. Line 7 is the planted one.
FLOW = """// if (co_await ready()) in a comment is no fault.
QCoro::Task<int> flow(Sample &s)
{
    const bool ready = co_await s.ready();
    if (ready)
        co_await s.start();
    if (co_await s.confirmed())
        co_return 1;
    while (co_await s.next())
        s.step();
    co_return 0;
}
"""


def planted_tree(tmp, source=FLOW):
    root = os.path.join(tmp, "tree")
    path = os.path.join(root, PLANTED[0])
    os.makedirs(os.path.dirname(path))
    with open(path, "w", encoding="utf-8") as f:
        f.write(source)
    return root


def check(root):
    run = subprocess.run([sys.executable, "-B", CHECKER, "--root", root],
                         capture_output=True, text=True, timeout=60)
    lines = run.stdout.splitlines()
    return run.returncode, [l for l in lines if not l.startswith("coroutines: ")], lines


def finding(line, keyword="if", path="app/x.cpp"):
    return f"{path}:{line}: co_await inside a {keyword} condition; await into a local first"


class FixtureTest(unittest.TestCase):
    def test_planted_condition_is_named_with_file_and_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, found, _ = check(planted_tree(tmp))
        self.assertEqual((code, found), (1, [finding(PLANTED[1], path=PLANTED[0])]))

    def test_fixture_without_the_planted_line_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = planted_tree(tmp, FLOW.replace("co_await s.confirmed()", "s.isConfirmed()"))
            code, found, lines = check(root)
            self.assertEqual((code, found), (0, []))
            self.assertRegex(lines[0], r"^coroutines: no co_await in an if or switch condition in 1 sources")


# (name, source of app/x.cpp, expected findings)
CASES = [
    ("the forms that crash", """
        if (co_await a()) {}
        if (!co_await a()) {}
        if (auto x = co_await a()) {}
        if (const bool ok = co_await a(); ok) {}
        if (x) {} else if (co_await a()) {}
        switch (co_await n()) {}
        if (f(co_await a())) {}
        """, [finding(1), finding(2), finding(3), finding(4), finding(5), finding(6, "switch"), finding(7)]),
    ("a condition over several lines", """
        if (first
            && (second ||
                !co_await a()))
            go();
        switch (
            co_await
            n()) {}
        """, [finding(3), finding(6, "switch")]),
    ("safe forms", """
        const bool ok = co_await a();
        if (ok)
            co_await b();
        if (ok) { co_await b(); }
        while (co_await a()) {}
        const int v = co_await a() ? 1 : 0;
        notif(co_await a());
        if_ready(co_await a());
        int n = 1'000; char q = '(';
        if (n > 0) co_await c(')');
        """, []),
    ("comments and strings", """
        // if (co_await a())
        /* switch (co_await n())
           if (!co_await a()) */
        log("if (co_await a())");
        log("\\"if (co_await a())");
        log(R"x(if (co_await a()) ")" )x");
        log(u8R"(switch (co_await n()))");
        if (text == "(") co_await a();
        """, []),
]


class CaseTest(unittest.TestCase):
    def test_cases(self):
        for name, source, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "app"))
                with open(os.path.join(root, "app", "x.cpp"), "w", encoding="utf-8") as f:
                    f.write(textwrap.dedent(source).lstrip("\n"))
                code, found, _ = check(root)
                self.assertEqual(found, expected)
                self.assertEqual(code, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
