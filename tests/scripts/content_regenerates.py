#!/usr/bin/env python3
# content/ is written by scripts/content/*.py (and the "Maps and levels" section
# of README.md with it). This reruns every script on a copy of the scripts in a
# temporary tree and fails on any byte that differs from what is committed, so a
# hand edit of generated content, or a script edit nobody ran, cannot drift.
#
#   python3 tests/scripts/content_regenerates.py [repository root]
#
# The scripts find their output beside themselves (../../content), so the copy
# writes into the temporary tree and never touches the repository. Files in
# content/ that no script writes are hand-authored and left alone.
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def snapshot(folder):
    """Every file under folder: relative path -> bytes."""
    out = {}
    for base, _, files in os.walk(folder):
        for name in files:
            full = os.path.join(base, name)
            with open(full, "rb") as f:
                out[os.path.relpath(full, folder)] = f.read()
    return out


def first_difference(a, b):
    la, lb = a.decode("utf-8", "replace").splitlines(), b.decode("utf-8", "replace").splitlines()
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return f"line {i + 1}: committed {y[:120]!r}, the script writes {x[:120]!r}"
    return f"the script writes {len(la)} lines, the committed file has {len(lb)}"


def regenerate(repo, tree):
    """Runs every script in tree/scripts/content; returns file -> the script that wrote it."""
    shutil.copytree(os.path.join(repo, "scripts", "content"), os.path.join(tree, "scripts", "content"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copy(os.path.join(repo, "README.md"), os.path.join(tree, "README.md"))
    # The folders only: what the scripts write must come from the scripts.
    for base, dirs, _ in os.walk(os.path.join(repo, "content")):
        for d in dirs:
            rel = os.path.relpath(os.path.join(base, d), repo)
            os.makedirs(os.path.join(tree, rel), exist_ok=True)
    os.makedirs(os.path.join(tree, "content"), exist_ok=True)

    scripts = sorted(n for n in os.listdir(os.path.join(tree, "scripts", "content")) if n.endswith(".py"))
    writer = {}
    waiting = list(scripts)
    failures = {}
    # A script may read what another writes (the characters read the fighter
    # body): run what can run, then the rest again, until a round adds nothing.
    while waiting:
        still = []
        for name in waiting:
            before = snapshot(os.path.join(tree, "content"))
            readme = open(os.path.join(tree, "README.md"), "rb").read()
            run = subprocess.run([sys.executable, os.path.join("scripts", "content", name)], cwd=tree,
                                 capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
            after = snapshot(os.path.join(tree, "content"))
            for rel, data in after.items():
                if before.get(rel) != data:
                    writer[rel] = name
            if open(os.path.join(tree, "README.md"), "rb").read() != readme:
                writer[os.path.join("..", "README.md")] = name
            if run.returncode != 0:
                still.append(name)
                failures[name] = (run.stderr or run.stdout).strip().splitlines()[-1:]
            else:
                failures.pop(name, None)
        if len(still) == len(waiting):
            for name in still:
                print(f"FAIL: scripts/content/{name} does not run: {' '.join(failures[name])}")
            sys.exit(1)
        waiting = still
    return writer


def main():
    repo = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    with tempfile.TemporaryDirectory(prefix="rumble-content-") as tree:
        writer = regenerate(repo, tree)
        made = snapshot(os.path.join(tree, "content"))
        committed = snapshot(os.path.join(repo, "content"))
        problems = []
        for rel in sorted(made):
            script = writer.get(rel, "a script")
            if rel not in committed:
                problems.append(f"content/{rel} is written by scripts/content/{script} but not in content/: "
                                f"run python3 scripts/content/{script} and commit what it writes")
            elif committed[rel] != made[rel]:
                problems.append(f"content/{rel} differs from what scripts/content/{script} writes "
                                f"({first_difference(made[rel], committed[rel])}): edit the script, not the file, "
                                f"and run python3 scripts/content/{script}")
        readme_script = writer.get(os.path.join("..", "README.md"))
        if readme_script and not filecmp.cmp(os.path.join(tree, "README.md"), os.path.join(repo, "README.md"),
                                             shallow=False):
            with open(os.path.join(tree, "README.md"), "rb") as a, open(os.path.join(repo, "README.md"), "rb") as b:
                diff = first_difference(a.read(), b.read())
            problems.append(f"README.md differs from what scripts/content/{readme_script} writes into it ({diff}): "
                            f"run python3 scripts/content/{readme_script}")
        for p in problems:
            print("FAIL: " + p)
        if problems:
            sys.exit(1)
        hand = len(set(committed) - set(made))
        print(f"{len(made)} generated files match content/ byte for byte ({hand} hand-authored files left alone)")


if __name__ == "__main__":
    main()
