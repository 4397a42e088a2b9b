#!/usr/bin/env python3
"""Line numbers are seen but not copied, in a real browser.

Each source is converted with --line-numbers in the inline and classes
formats, as a page and as a fragment pasted into a page of someone else's,
and opened in headless Chromium. The test selects the code block, reads the
selection back, presses Ctrl+C and reads what the copy put on the clipboard
(plain text and HTML). Both must equal the source as the converter keeps it,
without a single number; and the numbers must be there for the eye: one per
line, in order, right-aligned in one column left of the code.

Exit status: 0 when every case holds, 1 when one does not, 77 when Chromium
cannot start here (CTest reports the test as skipped).
"""

import json
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import chromium  # noqa: E402
import conversions  # noqa: E402
import judged  # noqa: E402

EXIT_SKIPPED = 77

# The corners of numbering: an empty first and last line, numbers inside a
# comment and a literal that run over lines, markup characters, tabs and
# trailing blanks (which the converter widens and drops), a line of blanks.
EDGES = (b"\n#include <vector>\t// <>&\n/* a comment\n   over <three> lines */\n"
         b"int\tx = 1; \t \nchar c = 'a\nb';\n   \n\nchar *s = \"&amp;\"; // last\n\n")

# What a page shows of the kept text: the parser drops NUL characters, and a
# line feed that ends the block opens no line of its own.
# The classic rules end a comment still open at the end of the file with a
# line feed (as the original writer did); comments.c ends that way.
ADDS_A_LINE_FEED = {("comments.c", "classic")}

# Clears the clipboard, so that a copy that puts nothing there fails.
CLEAR_CLIPBOARD = "navigator.clipboard.writeText('')"
READ_CLIPBOARD = """(async () => {
    const out = {};
    for (const item of await navigator.clipboard.read())
        for (const type of item.types) out[type] = await (await item.getType(type)).text();
    return out;
})()"""
SELECT_BLOCK = """(() => {
    const pre = document.querySelector('pre');
    getSelection().selectAllChildren(pre);
    return getSelection().toString();
})()"""
# The text of the clipboard's HTML as a page that pastes it would show: a br
# is a line break (Chromium writes a line feed that starts the selection as one).
HTML_TEXT = """(() => {
    const body = new DOMParser().parseFromString(%s, 'text/html').body;
    for (const br of body.querySelectorAll('br')) br.replaceWith('\\n');
    return body.textContent;
})()"""
# The elements a selection leaves out, their text and their right edges, and
# the left edge of the first code character after each.
NUMBER_COLUMN = """(() => {
    const pre = document.querySelector('pre');
    const numbers = [...pre.querySelectorAll('*')].filter(e => getComputedStyle(e).userSelect === 'none');
    return numbers.map(e => {
        const range = document.createRange();
        let next = e.nextSibling;
        while (next && next.nodeType === Node.ELEMENT_NODE && !next.textContent) next = next.nextSibling;
        let codeLeft = null;
        if (next && next.textContent && next.textContent[0] !== '\\n') {
            const node = next.nodeType === Node.TEXT_NODE
                ? next : document.createTreeWalker(next, NodeFilter.SHOW_TEXT).nextNode();
            range.setStart(node, 0); range.setEnd(node, 1);
            codeLeft = range.getBoundingClientRect().left;
        }
        const box = e.getBoundingClientRect();
        return {text: e.textContent, right: box.right, width: box.width, codeLeft};
    });
})()"""


def expected_selection(name, source, lexer):
    text = conversions.kept_text(source, lexer).decode("utf-8", errors="replace").replace("\0", "")
    if (name, lexer) in ADDS_A_LINE_FEED:
        text += "\n"
    return text.removesuffix("\n")


