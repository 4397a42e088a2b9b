#!/usr/bin/env python3
"""A second --cross-reference run into the same site parses again only the
sources whose inputs changed (the source, a header it includes, its compile
command), rewrites only the files of the site whose bytes change, and leaves,
byte for byte, what a clean run writes.

Usage: xref_rerun.py CONVERTER TREE
TREE: the sample tree (tests/judge/xref), copied to a scratch folder first.
Exit status 0 when all holds, 1 otherwise.
"""

import filecmp
import json
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FAILURES = []
KEPT = re.compile(r"(\d+) of (\d+) files unchanged since the last run")


def check(holds, what):
    if not holds:
        FAILURES.append(what)
        print(f"FAIL {what}", flush=True)


def files(folder):
    """The site's files, less what a run keeps for the next (not published)."""
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.is_file() and p.relative_to(folder).parts[0] != ".kestrin-cache")


def stamps(folder):
    """Each file of the site with what tells a rewritten one: its inode and time."""
    return {name: ((folder / name).stat().st_ino, (folder / name).stat().st_mtime_ns) for name in files(folder)}


def same_site(a, b):
    names = files(a)
    if names != files(b):
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, names, shallow=False)
    return not mismatch and not errors


def main(argv):
    converter, sample = argv
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        tree = scratch / "tree"
        shutil.copytree(sample, tree)
        commands = [{"directory": str(tree), "file": name, "arguments": [compiler, standard, "-c", name]}
                    for name, compiler, standard in (("area.c", "cc", "-std=c11"), ("main.c", "cc", "-std=c11"),
                                                     ("widget.cpp", "c++", "-std=c++20"))]

        def run(site):
            (tree / "compile_commands.json").write_text(json.dumps(commands))
            done = subprocess.run([converter, "--lexer", "semantic", "--cross-reference", "--compile-commands",
                                   str(tree), "--out-dir", str(site)], capture_output=True, text=True)
            check(done.returncode == 0, f"the run into {site.name} failed: {done.stderr}")
            found = KEPT.search(done.stderr)
            return int(found.group(1)) if found else 0

        def rerun_against_clean(what, expected_kept, rewritten=None):
            """rewritten: the files of the site the re-run must rewrite, and it no others."""
            before = stamps(scratch / "site")
            kept = run(scratch / "site")
            after = stamps(scratch / "site")
            clean = scratch / ("clean " + what)
            check(run(clean) == 0, f"{what}: the clean run took readings from somewhere")
            check(kept == expected_kept, f"{what}: {kept} of 3 sources kept, not {expected_kept}")
            check(same_site(scratch / "site", clean), f"{what}: the site is not the clean run's")
            if rewritten is not None:
                changed = sorted(name for name in after if before.get(name) != after[name])
                check(changed == sorted(rewritten), f"{what}: rewrote {changed}, not {sorted(rewritten)}")

        check(run(scratch / "site") == 0, "the first run kept readings it cannot have")
        rerun_against_clean("nothing changed", 3, rewritten=[])
        # A use of shape.h's struct and members added in main.c: shape.h's uses
        # (kept with area.c's, by file) and main.c's lines change, not their pages.
        with (tree / "main.c").open("a") as source:
            source.write("int perimeter(const struct Shape *s) { return 2 * (s->width + s->height); }\n")
        # The files by index: area.c 0, inc/shape.h 1, inc/widget.hpp 2, main.c 3, widget.cpp 4.
        rerun_against_clean("a source changed a header's uses", 2,
                            rewritten=["main.c.html", "_kestrin/declarations/main.c.js", "_kestrin/search.js",
                                       "_kestrin/uses/1.js", "_kestrin/uses/3.js", "_kestrin/lines/3.js"])
        # shape.h is in area.c and main.c, not in widget.cpp.
        with (tree / "inc" / "shape.h").open("a") as header:
            header.write("#define SHAPE_CHANGED 1\n")
        rerun_against_clean("a header changed", 1)
        # widget.cpp's command and area.c itself: main.c alone is kept.
        commands[2]["arguments"].insert(1, "-DWIDE=1")
        (tree / "area.c").write_text((tree / "area.c").read_text() + "\n")
        rerun_against_clean("a compile command and a source changed", 1)
        # An entry that is not whole is parsed again, not trusted or fatal.
        for entry in (scratch / "site" / ".kestrin-cache").iterdir():
            entry.write_bytes(entry.read_bytes()[:-7])
        rerun_against_clean("the kept readings cut short", 0)
        # widget.cpp no longer a source: its page goes, as a clean run has none
        # (inc/widget.hpp, included by no source now, is read alone).
        del commands[2]
        rerun_against_clean("a source dropped", 2)
        check(not (scratch / "site" / "widget.cpp.html").exists(), "a source dropped: its page stayed")
    print(f"{len(FAILURES)} failed" if FAILURES else "re-runs parse only what changed, and write the clean run's site")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
