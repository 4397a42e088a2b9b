#!/usr/bin/env python3
"""Measures how long the window takes to close while it is busy: for each
mode of kestrin-close-timing (a Convert running, a conversion while typing,
the preview loading), from the close request until the window has gone and
until the process has ended. Runs under Xvfb when there is no display.

    app/tools/measure-close.py [--lexer NAME] [BUILD_DIR] [SIZE_KIB] [RUNS]

The source is SIZE_KIB (default 2048, the largest converted while typing) of
the system's headers; --lexer chooses the lexer (semantic: clang parses it)."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
lexer = []
if len(sys.argv) > 2 and sys.argv[1] == "--lexer":
    lexer = sys.argv[1:3]
    del sys.argv[1:3]
build = sys.argv[1] if len(sys.argv) > 1 else "build-app"
size = int(sys.argv[2]) if len(sys.argv) > 2 else 2048
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
tool = os.path.join(build, "app", "tools", "kestrin-close-timing")
if not os.access(tool, os.X_OK):
    sys.exit(f"{tool} is missing: build the project first")
if os.geteuid() == 0:
    os.environ["QTWEBENGINE_DISABLE_SANDBOX"] = "1"


def headers(limit):
    data = bytearray()
    for root, _, files in sorted(os.walk("/usr/include")):
        for name in sorted(files):
            if name.endswith(".h"):
                with open(os.path.join(root, name), "rb") as f:
                    data += f.read()
                if len(data) >= limit:
                    cut = data.rfind(b"\n", 0, limit)
                    return bytes(data[: cut + 1]).decode("utf-8", "replace").encode()
    return bytes(data)


def run(source, mode):
    command = ["sh", os.path.join(here, "..", "..", "tests", "app", "run-headless.sh"), tool, *lexer, source, mode]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    requested = gone = None
    for line in process.stdout:
        words = line.split()
        if line.startswith("close requested"):
            requested = float(words[-1])
        elif line.startswith("window gone"):
            gone = float(words[-1])
    process.wait()
    ended = time.monotonic()
    if requested is None or gone is None:
        sys.exit(f"{mode}: the window did not close (exit status {process.returncode})")
    return gone - requested, ended - requested


with tempfile.TemporaryDirectory() as work:
    source = os.path.join(work, "source.c")
    with open(source, "wb") as f:
        f.write(headers(size * 1024))
    print(f"source: {os.path.getsize(source)} bytes of /usr/include; {runs} runs per mode; seconds from the close request")
    print(f"{'mode':8} {'window gone (median, max)':>28} {'process ended (median, max)':>30}")
    for mode in ("convert", "live", "preview"):
        results = [run(source, mode) for _ in range(runs)]
        gone = [r[0] for r in results]
        ended = [r[1] for r in results]
        print(f"{mode:8} {statistics.median(gone):14.3f} {max(gone):12.3f} {statistics.median(ended):16.3f} {max(ended):12.3f}")
