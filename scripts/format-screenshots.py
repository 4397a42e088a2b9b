#!/usr/bin/python3
"""Renders docs/samples/ring.c in every format and in every theme that
--list-themes lists, in headless Chromium, for docs/formats/: FORMAT-THEME.png,
the whole page as a reader sees it, the inline and classes formats with line
numbers.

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
FORMATS = ("font", "inline", "classes")
WIDTH = 560  # CSS pixels: the longest line and the number column, with room to spare


def build_converter():
    build = pathlib.Path(os.environ.get("BUILD_DIR", ROOT / "build"))
    if not (build / "CMakeCache.txt").exists():
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKESTRIN_BUILD_APP=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "kestrin-convert"], check=True, stdout=subprocess.DEVNULL)
    return build / "cli" / "kestrin-convert"


def main():
    converter = build_converter()
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        sys.exit(f"format-screenshots.py: {error}")
    OUT.mkdir(exist_ok=True)
    with browser, tempfile.TemporaryDirectory() as scratch:
        page = pathlib.Path(scratch) / "page.html"
        listed = subprocess.run([converter, "--list-themes"], capture_output=True, text=True, check=True).stdout
        themes = [line.split()[0] for line in listed.splitlines() if line.strip()]
        for fmt in FORMATS:
            for theme in themes:
                numbers = ["--line-numbers"] if fmt != "font" else []
                command = [converter, "--format", fmt, "--theme", theme, *numbers, "-o", page, SAMPLE]
                subprocess.run(command, check=True)
                browser.load(page)
                png = OUT / f"{fmt}-{theme}.png"
                browser.screenshot(png, WIDTH)
                print(f"wrote {png.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
