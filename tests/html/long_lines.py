#!/usr/bin/env python3
"""A line wider than the window stays on the code block's background.

The HTML5 formats (inline and classes) paint their own background on the pre block,
in a page (or someone else's page) of another colour. A line longer than the
window must scroll inside the block: text that spilled out of it would stand
on the page's background, where a dark theme's light text cannot be read.
Checked in headless Chromium in a narrow window, in every theme, with and
without line numbers, as a document and as a fragment in a host page.

Exit status: 0 when every page holds, 1 when one does not, 77 when Chromium
cannot start here (CTest reports the test as skipped).
"""

import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import chromium  # noqa: E402
import conversions  # noqa: E402

EXIT_SKIPPED = 77
WINDOW = 320  # CSS pixels
SOURCE = (b"int short_line;\n"
          b"static const char *long_line = \"" + b"far beyond the right edge of the window, " * 4 + b"\";\n"
          b"// the end\n")

# How wide the page and the block are, and how wide the block's content is.
WIDTHS = """(() => {
    const pre = document.querySelector('pre');
    return {page: document.documentElement.scrollWidth, window: innerWidth,
            block: pre.clientWidth, content: pre.scrollWidth};
})()"""


def main():
    try:
        browser = chromium.Chromium()
    except chromium.Unavailable as error:
        print(f"skipped: {error}")
        return EXIT_SKIPPED
    faults = []
    with browser, tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        source = scratch / "long.c"
        source.write_bytes(SOURCE)
        page = scratch / "page.html"
        browser.page("Emulation.setDeviceMetricsOverride",
                     {"width": WINDOW, "height": 400, "deviceScaleFactor": 1, "mobile": False})
        for fmt in conversions.html5_formats():
            for theme in conversions.themes():
                for numbers in conversions.numberings(fmt):
                    args = conversions.options(fmt, theme, numbers=numbers)
                    stylesheet = conversions.convert(source, args + ["--stylesheet"]) if fmt == "classes" else b""
                    for fragment in (False, True):
                        output = conversions.convert(source, args + (["--fragment"] if fragment else []))
                        page.write_bytes(conversions.host_page(output, stylesheet) if fragment else output)
                        browser.load(page)
                        widths = browser.evaluate(WIDTHS)
                        case = " ".join(args) + (" --fragment" if fragment else "")
                        if widths["content"] <= widths["block"]:
                            faults.append(f"{case}: the long line fits the block ({widths}): nothing was tried")
                        elif widths["page"] > widths["window"]:
                            faults.append(f"{case}: the long line runs out of the block onto the page: "
                                          f"the page is {widths['page']}px wide in a {widths['window']}px window")
        print(f"{browser.version}: a {len(SOURCE.splitlines()[1])}-character line in a {WINDOW}px window")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "long lines scroll inside the block in every theme")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
