#!/usr/bin/python3
"""Renders code as people show it, in headless Chromium, for docs/lines/:

- marked-range.png: lines 533-553 of Lua's lmathlib.c (the diff judge's
  fixture), which start inside a comment, numbered as in the file, three
  lines marked (--format inline);
- diff-light.png, diff-dark.png: one of Lua's commits (its first hunk starts
  inside a block comment), each side in its colours (--format classes);
- auto-light.png, auto-dark.png: the same page in the auto theme, as a
  reader whose system is set to light, then to dark, sees it;
- diff-end.png: the last lines of a 1,500-line diff, scrolled to its end.

    scripts/lines-screenshots.py    # builds kestrin-convert in build/ (or $BUILD_DIR) first
"""

import base64
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "html"))
import chromium  # noqa: E402

DIFFS = ROOT / "tests" / "lines" / "diffs"
LUA_FILE = DIFFS / "objects" / "bd34c888602d2566b9b8c275bf5ea2080fb108f4"  # lmathlib.c after the commit
LUA_DIFF = DIFFS / "37a1b72706b6.diff"
OUT = ROOT / "docs" / "lines"
WIDTH = 760


def build_converter():
    build = pathlib.Path(os.environ.get("BUILD_DIR", ROOT / "build"))
    if not (build / "CMakeCache.txt").exists():
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DKESTRIN_BUILD_APP=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "kestrin-convert"], check=True, stdout=subprocess.DEVNULL)
    return build / "cli" / "kestrin-convert"


def scheme(browser, value):
    browser.page("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": value}]})


def shoot(browser, converter, page, png, args, source):
    subprocess.run([converter, *args, "-o", page, source], check=True)
    browser.load(page)
    browser.screenshot(png, WIDTH)
    print(f"wrote {png.relative_to(ROOT)}")


def shoot_end(converter, page, png, args, source):
    """A window's height at the page's end: the last line must still be in its
    colours. A window of that size, not an emulated one: with the device
    metrics emulated, this Chromium's screenshot leaves out the backgrounds
    of the lines some 20,000 pixels down a page, which its window shows."""
    subprocess.run([converter, *args, "-o", page, source], check=True)
    flags = chromium.FLAGS
    chromium.FLAGS = flags + [f"--window-size={WIDTH},420"]
    try:
        with chromium.Chromium() as browser:
            browser.load(page)
            browser.evaluate("window.scrollTo(0, document.documentElement.scrollHeight)")
            data = browser.page("Page.captureScreenshot", {"format": "png"})["data"]
            png.write_bytes(base64.b64decode(data))
    finally:
        chromium.FLAGS = flags
    print(f"wrote {png.relative_to(ROOT)}")


def long_diff(scratch):
    """A diff of 1,510 lines: Lua's lmathlib.c added whole, twice over."""
    lines = LUA_FILE.read_bytes().decode().splitlines()
    text = "".join(f"--- /dev/null\n+++ b/part{k}.c\n@@ -0,0 +1,{len(lines)} @@\n" +
                   "".join(f"+{line}\n" for line in lines) for k in (1, 2))
    path = scratch / "long.diff"
    path.write_text(text)
    return path


def main():
    converter = build_converter()
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        sys.exit(f"lines-screenshots.py: {error}")
    OUT.mkdir(exist_ok=True)
    with browser, tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        page = scratch / "page.html"
        source = scratch / "lmathlib.c"
        source.write_bytes(LUA_FILE.read_bytes())
        shoot(browser, converter, page, OUT / "marked-range.png",
              ["--format", "inline", "--line-numbers", "--lines", "533-553", "--mark-lines", "541-543"], source)
        for theme in ("light", "dark"):
            shoot(browser, converter, page, OUT / f"diff-{theme}.png",
                  ["--diff", "--format", "classes", "--theme", theme, "--line-numbers"], LUA_DIFF)
        for value in ("light", "dark"):
            scheme(browser, value)
            shoot(browser, converter, page, OUT / f"auto-{value}.png",
                  ["--diff", "--format", "classes", "--theme", "auto", "--line-numbers"], LUA_DIFF)
        shoot_end(converter, page, OUT / "diff-end.png",
                  ["--diff", "--format", "classes", "--theme", "dark", "--line-numbers"], long_diff(scratch))


if __name__ == "__main__":
    main()
