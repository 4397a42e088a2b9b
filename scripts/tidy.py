#!/usr/bin/env python3
"""clang-tidy over our sources with the checks of .clang-tidy, results cached.

    scripts/tidy.py [--build DIR] [--jobs N] [FILE...]

Reads the translation units of a build's compile_commands.json (default:
build/, as scripts/test.sh's release build leaves it): every C++ source of
ours, each test batch split back into its files, a source built with
different macros checked once for each; generated files (moc, resources)
are left out. Prints each finding once and exits 1 if there is any.

clang-tidy takes seconds a file with Qt's headers, so a result is kept in
KESTRIN_TIDY_CACHE (default ~/.cache/kestrin-clang-tidy), found as a
compiler cache's direct mode finds one: under a hash of the source, its
options, the checks and clang-tidy's version, with the text of every header
the unit read (listed by clang's -M) checked against what was hashed then.
The clone's own path is taken out of all of them, so a fresh clone elsewhere
reuses the results and re-checks only what changed. (As in a compiler
cache, a new header that hides another one of the same name on the include
path is not seen; change the source or clear the cache.)
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TIDY = os.environ.get("CLANG_TIDY", "clang-tidy-16")
# The preprocessor of the same clang, so that what is hashed is what clang-tidy reads.
CLANG = os.environ.get("CLANG_TIDY_CLANG", "clang++-16")
PLACEHOLDER = "@KESTRIN_ROOT@"
# Bump when the way results are made changes, so old entries are not reused.
CACHE_FORMAT = "2"
# A unit with Qt's headers takes about 15 s of CPU; one that takes minutes has
# met a check's worst case, which must not hold the test command up.
UNIT_TIMEOUT = 600  # seconds

# g++'s options clang does not take, and options that write files.
DROPPED = re.compile(r"^-(flto.*|ffat-lto-objects|fno-fat-lto-objects|fuse-linker-plugin|fno-lto|MD|MMD)$")
DROPPED_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
OUR_FOLDERS = ("app", "bench", "cli", "engine", "fuzz", "platform", "tests")


def units(build):
    """(source, arguments) for each translation unit to check."""
    entries = json.loads((build / "compile_commands.json").read_text())
    seen = set()
    for entry in entries:
        source = Path(entry["directory"], entry["file"]).resolve()
        arguments = compile_arguments(entry, source)
        if source.is_relative_to(build):
            # A batch of test files compiled as one: each of them on its own.
            if ".batches" not in source.parts[-2]:
                continue  # generated: moc, resources, paths of the clone
            sources = [(source.parent / line.split('"')[1]).resolve()
                       for line in source.read_text().splitlines() if line.startswith("#include \"")]
        else:
            sources = [source]
        for each in sources:
            if not each.is_relative_to(ROOT) or each.parts[len(ROOT.parts)] not in OUR_FOLDERS:
                continue
            key = (each, tuple(a for a in arguments if a.startswith("-D")))
            if key not in seen:
                seen.add(key)
                yield each, arguments


def compile_arguments(entry, source):
    """The entry's compiler options, without the compiler, the source, the
    output and what clang does not take."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip = False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in DROPPED_WITH_VALUE:
            skip = True
        elif word == "-c" or DROPPED.match(word) or Path(entry["directory"], word).resolve() == source:
            continue
        else:
            kept.append(absolute_include(word, entry["directory"]))
    # g++'s warning options that clang does not know are no finding.
    return kept + ["-Wno-unknown-warning-option"]


def absolute_include(word, directory):
    for flag in ("-I", "-isystem"):
        if word.startswith(flag) and len(word) > len(flag) and not word[len(flag):].startswith("/"):
            return flag + str(Path(directory, word[len(flag):]).resolve())
    return word


def portable(text):
    return text.replace(str(ROOT), PLACEHOLDER)


def local(text):
    return text.replace(PLACEHOLDER, str(ROOT))


_file_hashes = {}


