#!/usr/bin/env python3
"""Tests of tools/qmllint/check_qmllint.py: runs it on small planted build
folders, with a stand-in for qmllint and, when the test command gives its
path (QMLLINT, QT_QML_DIR), with the real one."""

import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "qmllint", "check_qmllint.py")

# Stands in for qmllint: each "// warn", "// critical" and "// info" line of
# a QML file given on the command line is one message of that type in the
# JSON report; a file holding "// crash" makes it exit without a report.
FAKE_QMLLINT = r'''
import json, sys
args = sys.argv[1:]
report = args[args.index("--json") + 1]
files = []
for arg in args:
    if not arg.endswith(".qml"):
        continue
    text = open(arg, encoding="utf-8").read()
    if "// crash" in text:
        sys.stderr.write("Segmentation fault\n")
        sys.exit(139)
    warnings = [{"type": kind, "message": kind, "line": n}
                for n, line in enumerate(text.splitlines(), 1)
                for kind in ("warning", "critical", "info") if "// " + kind[:4] in line]
    files.append({"filename": arg, "success": not warnings, "warnings": warnings})
json.dump({"files": files, "revision": 3}, open(report, "w"))
sys.exit(255 if any(f["warnings"] for f in files) else 0)
'''


class PlantedBuild:
    """A build folder's qmllint/ with one .args file per module, the QML
    files they name, the modules' type descriptions and a baseline."""

    def __init__(self, root, modules, baseline=None, qml_dirs=()):
        self.root = root
        self.args_dir = os.path.join(root, "build", "qmllint")
        self.baseline = os.path.join(root, "baseline.txt")
        os.makedirs(self.args_dir)
        typeinfos = []
        for target, (uri, files) in modules.items():
            source = os.path.join(root, "src", target)
            os.makedirs(source)
            paths = []
            for name, text in files.items():
                paths.append(os.path.join(source, name))
                with open(paths[-1], "w", encoding="utf-8") as f:
                    f.write(textwrap.dedent(text).lstrip("\n"))
            typeinfos.append(os.path.join(root, "build", "qml", target + ".qmltypes"))
            os.makedirs(os.path.dirname(typeinfos[-1]), exist_ok=True)
            with open(typeinfos[-1], "w", encoding="utf-8") as f:
                f.write("Module {}\n")
            imports = [a for d in qml_dirs for a in ("-I", d)]
            with open(os.path.join(self.args_dir, target + ".args"), "w", encoding="utf-8") as f:
                f.write("\n".join([uri, *imports, *paths]) + "\n")
        with open(os.path.join(self.args_dir, "modules.txt"), "w", encoding="utf-8") as f:
            f.write("".join(t + "\n" for t in modules))
        with open(os.path.join(self.args_dir, "qmltypes.txt"), "w", encoding="utf-8") as f:
            f.write("".join(p + "\n" for p in typeinfos))
        self.typeinfos = typeinfos
        if baseline is not None:
            with open(self.baseline, "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(baseline).lstrip("\n"))

    def check(self, qmllint, *extra):
        run = subprocess.run([sys.executable, "-B", CHECKER, "--args-dir", self.args_dir,
                              "--qmllint", qmllint, "--baseline", self.baseline, *extra],
                             capture_output=True, text=True, timeout=120)
        self.stderr = run.stderr
        return run.returncode, run.stdout.splitlines()


TWO_MODULES = {
    "a_ui": ("Korvo.A", {
        "One.qml": """
            Item { // warn
                width: 1 // warn
            }
        """,
        "Two.qml": """
            Item { // crit
                // info: not counted
            }
        """,
    }),
    "b_ui": ("Korvo.B", {"Three.qml": "Item {}\n"}),
}


class CheckerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fake = os.path.join(self.tmp.name, "fake_qmllint")
        with open(self.fake, "w", encoding="utf-8") as f:
            f.write(f"#!{sys.executable}\n" + FAKE_QMLLINT)
        os.chmod(self.fake, 0o755)

    def tearDown(self):
        self.tmp.cleanup()

    def planted(self, baseline, modules=None):
        root = tempfile.mkdtemp(dir=self.tmp.name)
        return PlantedBuild(root, modules or TWO_MODULES, baseline)

    def test_counts_against_the_baseline(self):
        # (baseline, exit code, the line of Korvo.A). Korvo.A has 2 warnings
        # and 1 critical message over its two files; infos do not count.
        cases = [
            ("Korvo.A 3\nKorvo.B 0\n", 0, "qmllint: Korvo.A: 3 warnings"),
            ("Korvo.A 2\nKorvo.B 0\n", 1, "qmllint: Korvo.A: 3 warnings, more than the baseline's 2"),
            ("# lowered once\nKorvo.A 5  # by hand\nKorvo.B 0\n", 0,
             "qmllint: Korvo.A: 3 warnings, fewer than the baseline's 5: lower its line in {baseline}"),
            ("Korvo.B 0\n", 1, "qmllint: Korvo.A: 3 warnings, and the module has no line in the baseline"),
        ]
        for baseline, code, line in cases:
            with self.subTest(baseline=baseline):
                build = self.planted(baseline)
                got, lines = build.check(self.fake)
                self.assertEqual(got, code, lines)
                self.assertIn(line.format(baseline=build.baseline), lines)
                self.assertEqual(lines[-1], "qmllint: 2 modules, 3 warnings")

    def test_a_module_without_warnings_needs_no_line_and_a_stale_line_is_named(self):
        build = self.planted("Korvo.A 3\nKorvo.Gone 7\n")
        code, lines = build.check(self.fake)
        self.assertEqual(code, 0, lines)
        self.assertIn("qmllint: Korvo.B: 0 warnings", lines)
        self.assertIn("qmllint: Korvo.Gone: in the baseline but no such module with QML files: "
                      "remove its line", lines)

    def test_a_qmllint_without_a_report_fails_its_module(self):
        modules = dict(TWO_MODULES, b_ui=("Korvo.B", {"Three.qml": "Item {} // crash\n"}))
        build = self.planted("Korvo.A 3\nKorvo.B 0\n", modules)
        code, lines = build.check(self.fake)
        self.assertEqual(code, 1, lines)
        failure = [l for l in lines if l.startswith("qmllint: Korvo.B: ")]
        self.assertEqual(len(failure), 1, lines)
        self.assertIn("qmllint exited with 139 without a report", failure[0])
        self.assertTrue(failure[0].endswith("Segmentation fault"), failure[0])

    def test_an_unbuilt_tree_fails_before_linting(self):
        build = self.planted("Korvo.A 3\nKorvo.B 0\n")
        os.remove(build.typeinfos[1])
        code, lines = build.check(self.fake)
        self.assertEqual(code, 1, lines)
        self.assertEqual(lines, [f"qmllint: {build.typeinfos[1]} is missing: build the tree first"])

    def test_a_malformed_baseline_line_is_named(self):
        build = self.planted("Korvo.A 3\nKorvo.B three\n")
        code, _ = build.check(self.fake)
        self.assertEqual(code, 1)
        self.assertEqual(build.stderr.strip(),
                         f"{build.baseline}:2: expected '<module> <count>', got 'Korvo.B three'")

    def test_write_baseline_writes_what_the_check_then_passes(self):
        build = self.planted(None)
        code, lines = build.check(self.fake, "--write-baseline")
        self.assertEqual(code, 0, lines)
        with open(build.baseline, encoding="utf-8") as f:
            counts = [l for l in f.read().splitlines() if not l.startswith("#")]
        self.assertEqual(counts, ["Korvo.A 3", "Korvo.B 0"])
        self.assertEqual(build.check(self.fake)[0], 0)


@unittest.skipUnless(os.environ.get("QMLLINT") and os.environ.get("QT_QML_DIR"),
                     "QMLLINT and QT_QML_DIR name Qt's qmllint and QML folder")
class RealQmllintTest(unittest.TestCase):
    def test_counts_the_warnings_of_qt_qmllint(self):
        with tempfile.TemporaryDirectory() as tmp:
            build = PlantedBuild(tmp, {"a_ui": ("Korvo.A", {"Main.qml": """
                import QtQuick

                Item {
                    id: root
                    property int size: 1
                    Item { width: size }
                    Item { height: root.size }
                }
            """})}, "Korvo.A 0\n", qml_dirs=[os.environ["QT_QML_DIR"]])
            code, lines = build.check(os.environ["QMLLINT"])
        self.assertEqual(code, 1, lines)
        self.assertIn("qmllint: Korvo.A: 1 warning, more than the baseline's 0", lines)


if __name__ == "__main__":
    unittest.main()
