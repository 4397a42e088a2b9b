#!/usr/bin/env python3
"""Shard and merge: the sources of a tree parsed by N separate
kestrin-convert --cross-reference --shard I/N processes, the site built by
--merge, must be the site of a single run, byte for byte. A merge refuses a
folder with a part missing, a part of another run or a damaged part, and
writes nothing then. A header that no source includes still gets its page,
with links.

Usage: xref_shards.py CONVERTER COMPILE_COMMANDS_DIR
"""

import filecmp
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def files(folder):
    """The site's files: not the readings a single run keeps for the next (.kestrin-cache), which a merge has not."""
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*")
                  if p.is_file() and not p.relative_to(folder).parts[0].startswith("."))


def main():
    converter, commands = sys.argv[1], sys.argv[2]
    site = [converter, "--cross-reference", "--compile-commands", commands, "-j", "1"]
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    def run(*args):
        return subprocess.run(site + list(args), capture_output=True, text=True)

    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        one = run("--out-dir", str(scratch / "one"))
        check(one.returncode == 0, f"single run failed: {one.stderr}")

        for count in (1, 3, 5):  # 5: more shards than sources, some parts empty
            parts = scratch / f"parts-{count}"
            shards = [subprocess.Popen(site + ["--shard", f"{i}/{count}", "--out-dir", str(parts)],
                                       stderr=subprocess.PIPE, text=True) for i in range(1, count + 1)]
            for shard in shards:
                check(shard.wait() == 0, f"a shard of {count} failed: {shard.stderr.read()}")
            merged = scratch / f"merged-{count}"
            done = run("--merge", str(parts), "--out-dir", str(merged))
            check(done.returncode == 0, f"merge of {count} failed: {done.stderr}")
            same = files(scratch / "one") == files(merged)
            if same:
                _, mismatch, errors = filecmp.cmpfiles(scratch / "one", merged, files(merged), shallow=False)
                same = not mismatch and not errors
            check(same, f"the site merged from {count} parts is not the single run's")

        page = (scratch / "one" / "inc" / "perimeter.h.html").read_text(encoding="utf-8")
        check('<a class=ty href=ui.hpp.html#L10>Widget</a>' in page,
              "the header no source includes has no page, or no link to what it uses")

        # Refusals: the message names the cause, and nothing is written.
        parts = scratch / "parts-3"
        cases = []
        missing = scratch / "missing"
        shutil.copytree(parts, missing)
        (missing / "part-2-of-3.kxr").unlink()
        cases.append((missing, "part-2-of-3.kxr is missing"))
        mixed = scratch / "mixed"
        shutil.copytree(parts, mixed)
        shutil.copy(scratch / "parts-5" / "part-1-of-5.kxr", mixed)
        cases.append((mixed, "parts of 3 and of 5 shards"))
        damaged = scratch / "damaged"
        shutil.copytree(parts, damaged)
        whole = (damaged / "part-1-of-3.kxr").read_bytes()
        (damaged / "part-1-of-3.kxr").write_bytes(whole[: len(whole) // 2])
        cases.append((damaged, "part-1-of-3.kxr: cut short"))
        other = scratch / "other"
        tree = Path(json.loads((Path(commands) / "compile_commands.json").read_text())[0]["directory"])
        one_source = run("--shard", "1/1", "--out-dir", str(other), str(tree / "ui.cpp"))
        check(one_source.returncode == 0, f"the one-source shard failed: {one_source.stderr}")
        cases.append((other, "made from other sources than these"))
        cases.append((scratch / "empty", "no part"))
        (scratch / "empty").mkdir()
        for folder, message in cases:
            out = scratch / ("site-from-" + folder.name)
            done = run("--merge", str(folder), "--out-dir", str(out))
            check(done.returncode == 1 and message in done.stderr,
                  f"merge of {folder.name}: exit {done.returncode}, {done.stderr!r}, expected {message!r}")
            check(not out.exists(), f"merge of {folder.name} wrote {out}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
