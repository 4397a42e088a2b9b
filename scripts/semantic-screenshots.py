#!/usr/bin/python3
"""Renders a template-heavy file of Kestrin's own (engine/ConvertWith.h) with
the classic lexer beside the semantic lexer, in the light and the dark theme,
in headless Chromium, for docs/semantic/: classic-vs-semantic-THEME.png.
The semantic side is parsed with the build's compile_commands.json.

    scripts/semantic-screenshots.py    # builds kestrin-convert in build/ (or $BUILD_DIR) first
"""

import html
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "html"))
import chromium  # noqa: E402

SAMPLE = ROOT / "engine" / "ConvertWith.h"
OUT = ROOT / "docs" / "semantic"
WIDTH = 1900  # CSS pixels: two columns of the sample's longest line
THEMES = {"light": ("#FFFFFF", "#1F2328"), "dark": ("#1E1E1E", "#D4D4D4")}


def build_converter(build):
    subprocess.run(["cmake", "--build", build, "--target", "kestrin-convert"], check=True, stdout=subprocess.DEVNULL)
    return build / "cli" / "kestrin-convert"


def fragment(converter, build, lexer, theme):
    command = [converter, "--format", "inline", "--fragment", "--theme", theme, "--lexer", lexer]
    if lexer == "semantic":
        command += ["--compile-commands", build]
    return subprocess.run(command + [SAMPLE], check=True, capture_output=True, text=True).stdout


def page(converter, build, theme):
    background, foreground = THEMES[theme]
    columns = "".join(
        f'<div class="col"><h2>--lexer {lexer}</h2>{fragment(converter, build, lexer, theme)}</div>'
        for lexer in ("classic", "semantic"))
    return (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>{html.escape(SAMPLE.name)}</title><style>"
            f"body{{margin:0;background:{background}}}"
            f".row{{display:flex;gap:24px;padding:12px}}.col{{flex:1;min-width:0}}"
            f"h2{{font:600 14px sans-serif;color:{foreground};margin:0 0 8px}}"
            f"</style></head><body><div class=\"row\">{columns}</div></body></html>")


def main():
    build = pathlib.Path(os.environ.get("BUILD_DIR", ROOT / "build"))
    if not (build / "compile_commands.json").exists():
        sys.exit(f"semantic-screenshots.py: {build}/compile_commands.json is missing: configure the build first")
    converter = build_converter(build)
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        sys.exit(f"semantic-screenshots.py: {error}")
    OUT.mkdir(exist_ok=True)
    with browser, tempfile.TemporaryDirectory() as scratch:
        shown = pathlib.Path(scratch) / "page.html"
        for theme in THEMES:
            shown.write_text(page(converter, build, theme), encoding="utf-8")
            browser.load(shown)
            png = OUT / f"classic-vs-semantic-{theme}.png"
            browser.screenshot(png, WIDTH)
            print(f"wrote {png.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
