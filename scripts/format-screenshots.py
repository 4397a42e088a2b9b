#!/usr/bin/python3
"""Renders docs/samples/ring.c in every format and theme that --list-formats
and --list-themes list (each theme in the formats that take it), in
headless Chromium, for docs/formats/:
FORMAT-THEME.png, the whole page as a reader sees it, with line numbers in
the formats that have them.

    scripts/format-screenshots.py    # builds kestrin-convert in build/ (or $BUILD_DIR) first
"""

import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "html"))
import chromium  # noqa: E402

SAMPLE = ROOT / "docs" / "samples" / "ring.c"
OUT = ROOT / "docs" / "formats"
WIDTH = 560  # CSS pixels: the longest line and the number column, with room to spare


def build_converter():
    build = pathlib.Path(os.environ.get("BUILD_DIR", ROOT / "build"))
    if not (build / "CMakeCache.txt").exists():
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKESTRIN_BUILD_APP=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "kestrin-convert"], check=True, stdout=subprocess.DEVNULL)
    return build / "cli" / "kestrin-convert"


def listed(converter, option):
    """The names the converter lists with option."""
    out = subprocess.run([converter, option], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in out.splitlines() if line.strip()]


def takes(converter, *args):
    """Whether the converter takes these options together: it refuses them otherwise (exit 2)."""
    run = subprocess.run([converter, *args, "-"], input=b"", capture_output=True)
    if run.returncode not in (0, 2):
        sys.exit(f"format-screenshots.py: {converter} failed: {run.stderr.decode(errors='replace')}")
    return run.returncode == 0


def main():
    converter = build_converter()
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        sys.exit(f"format-screenshots.py: {error}")
    OUT.mkdir(exist_ok=True)
    with browser, tempfile.TemporaryDirectory() as scratch:
        page = pathlib.Path(scratch) / "page.html"
        formats, themes = listed(converter, "--list-formats"), listed(converter, "--list-themes")
        for fmt in formats:
            for theme in themes:
                if not takes(converter, "--format", fmt, "--theme", theme):
                    continue  # a theme that needs a stylesheet
                numbers = ["--line-numbers"] if takes(converter, "--format", fmt, "--line-numbers") else []
                command = [converter, "--format", fmt, "--theme", theme, *numbers, "-o", page, SAMPLE]
                subprocess.run(command, check=True)
                browser.load(page)
                png = OUT / f"{fmt}-{theme}.png"
                browser.screenshot(png, WIDTH)
                print(f"wrote {png.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
