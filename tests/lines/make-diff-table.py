#!/usr/bin/env python3
"""A table of real diffs for the diff judge, from a repository's history.

    make-diff-table.py GIT_DIR OUT_DIR [--commits N] [--max-lines N] [COMMIT...]

For each COMMIT, or each of the N latest commits (first parents, merges
left out) that change C or C++ files, writes OUT_DIR/<commit>.diff as git show writes it
(the commit's head and message, then the diff of its C and C++ files), and
every file content its "index" lines name into OUT_DIR/objects/<id>, as
git cat-file gives it. The judge (diff_judge) colours each diff and checks
every code line against the whole file of its side, which it reads from
objects/. Only git runs, with the repository given; GIT_DIR may be a bare
one (as the fetch tool makes).
"""

import argparse
import pathlib
import re
import subprocess
import sys

SOURCES = ["*.c", "*.h", "*.cc", "*.cpp", "*.cxx", "*.hh", "*.hpp", "*.hxx", "*.inl",
           "*.C", "*.H", "*.CPP", "*.HPP"]
INDEX = re.compile(rb"^index ([0-9a-f]+)\.\.([0-9a-f]+)", re.M)


def git(git_dir, *args):
    return subprocess.run(["git", f"--git-dir={git_dir}", *args], check=True, capture_output=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("git_dir", type=pathlib.Path)
    parser.add_argument("out_dir", type=pathlib.Path)
    parser.add_argument("--commits", type=int, default=100)
    parser.add_argument("--max-lines", type=int, default=2000, help="leave out diffs longer than this")
    parser.add_argument("commit", nargs="*", help="these commits rather than the latest")
    args = parser.parse_args()
    objects = args.out_dir / "objects"
    objects.mkdir(parents=True, exist_ok=True)
    log = args.commit or git(args.git_dir, "log", "--first-parent", "--no-merges", "--format=%H", "-n",
                             str(args.commits * 4), "--", *SOURCES).decode().split()
    written = 0
    for commit in log:
        if written == args.commits:
            break
        diff = git(args.git_dir, "show", "--no-color", "--no-ext-diff", "--no-textconv", "--full-index",
                   "--abbrev=12", commit, "--", *SOURCES)
        if diff.count(b"\n") > args.max_lines or b"\n@@ " not in diff:
            continue
        for old, new in INDEX.findall(diff):
            for object_id in (old, new):
                path = objects / object_id.decode()
                if set(object_id) != {ord("0")} and not path.exists():
                    path.write_bytes(git(args.git_dir, "cat-file", "blob", object_id.decode()))
        name = git(args.git_dir, "rev-parse", "--short=12", commit).decode().strip()
        (args.out_dir / f"{name}.diff").write_bytes(diff)
        written += 1
    print(f"{written} diffs in {args.out_dir}", file=sys.stderr)


if __name__ == "__main__":
    main()
