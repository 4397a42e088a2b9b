#!/usr/bin/env python3
"""The last string literal of a long page keeps its colour, in a real browser.

A page with thousands of colour changes is converted in every format and
theme (the span formats with and without line numbers) and opened in
headless Chromium; the computed colour and weight of each character of the
last string literal must be the theme's string style: its colour, bold.
Chromium stops nesting elements at 512 levels, so a writer that leaves its
elements open (the FONT writer did: one level deeper per colour change)
shows the end of a long page in the wrong colours. The test proves it would
catch that: the font format's output with its </FONT> tags taken out, the
shape of before the mend, must fail the same check.

Exit status: 0 when every page holds, 1 when one does not, 77 when Chromium
cannot start here (CTest reports the test as skipped).
"""

import pathlib
import re
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import chromium  # noqa: E402
import conversions  # noqa: E402

EXIT_SKIPPED = 77
LINES = 420
LAST_LITERAL = '"the last string, after thousands of colour changes"'


def long_source():
    """About ten colour changes a line, every kind of token, and the literal last."""
    lines = []
    for i in range(LINES):
        if i % 10 == 0:
            lines.append(f"#define LIMIT_{i} {i}")
        else:
            lines.append(f"int v{i} = {i} + 'c'; /* note {i} */ char *s{i} = \"text {i}\"; // end {i}")
    lines.append(f"const char *last = {LAST_LITERAL};")
    return ("\n".join(lines) + "\n").encode()


# The style of every character of the last occurrence of the needle in the
# page's text: [colour, weight] per character, as the browser computes them.
STYLES_OF_LAST = """((needle) => {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const nodes = [];
    let text = '';
    for (let node; (node = walker.nextNode());) { nodes.push([node, text.length]); text += node.data; }
    const start = text.lastIndexOf(needle);
    if (start < 0) return null;
    const styles = [];
    for (let at = start; at < start + needle.length; ++at) {
        const [node] = nodes.findLast(([, offset]) => offset <= at);
        const style = getComputedStyle(node.parentElement);
        styles.push([style.color, style.fontWeight]);
    }
    return styles;
})(%s)"""
DEPTH = """(() => {
    let deepest = 0;
    const walk = (element, depth) => {
        deepest = Math.max(deepest, depth);
        for (const child of element.children) walk(child, depth + 1);
    };
    walk(document.documentElement, 1);
    return deepest;
})()"""


def string_style(source, theme):
    """The theme's string colour as the browser writes it, and "700" for bold,
    from the stylesheet kestrin-convert prints for the theme."""
    css = conversions.convert(source, ["--format", "classes", "--theme", theme, "--stylesheet"]).decode()
    rule = re.search(r"\.kn-st \{ color: #([0-9A-Fa-f]{6})(; font-weight: bold)? \}", css)
    if not rule:
        raise RuntimeError(f"no string rule in the {theme} stylesheet:\n{css}")
    red, green, blue = (int(rule.group(1)[i:i + 2], 16) for i in range(0, 6, 2))
    return f"rgb({red}, {green}, {blue})", "700" if rule.group(2) else "400"


def faults_of(browser, page, want, case):
    browser.load(page)
    styles = browser.evaluate(STYLES_OF_LAST % repr(LAST_LITERAL))
    if styles is None:
        return [f"{case}: the last string literal is not on the page"]
    wrong = [(LAST_LITERAL[i], tuple(style)) for i, style in enumerate(styles) if tuple(style) != want]
    if wrong:
        depth = browser.evaluate(DEPTH)
        return [f"{case}: {len(wrong)} of {len(LAST_LITERAL)} characters of the last string literal are not "
                f"{want} (elements nest {depth} deep); the first: {wrong[:3]}"]
    return []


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
        source.write_bytes(long_source())
        page = scratch / "page.html"
        for theme in conversions.themes():
            want = string_style(source, theme)
            for fmt in conversions.formats():
                for numbers in conversions.numberings(fmt):
                    args = conversions.options(fmt, theme, numbers=numbers)
                    output = conversions.convert(source, args)
                    page.write_bytes(output)
                    faults += faults_of(browser, page, want, " ".join(args))
                    if fmt == "font":
                        changes = output.count(b"<FONT ")
                        page.write_bytes(output.replace(b"</FONT>", b""))
                        before_the_mend = faults_of(browser, page, want, f"--theme {theme}, before the mend")
                        if before_the_mend:
                            print(before_the_mend[0])  # the fault it would catch, as seen
                        else:
                            faults.append(f"--theme {theme}: the unclosed FONT tags of before the mend "
                                          f"({changes} of them) show the last string literal right: "
                                          "this test would not catch that fault")
        print(f"{browser.version}: the last string literal of {LINES + 1} lines in every format and theme")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "the last string literal has the string colour, bold, everywhere")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
