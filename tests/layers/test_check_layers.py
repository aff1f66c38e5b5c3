#!/usr/bin/env python3
"""Tests of tools/layers/check_layers.py: runs it on small trees."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "layers", "check_layers.py")
FIXTURE = os.path.join(HERE, "fixture")

# The fixture's two planted edges: (file, line, its violation).
PLANTED = [
    ("app/core/clock/CMakeLists.txt", 3,
     "core may not use features/alerts (links korvo_alerts)"),
    ("app/core/clock/clock.cpp", 2,
     'core may not use features/alerts (#include "features/alerts/state/alerts.h")'),
]


def check(root):
    run = subprocess.run([sys.executable, "-B", CHECKER, "--root", root],
                         capture_output=True, text=True, timeout=60)
    lines = run.stdout.splitlines()
    return run.returncode, [l for l in lines if not l.startswith("layers: ")], lines


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text).lstrip("\n"))


class FixtureTest(unittest.TestCase):
    def test_planted_edges_are_named_with_file_and_line(self):
        code, violations, _ = check(FIXTURE)
        self.assertEqual(code, 1)
        self.assertEqual(violations, [f"{f}:{l}: {t}" for f, l, t in PLANTED])

    def test_tree_without_the_planted_lines_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            shutil.copytree(FIXTURE, root)
            for rel, line, _ in PLANTED:
                path = os.path.join(root, rel)
                with open(path, encoding="utf-8") as f:
                    lines = f.readlines()
                if rel.endswith("CMakeLists.txt"):
                    lines[line - 1] = lines[line - 1].replace("korvo_alerts ", "")
                else:
                    del lines[line - 1]
                with open(path, "w", encoding="utf-8") as f:
                    f.writelines(lines)
            code, violations, lines = check(root)
            self.assertEqual((code, violations), (0, []))
            self.assertEqual(len(lines), 1)
            self.assertRegex(lines[0], r"^layers: no forbidden dependency in \d+ sources")


# Include folders every case's tree declares.
BASE = {
    "app/CMakeLists.txt": """
        include_directories(${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/channel/include ${CMAKE_SOURCE_DIR}/testing)
        """,
}

# (name, files, expected violations)
CASES = [
    ("a quoted include looks beside the includer before the include folders", {
        "app/core/log/log.cpp": '#include "state.h"\n',
        "app/core/log/state.h": "",
        "app/features/shell/ui/CMakeLists.txt": "include_directories(${CMAKE_CURRENT_SOURCE_DIR})\n",
        "app/features/shell/ui/state.h": "",
    }, []),
    ("angle includes count when they name a file of the tree; unknown headers do not", {
        "app/domain/session.cpp": """
            #include "moc_session.cpp"
            #include <QString>
            #include <korvo/channel/codec.h>
            """,
        "channel/include/korvo/channel/codec.h": "",
    }, [
        "app/domain/session.cpp:3: domain may not use channel (#include <korvo/channel/codec.h>)",
    ]),
    ("core uses no Qt Quick or QML; the layers above may", {
        "app/core/vm/CMakeLists.txt": """
            add_library(korvo_vm STATIC vm.cpp)
            target_link_libraries(korvo_vm PUBLIC Qt6::Core
              PRIVATE Qt6::Quick Qt6::QuickControls2)
            """,
        "app/core/vm/vm.h": """
            #include <QObject>
            #include <QQuickItem>
            #include <QtQml/qqmlregistration.h>
            """,
        "app/features/alerts/ui/alertsmodel.h": "#include <QQuickItem>\n",
    }, [
        "app/core/vm/CMakeLists.txt:3: core may not use Qt Quick/QML (links Qt6::Quick)",
        "app/core/vm/CMakeLists.txt:3: core may not use Qt Quick/QML (links Qt6::QuickControls2)",
        "app/core/vm/vm.h:2: core may not use Qt Quick/QML (#include <QQuickItem>)",
        "app/core/vm/vm.h:3: core may not use Qt Quick/QML (#include <QtQml/qqmlregistration.h>)",
    ]),
    ("features use each other only where the table names it", {
        "app/features/alerts/state/alerts.h": "",
        "app/features/stepup/state/stepup.h": '#include "features/security/state/security.h"\n',
        "app/features/security/state/security.h": '#include "features/stepup/state/stepup.h"\n',
        "app/features/shell/state/shell.h": """
            #include "features/alerts/state/alerts.h"
            #include "features/security/state/security.h"
            """,
        "app/features/overview/state/badge.h": '#include "features/alerts/state/alerts.h"\n',
    }, [
        'app/features/overview/state/badge.h:1: features/overview may not use features/alerts'
        ' (#include "features/alerts/state/alerts.h")',
        'app/features/stepup/state/stepup.h:1: features/stepup may not use features/security'
        ' (#include "features/security/state/security.h")',
    ]),
    ("inside a feature, data comes before state and state before ui", {
        "app/features/stepup/data/client.h": '#include "features/stepup/state/flow.h"\n',
        "app/features/stepup/state/flow.h": '#include "features/stepup/data/models.h"\n',
        "app/features/stepup/data/models.h": "",
        "app/features/stepup/ui/sheet.h": '#include "features/stepup/state/flow.h"\n',
        "app/features/stepup/state/texts.h": '#include "features/stepup/ui/sheet.h"\n',
    }, [
        'app/features/stepup/data/client.h:1: features/stepup: data/ may not use state/'
        ' (#include "features/stepup/state/flow.h")',
        'app/features/stepup/state/texts.h:1: features/stepup: state/ may not use ui/'
        ' (#include "features/stepup/ui/sheet.h")',
    ]),
    ("targets made by helper functions and QML modules belong to the calling folder", {
        "cmake/Helpers.cmake": """
            function(korvo_add_thing)
              cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
              add_library(${T_NAME} STATIC ${T_SOURCES})
              target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} korvo_testing_clock)
            endfunction()
            """,
        "app/features/shell/CMakeLists.txt": """
            qt_add_library(korvo_shell_ui STATIC)
            qt_add_qml_module(korvo_shell_ui URI Korvo.Shell VERSION 1.0)
            """,
        "testing/clock/CMakeLists.txt": "add_library(korvo_testing_clock STATIC clock.cpp)\n",
        "app/routing/CMakeLists.txt": """
            korvo_add_thing(NAME korvo_routing
              SOURCES router.cpp
              LIBS korvo_shell_uiplugin)
            """,
        "tests/routing/CMakeLists.txt": "korvo_add_thing(NAME routing_tests LIBS korvo_routing korvo_shell_ui)\n",
    }, [
        "app/routing/CMakeLists.txt:1: routing may not use features/shell (links korvo_shell_uiplugin)",
        "app/routing/CMakeLists.txt:1: routing may not use testing (links korvo_testing_clock)",
    ]),
]


class CaseTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**BASE, **files})
                code, violations, _ = check(root)
                self.assertEqual(violations, expected)
                self.assertEqual(code, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
