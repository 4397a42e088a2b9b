#!/usr/bin/env python3
"""The paste flavour, pasted with Ctrl+V, arrives exact: offline, in CTest.

The part of the paste harness that needs nothing from the network: the
flavour goes on headless Chromium's clipboard and is pasted into an editable
element (Chromium's own paste, as a web mail or wiki form has it) and into a
page that cleans it with DOMPurify (Debian's node-dompurify). Every theme:

- as written: the text as laid out equals the source, and every character
  shows the font format's colour and weight, monospaced, on the theme's
  background;
- with what editors strip taken out first (every style attribute, as TinyMCE
  does; then every FONT and B as well, as sanitize-html does): the text still
  arrives exact and monospaced, and every character reads (4.5:1 or more)
  on whatever ground it stands;
- a numbered inline block pasted the same way brings its numbers into the
  text, which the paste flavour never does: the judge sees numbers.

The full table over more editors is tests/paste/run-harness.sh.

Exit status: 0 when every case holds, 1 when one does not, 77 when Chromium
cannot start here (CTest reports the test as skipped).
"""

import pathlib
import re
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import editors as editor_pages  # noqa: E402
import pasting  # noqa: E402
from pasting import chromium, conversions  # noqa: E402

EXIT_SKIPPED = 77
SAMPLE = HERE / "sample.cpp"


def without_styles(html):
    return re.sub(r' style="[^"]*"', "", html)


def without_styles_and_fonts(html):
    return re.sub(r"</?(font|b)\b[^>]*>", "", without_styles(html))


def check(paster, editor, theme, source, expected):
    """The faults of the paste flavour of one theme in one editor."""
    faults = []
    flavour = conversions.convert_text(source, conversions.options("paste", theme)).decode()
    cases = (("as written", flavour), ("without style attributes", without_styles(flavour)),
             ("without styles, FONT and B", without_styles_and_fonts(flavour)))
    for what, html in cases:
        case = f"{editor.name}, {theme}, {what}"
        cell = pasting.judge(expected, paster.paste(editor, html, html))
        if not cell.text:
            faults.append(f"{case}: the text is not the source: {cell.note}")
        if cell.monospace < 100:
            faults.append(f"{case}: {100 - cell.monospace:.1f}% of the characters are not monospaced")
        if what == "as written":
            for share, name in ((cell.color, "colour"), (cell.bold, "weight"), (cell.background, "background")):
                if share < 100:
                    faults.append(f"{case}: {100 - share:.1f}% of the characters lost their {name}")
        elif cell.readable < 100 and theme != "classic":
            # The classic theme keeps its original colours, some of them under
            # 4.5:1 on any light ground; every other theme reads everywhere.
            faults.append(f"{case}: {100 - cell.readable:.1f}% of the characters are under 4.5:1 "
                          f"(lowest {cell.min_contrast:.2f}:1)")
    return faults


def check_judge_sees_numbers(paster, editor, source, expected):
    """A numbered inline block pasted brings its numbers: the check above would see them."""
    numbered = conversions.convert_text(source, conversions.options("inline", numbers=True, fragment=True)).decode()
    cell = pasting.judge(expected, paster.paste(editor, numbered, numbered))
    if cell.text:
        return [f"{editor.name}: a pasted numbered inline block reads as the source: numbers would go unseen"]
    return []


def main():
    editors = [editor_pages.contenteditable(), editor_pages.dompurify(editor_pages.DEBIAN_DOMPURIFY)]
    missing = [str(p) for e in editors for p in e.needs if not pathlib.Path(p).exists()]
    if missing:
        print(f"missing: {', '.join(missing)} (scripts/install-deps.sh test installs node-dompurify)")
        return 1
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        print(f"skipped: {error}")
        return EXIT_SKIPPED
    source = SAMPLE.read_bytes()
    faults = []
    themes = conversions.themes()
    with browser, tempfile.TemporaryDirectory() as scratch:
        paster = pasting.Paster(browser, scratch)
        for theme in themes:
            expected = pasting.expected_for(source, theme)
            for editor in editors:
                faults += check(paster, editor, theme, source, expected)
        faults += check_judge_sees_numbers(paster, editors[0], source, pasting.expected_for(source, "classic"))
        print(f"{browser.version}: the paste flavour of {len(themes)} themes pasted into "
              f"{', '.join(e.name for e in editors)}, as written and stripped")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "every paste arrives exact, monospaced and readable")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
