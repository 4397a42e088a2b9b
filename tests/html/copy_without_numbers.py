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
import subprocess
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


def check_page(browser, page, want, case, numbers=None, signs=""):
    """The faults of one page, as messages. numbers: the number column's
    texts, top to bottom (default: 1 to the number of lines); signs: a diff's
    signs, which are left out of the copy too."""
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

    unselectable = browser.evaluate(NUMBER_COLUMN)
    lines = want.count("\n") + 1 if want else 0
    wanted = numbers if numbers is not None else [str(i) for i in range(1, lines + 1)]
    numbers = [n for n in unselectable if n["text"] not in ("+", "-", " ")]
    shown_signs = "".join(n["text"] for n in unselectable if n["text"] in ("+", "-", " "))
    texts = [n["text"] for n in numbers]
    if shown_signs != signs:
        faults.append(f"{case}: the signs read {shown_signs!r}, not {signs!r}")
    if texts != wanted:
        faults.append(f"{case}: the number column reads {texts}, not {wanted}")
    elif numbers:
        rights = {round(n["right"], 1) for n in numbers}
        if len(rights) != 1 or min(n["width"] for n in numbers) <= 0:
            faults.append(f"{case}: the numbers are not one right-aligned column: right edges {sorted(rights)}")
        overlapping = [n["text"] for n in numbers
                       if n["codeLeft"] is not None and n["codeLeft"] < n["right"] and not signs]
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


# A diff of a C file (a hunk starting inside a comment, a tab, markup
# characters) and of a text file, with a line that has no line feed.
DIFF = pathlib.Path(__file__).resolve().parents[1] / "golden" / "lines" / "change.diff"


def diff_expectations(diff, lexer):
    """What a selection of a diff's page gives (each line, a code line
    without its sign), its number column, and its signs."""
    text, numbers, signs = [], [], ""
    old = new = left_old = left_new = 0
    for line in diff.decode().split("\n")[:-1]:
        if left_old > 0 or left_new > 0:
            sign = line[0]
            code = conversions.kept_text(line[1:].encode(), lexer).decode()
            if sign == "\\":
                text.append(line)
                numbers.append("")
                continue
            numbers.append(str(old if sign == "-" else new))
            old, left_old = (old + 1, left_old - 1) if sign != "+" else (old, left_old)
            new, left_new = (new + 1, left_new - 1) if sign != "-" else (new, left_new)
            text.append(code)
            signs += sign
            continue
        text.append(conversions.kept_text(line.encode(), lexer).decode())
        numbers.append("")
        if line.startswith("@@ "):
            ranges = line.split(" ")[1:3]
            old, left_old = (int(x) for x in (ranges[0][1:].split(",") + ["1"])[:2])
            new, left_new = (int(x) for x in (ranges[1][1:].split(",") + ["1"])[:2])
    return "\n".join(text), numbers, signs


def lines_apart_pages(scratch):
    """(case, page, wanted selection, numbers, signs) for pages written a line at
    a time: a marked range of the edges, and a diff."""
    source = scratch / "edges.c"
    source.write_bytes(EDGES)
    kept = expected_selection("edges.c", EDGES, "classic").split("\n")
    for fmt in conversions.numbered_formats():
        args = conversions.options(fmt, numbers=True)
        page = conversions.convert(source, args + ["--lines", "3-9", "--mark-lines", "4-5"])
        yield f"edges.c --format {fmt} --lines 3-9 --mark-lines 4-5", page, "\n".join(kept[2:9]), \
            [str(i) for i in range(3, 10)], ""
        for lexer in conversions.lexers():
            args = conversions.options(fmt, lexer=lexer, numbers=True) + ["--diff", str(DIFF)]
            run = subprocess.run([conversions.converter_path(), *args], capture_output=True,
                                 timeout=conversions.CONVERTER_TIMEOUT)
            if run.returncode == conversions.EXIT_USAGE:
                continue  # a lexer that does not read diffs
            if run.returncode != 0:
                raise RuntimeError(f"kestrin-convert {' '.join(args)}: {run.stderr.decode(errors='replace')}")
            want, numbers, signs = diff_expectations(DIFF.read_bytes(), lexer)
            page = run.stdout
            yield f"change.diff --lexer {lexer} --format {fmt} --diff", page, want, numbers, signs


def check_catches_selectable_signs(browser, scratch):
    """A diff whose signs are made selectable must fail the checks."""
    want, numbers, signs = diff_expectations(DIFF.read_bytes(), "classic")
    page = conversions.convert(DIFF, conversions.options("inline", numbers=True) + ["--diff"])
    selectable = b"<style>* { user-select: text !important; -webkit-user-select: text !important }</style>\n</head>"
    path = scratch / "selectable-signs.html"
    path.write_bytes(page.replace(b"</head>", selectable, 1))
    faults = check_page(browser, path, want, "selectable signs", numbers, signs)
    if any("Ctrl+C put" in fault for fault in faults):
        return []
    return [f"selectable signs went unnoticed; the checks found only: {faults}"]


def main():
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        # Converted first: pages passed before in this run need no browser.
        unjudged = []
        known = 0
        every = [(case, page, want, None, "") for case, page, want in pages(scratch)]
        if conversions.knows_option("--lines"):
            every += list(lines_apart_pages(scratch))
        for case, page, want, numbers, signs in every:
            judgement = judged.key(case, page, want)
            if judged.passed_before(judgement):
                known += 1
            else:
                unjudged.append((case, page, want, numbers, signs, judgement))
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
                for case, page, want, numbers, signs, judgement in unjudged:
                    path.write_bytes(page)
                    found = check_page(browser, path, want, case, numbers, signs)
                    if not found:
                        judged.mark_passed(judgement)
                    faults += found
                faults += check_catches_selectable_numbers(browser, scratch)
                if conversions.knows_option("--diff"):
                    faults += check_catches_selectable_signs(browser, scratch)
                print(f"{browser.version}: {len(unjudged)} pages selected and copied")
        if known:
            print(f"{known} pages byte for byte the same as pages passed earlier in this run, not opened again")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "every selection and copy equals the source, without numbers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