def file_hash(path):
    """The hash of a file's text, once a run; None if it is gone."""
    if path not in _file_hashes:
        try:
            _file_hashes[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
        except OSError:
            _file_hashes[path] = None
    return _file_hashes[path]


def headers(source, arguments):
    """Every file the unit reads, as clang lists them for a makefile."""
    listed = subprocess.run([CLANG, *arguments, "-M", "-MF", "-", str(source)], capture_output=True, text=True,
                            errors="surrogateescape", cwd=ROOT)
    if listed.returncode != 0:
        return None  # clang-tidy will say why
    words = re.split(r"(?<!\\)\s+", listed.stdout.replace("\\\n", " "))
    return sorted({str(Path(ROOT, w.replace("\\ ", " ")).resolve()) for w in words[1:] if w and w != "\\"})


def config_text(path):
    """A .clang-tidy's checks and options, not the comments that give the reasons."""
    return "".join(line for line in path.read_text().splitlines(True) if not line.lstrip().startswith("#"))


def folder_configs(source):
    """The .clang-tidy files of the folders between the root and the source,
    outermost first: clang-tidy reads the nearest, which may inherit the rest."""
    found = [folder / ".clang-tidy" for folder in source.parents
             if folder != ROOT and folder.is_relative_to(ROOT) and (folder / ".clang-tidy").exists()]
    return reversed(found)


def entry_key(source, arguments, salt):
    digest = hashlib.sha256(salt)
    for config in folder_configs(source):
        digest.update(b"\0" + config_text(config).encode())
    digest.update(portable("\0".join([str(source), *arguments])).encode())
    digest.update(b"\0")
    digest.update(source.read_bytes())
    return digest.hexdigest()


def still_valid(result):
    return all(file_hash(local(path)) == hashed for path, hashed in result["files"].items())


def run_tidy(source, arguments):
    """clang-tidy's status and findings; None for the status when it ran out of time."""
    header_filter = "^" + re.escape(str(ROOT)) + "/(" + "|".join(OUR_FOLDERS) + ")/"
    try:
        done = subprocess.run([TIDY, "--quiet", "--header-filter=" + header_filter, str(source), "--", *arguments],
                              capture_output=True, text=True, errors="surrogateescape", cwd=ROOT,
                              timeout=UNIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, (f"{source.relative_to(ROOT)}: clang-tidy took over {UNIT_TIMEOUT} s; a check has met code "
                      "it cannot finish (find it with --checks, then leave it out in .clang-tidy, with the reason)")
    # Its own chatter ("N warnings generated", suppressed counts) goes to
    # standard error; findings and errors to standard output.
    return done.returncode, done.stdout


def check(unit, salt, cache):
    """(from the cache?, clang-tidy's status, its output) for one unit."""
    source, arguments = unit
    stored = cache / (entry_key(source, arguments, salt) + ".json")
    # The results kept for this source: one for each set of headers it was
    # checked with (another branch's headers, say), newest first.
    results = json.loads(stored.read_text()) if stored.exists() else []
    for result in results:
        if still_valid(result):
            return True, result["status"], local(result["output"])
    # The headers are hashed before clang-tidy reads them, so that one edited
    # meanwhile makes the next run check again.
    files = headers(source, arguments)
    hashes = {portable(path): file_hash(path) for path in files or []}
    status, output = run_tidy(source, arguments)
    if files is not None and status is not None:
        results = [{"files": hashes, "status": status, "output": portable(output)}] + results[:3]
        cache.mkdir(parents=True, exist_ok=True)
        partial = stored.with_suffix(".part%d" % os.getpid())
        partial.write_text(json.dumps(results))
        partial.replace(stored)
    return False, status, output


def findings(output):
    """The output cut into findings: each a diagnostic line and its notes and excerpts."""
    current = []
    for line in output.splitlines():
        if re.match(r"^\S.*:\d+:\d+: (warning|error): ", line) and current:
            yield "\n".join(current)
            current = []
        current.append(line)
    if current:
        yield "\n".join(current)


def ours(finding):
    """Whether a finding is about our code. The static analyzer reports a
    path's end where it is, so a warning can stand in a library's header
    (Qt's reference counting read as a use after free); our headers are
    reported through --header-filter, and a library's code is not ours to
    change. Errors always count."""
    first = finding.splitlines()[0]
    if ": error: " in first:
        return True
    return any(first.startswith(f"{ROOT}/{folder}/") for folder in OUR_FOLDERS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("files", nargs="*", type=Path)
    options = parser.parse_args()

    build = options.build.resolve()
    if not (build / "compile_commands.json").exists():
        sys.exit(f"tidy.py: {build}/compile_commands.json is missing: configure that build first")
    config = ROOT / ".clang-tidy"
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True, check=True).stdout
    checks = config_text(config)
    salt = "\0".join([CACHE_FORMAT, version, checks]).encode()
    cache = Path(os.environ.get("KESTRIN_TIDY_CACHE", Path.home() / ".cache" / "kestrin-clang-tidy"))

    todo = list(units(build))
    if options.files:
        wanted = {f.resolve() for f in options.files}
        todo = [unit for unit in todo if unit[0] in wanted]
    shown = set()
    failed = 0
    cached = 0
    with concurrent.futures.ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for (source, _), (hit, status, output) in zip(todo, pool.map(lambda u: check(u, salt, cache), todo)):
            cached += hit
            found = [f for f in findings(output.strip()) if ours(f)]
            new = [f for f in found if f not in shown]
            shown.update(new)
            if new:
                print("\n".join(new), flush=True)
            # A finding is a failure whatever the status (clang-tidy exits 0 on warnings).
            if status != 0 or found:
                failed += 1
                if not new and not found:
                    print(f"{source.relative_to(ROOT)}: clang-tidy failed (status {status})", flush=True)
    print(f"tidy: {len(todo)} translation units ({cached} from the cache, {len(todo) - cached} checked): "
          + (f"{failed} with findings" if failed else "clean"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
