#!/usr/bin/env python3
"""Counts qmllint's warnings per QML module against a checked-in baseline.

Runs qmllint once per QML module of a built tree, with the arguments Qt's
<target>_qmllint target passes (written at configure time to
<build>/qmllint/<target>.args by korvo_qmllint_arguments), and counts the
warnings of each module (qmllint's "warning" and "critical" messages, not its
"info" ones). Prints one line per module and exits with 1 when a module has
more warnings than its line in the baseline allows (a module missing from the
baseline allows none), or when qmllint fails on a module; a module with fewer
warnings passes and says that its baseline can be lowered.

--write-baseline writes the counts found to the baseline file instead.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def read_modules(args_dir):
    """[(target, uri, qmllint arguments)] in the order of modules.txt."""
    index = os.path.join(args_dir, "modules.txt")
    if not os.path.isfile(index):
        raise SystemExit(f"qmllint: {index} is missing: configure the build first")
    modules = []
    with open(index, encoding="utf-8") as f:
        targets = [line.strip() for line in f if line.strip()]
    for target in targets:
        with open(os.path.join(args_dir, target + ".args"), encoding="utf-8") as f:
            lines = [line.rstrip("\n") for line in f if line.strip()]
        modules.append((target, lines[0], lines[1:]))
    return modules


def read_baseline(path):
    """{uri: count}; '#' starts a comment."""
    counts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2 or not parts[1].isdigit():
                raise SystemExit(f"{path}:{number}: expected '<module> <count>', got {line!r}")
            counts[parts[0]] = int(parts[1])
    return counts


def unbuilt(args_dir):
    """The type descriptions of QML modules that the build has not written
    yet: without them qmllint knows none of those modules' C++ types."""
    with open(os.path.join(args_dir, "qmltypes.txt"), encoding="utf-8") as f:
        paths = [line.strip() for line in f if line.strip()]
    return [p for p in paths if not os.path.isfile(p)]


def lint(qmllint, arguments):
    """(count of warnings, None) or (None, what went wrong)."""
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.json")
        run = subprocess.run([qmllint, "--bare", *arguments, "--json", report],
                             capture_output=True, text=True)
        try:
            with open(report, encoding="utf-8") as f:
                files = json.load(f)["files"]
        except (OSError, ValueError, KeyError, TypeError) as error:
            detail = (run.stderr or run.stdout).strip().splitlines()
            return None, f"qmllint exited with {run.returncode} without a report ({error}): " + \
                (detail[-1] if detail else "no output")
    count = 0
    for entry in files:
        count += sum(1 for w in entry.get("warnings", []) if w.get("type") in ("warning", "critical"))
    return count, None


def warnings(count):
    return f"{count} warning" + ("" if count == 1 else "s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--args-dir", required=True, help="<build>/qmllint")
    parser.add_argument("--qmllint", default="qmllint")
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--write-baseline", action="store_true")
    parser.add_argument("-j", "--jobs", type=int, default=2)
    options = parser.parse_args()

    modules = read_modules(options.args_dir)
    missing = unbuilt(options.args_dir)
    if missing:
        print(f"qmllint: {missing[0]} is missing"
              + (f" (and {len(missing) - 1} more)" if len(missing) > 1 else "")
              + ": build the tree first")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        results = list(pool.map(lambda m: lint(options.qmllint, m[2]), modules))

    if options.write_baseline:
        for (_, uri, _), (_, error) in zip(modules, results):
            if error:
                raise SystemExit(f"qmllint: {uri}: {error}")
        with open(options.baseline, "w", encoding="utf-8") as f:
            f.write("# qmllint's warnings per QML module; the qmllint_check test fails when a\n"
                    "# module has more (tools/qmllint/check_qmllint.py --write-baseline).\n")
            f.writelines(f"{uri} {count}\n" for (_, uri, _), (count, _) in zip(modules, results))
        print(f"qmllint: wrote {options.baseline}")
        return 0

    baseline = read_baseline(options.baseline)
    failed = False
    total = 0
    for (_, uri, _), (count, error) in zip(modules, results):
        if error:
            print(f"qmllint: {uri}: {error}")
            failed = True
            continue
        total += count
        allowed = baseline.get(uri)
        if allowed is None and count:
            print(f"qmllint: {uri}: {warnings(count)}, and the module has no line in the baseline")
            failed = True
        elif allowed is not None and count > allowed:
            print(f"qmllint: {uri}: {warnings(count)}, more than the baseline's {allowed}")
            failed = True
        elif allowed is not None and count < allowed:
            print(f"qmllint: {uri}: {warnings(count)}, fewer than the baseline's {allowed}: "
                  f"lower its line in {options.baseline}")
        else:
            print(f"qmllint: {uri}: {warnings(count)}")
    known = {uri for _, uri, _ in modules}
    for uri in sorted(set(baseline) - known):
        print(f"qmllint: {uri}: in the baseline but no such module with QML files: remove its line")
    print(f"qmllint: {len(modules)} modules, {warnings(total)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