def check_page(browser, page, want, case):
    """The faults of one page, as messages."""
    faults = []
    browser.load(page)
    browser.evaluate(CLEAR_CLIPBOARD, user_gesture=True)
    selected = browser.evaluate(SELECT_BLOCK)
    if selected != want:
        faults.append(f"{case}: the selection is {selected!r}, not {want!r}")
    browser.key("c", "KeyC", 67, ["copy"])
    clipboard = browser.evaluate(READ_CLIPBOARD, user_gesture=True)
    if clipboard.get("text/plain") != want:
        faults.append(f"{case}: Ctrl+C put {clipboard.get('text/plain')!r} as text, not {want!r}")
    copied_html = clipboard.get("text/html")
    if copied_html is None:
        faults.append(f"{case}: Ctrl+C put no HTML on the clipboard")
    else:
        shown = browser.evaluate(HTML_TEXT % json.dumps(copied_html))
        if shown.removesuffix("\n") != want:  # the same rule as expected_selection's
            faults.append(f"{case}: the copied HTML reads {shown!r}, not {want!r}")

    numbers = browser.evaluate(NUMBER_COLUMN)
    lines = want.count("\n") + 1 if want else 0
    texts = [n["text"] for n in numbers]
    if texts != [str(i) for i in range(1, lines + 1)]:
        faults.append(f"{case}: the number column reads {texts}, not 1 to {lines}")
    elif numbers:
        rights = {round(n["right"], 1) for n in numbers}
        if len(rights) != 1 or min(n["width"] for n in numbers) <= 0:
            faults.append(f"{case}: the numbers are not one right-aligned column: right edges {sorted(rights)}")
        overlapping = [n["text"] for n in numbers if n["codeLeft"] is not None and n["codeLeft"] < n["right"]]
        if overlapping:
            faults.append(f"{case}: the code starts left of the number column on lines {overlapping}")
    return faults


def check_catches_selectable_numbers(browser, scratch):
    """The same checks on a page whose numbers are made selectable must fail:
    a test that cannot see numbers in a copy proves nothing."""
    source = scratch / "edges.c"
    source.write_bytes(EDGES)
    page = conversions.convert(source, conversions.options("inline", numbers=True))
    selectable = b"<style>* { user-select: text !important; -webkit-user-select: text !important }</style>\n</head>"
    path = scratch / "selectable.html"
    path.write_bytes(page.replace(b"</head>", selectable, 1))
    faults = check_page(browser, path, expected_selection("edges.c", EDGES, "classic"), "selectable numbers")
    caught = {what for what in ("the selection is", "Ctrl+C put", "the copied HTML reads")
              if any(what in fault for fault in faults)}
    if len(caught) == 3:
        return []
    return [f"selectable numbers went unnoticed; the checks found only: {faults}"]


def cases():
    """(name, source bytes, lexer, format, theme) for every page to try."""
    lexers, numbered = conversions.lexers(), conversions.numbered_formats()
    for path in conversions.golden_sources():
        for lexer in lexers:
            for fmt in numbered:
                yield path.name, path.read_bytes(), lexer, fmt, "classic"
    themes = conversions.themes()
    for lexer in lexers:
        for fmt in numbered:
            for theme in themes:
                yield "edges.c", EDGES, lexer, fmt, theme


def pages(scratch):
    """(case, page, wanted selection) for every page to try, converted."""
    for name, source, lexer, fmt, theme in cases():
        source_path = scratch / name
        source_path.write_bytes(source)
        args = conversions.options(fmt, theme, lexer, numbers=True)
        stylesheet = conversions.convert(source_path, args + ["--stylesheet"]) if fmt == "classes" else b""
        document = conversions.convert(source_path, args)
        pasted = conversions.host_page(conversions.convert(source_path, args + ["--fragment"]), stylesheet)
        want = expected_selection(name, source, lexer)
        for kind, page in (("document", document), ("fragment", pasted)):
            yield f"{name} --lexer {lexer} --format {fmt} --theme {theme} ({kind})", page, want


def main():
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        # Converted first: pages passed before in this run need no browser.
        unjudged = []
        known = 0
        for case, page, want in pages(scratch):
            judgement = judged.key(case, page, want)
            if judged.passed_before(judgement):
                known += 1
            else:
                unjudged.append((case, page, want, judgement))
        if unjudged:
            try:
                browser = chromium.Chromium()
            except chromium.Unavailable as error:
                print(f"skipped: {error}")
                return EXIT_SKIPPED
            with browser:
                browser.call("Browser.grantPermissions",
                             {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
                path = scratch / "page.html"
                for case, page, want, judgement in unjudged:
                    path.write_bytes(page)
                    found = check_page(browser, path, want, case)
                    if not found:
                        judged.mark_passed(judgement)
                    faults += found
                faults += check_catches_selectable_numbers(browser, scratch)
                print(f"{browser.version}: {len(unjudged)} pages selected and copied")
        if known:
            print(f"{known} pages byte for byte the same as pages passed earlier in this run, not opened again")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "every selection and copy equals the source, without numbers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
