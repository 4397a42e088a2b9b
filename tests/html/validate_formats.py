#!/usr/bin/env python3
"""Every format, theme and numbering, checked by two outside judges.

Each source (the golden ones and markup.c below) is converted with both
lexers in every format and theme, with and without line numbers, as a
document and as a fragment, and read by html5lib (Debian's python3-html5lib,
an implementation of the HTML parsing algorithm browsers use) and, for the
documents and for the fragments pasted into a minimal page, by HTML Tidy
(`tidy -q -e`).

- inline and classes: no parse error in strict mode and no tidy error or
  warning. A fragment is parsed in the context it is pasted into: a div.
- paste: the clipboard's HTML, a fragment whether or not --fragment is
  given (the document only adds its character set and the comment before
  it): no parse error in strict mode, and in tidy nothing but its warnings
  that FONT is not HTML5 (the FONT tags are what keeps colours in editors
  that strip style attributes), which are counted.
- font: the format is HTML of before HTML5 by design (FONT and B tags, a
  table with bgcolor, no doctype), so its parse errors and tidy's complaints
  are reported, not failed on. What must hold is the mend: the FONT elements
  it writes never nest, so every character sits one FONT deep whatever the
  length of the page. Its fragment goes inside the user's own pre block.

What belongs to the source, not to the markup, is allowed where the source
has it and nowhere else: a control character the converter keeps (NUL,
vertical tab, ^Z; HTML allows none of them) is exactly one
invalid-codepoint error, and bytes that are not UTF-8 (a CP949 source) are
tidy's "replacing invalid UTF-8 bytes" warnings.

Before judging, the test shows that its judges see the faults it looks for:
a span format's output with one </span> taken out, and the font format's
output with its </FONT> tags taken out, as the writer wrote before the mend.

Exit status: 0 when every output passes, 1 otherwise.
"""

import collections
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
from xml.etree import ElementTree

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import conversions  # noqa: E402
import judged  # noqa: E402

try:
    import html5lib
except ImportError:
    sys.exit(f"{sys.executable} has no html5lib: apt-get install python3-html5lib "
             "(scripts/install-deps.sh test), and run the test with /usr/bin/python3")

TIDY_TIMEOUT = 60  # seconds

# Markup characters wherever they can stand, and text that looks like the
# tags the formats write.
MARKUP = (b"#include <a&b.h> // <b>&amp;</b>\n"
          b"int a = b < c && d > e, f = g<h>(i) >> 1;\n"
          b"char *s = \"</pre></span></FONT><script>&lt;\", c = '<', d = '&';\n"
          b"/* <!-- --> ]]> <pre> &#x41; & */\n"
          b"x = 1 <!--y;\n")

# Code points HTML does not allow in text (U+000C form feed it does allow).
FORBIDDEN = re.compile("[\x00-\x08\x0B\x0E-\x1F\x7F-\x9F]")
INVALID_UTF8 = "replacing invalid UTF-8 bytes"


def tidy_path():
    path = shutil.which("tidy")
    if not path:
        sys.exit("tidy is missing: apt-get install tidy (scripts/install-deps.sh test)")
    return path


def parse(markup, fragment_container=None):
    """html5lib's tree (elements not namespaced) and its parse errors, as
    (line, column, code). Strict mode stops at the first error; the same
    errors in a full list tell more, and none is what strict mode accepts."""
    parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
    if fragment_container:
        # A fragment has no character set of its own: it takes the page's.
        tree = parser.parseFragment(markup.decode("utf-8", errors="replace"), container=fragment_container)
    else:
        tree = parser.parse(markup)
    return tree, [(line, column, code) for (line, column), code, _ in parser.errors]


def parse_strictly(markup, fragment_container=None):
    """Strict mode itself, for the formats that must pass it: the first error or None."""
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        if fragment_container:
            parser.parseFragment(markup.decode("utf-8", errors="replace"), container=fragment_container)
        else:
            parser.parse(markup)
    except html5lib.html5parser.ParseError as error:
        return str(error)
    return None


def tidy(markup):
    """Tidy's diagnostics, one a line ("line L column C - Warning: ...")."""
    run = subprocess.run([tidy_path(), "-q", "-e", "--show-warnings", "yes"], input=markup,
                         capture_output=True, timeout=TIDY_TIMEOUT)
    if run.returncode not in (0, 1, 2):
        raise RuntimeError(f"tidy exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return [line for line in run.stderr.decode(errors="replace").splitlines() if line.strip()]


def font_nesting(tree):
    """The deepest nesting of the FONT elements the format writes, and of B
    elements: 1 means none inside another. The default header's own FONT,
    the one that holds the generator comment, wraps them all and is not counted."""
    deepest = {"font": 0, "b": 0}

    def walk(element, depth):
        tag = element.tag if isinstance(element.tag, str) else ""
        mine = tag == "font" and not any(child.tag is ElementTree.Comment for child in element)
        here = dict(depth)
        if mine:
            here["font"] += 1
        elif tag == "b":
            here["b"] += 1
        for kind in deepest:
            deepest[kind] = max(deepest[kind], here[kind])
        for child in element:
            walk(child, here)

    walk(tree, {"font": 0, "b": 0})
    return deepest


class Source:
    def __init__(self, path, lexer):
        self.path = path
        self.name = path.relative_to(conversions.GOLDEN).as_posix() if conversions.GOLDEN in path.parents else path.name
        raw = path.read_bytes()
        self.lexer = lexer
        try:
            text = conversions.kept_text(raw, lexer).decode("utf-8")
            self.utf8 = True
        except UnicodeDecodeError:
            text = conversions.kept_text(raw, lexer).decode("utf-8", errors="replace")
            self.utf8 = False
        self.forbidden = len(FORBIDDEN.findall(text))


class Verdicts:
    """What the judges said, per format and kind of output."""

    def __init__(self):
        self.faults = []
        self.font_errors = collections.Counter()   # html5lib codes in the font format
        self.font_tidy = collections.Counter()     # tidy's messages for it, positions left out
        self.font_depth = collections.Counter()    # (FONT depth, B depth) -> outputs
        self.outputs = collections.Counter()       # format -> outputs judged
        self.known = 0                             # outputs passed before in this run (judged.py)
        self.allowed = collections.Counter()       # diagnostics the source explains
        self.paste_font = 0                        # tidy's FONT warnings in the paste format

    def fail(self, case, what):
        self.faults.append(f"{case}: {what}")


def without_position(message):
    return re.sub(r"^line \d+ column \d+ - ", "", message)


def judge_span(verdicts, case, source, markup, fragment, stylesheet):
    """inline and classes: strict, and clean in tidy."""
    container = "div" if fragment else None
    _, errors = parse(markup, container)
    codepoints = [e for e in errors if e[2] == "invalid-codepoint"]
    others = [e for e in errors if e[2] != "invalid-codepoint"]
    if others:
        verdicts.fail(case, f"html5lib: {others[:5]}")
    if len(codepoints) != source.forbidden:
        verdicts.fail(case, f"html5lib found {len(codepoints)} forbidden characters, the source has {source.forbidden}")
    if not errors:
        strict = parse_strictly(markup, container)
        if strict:
            verdicts.fail(case, f"strict html5lib: {strict}")
    verdicts.allowed["invalid-codepoint (html5lib)"] += len(codepoints)

    page = conversions.host_page(markup, stylesheet) if fragment else markup
    messages = tidy(page)
    invalid = [m for m in messages if INVALID_UTF8 in m]
    if invalid and source.utf8:
        verdicts.fail(case, f"tidy: {invalid[:3]} in a UTF-8 source")
    verdicts.allowed[f"{INVALID_UTF8} (tidy)"] += len(invalid)
    rest = [m for m in messages if INVALID_UTF8 not in m]
    if rest:
        verdicts.fail(case, "tidy: " + "; ".join(rest[:5]))


FONT_NOT_HTML5 = "<font> element removed from HTML5"


def judge_paste(verdicts, case, source, markup):
    """paste: strict as a fragment; in tidy, only FONT's warning."""
    _, errors = parse(markup, "div")
    codepoints = [e for e in errors if e[2] == "invalid-codepoint"]
    others = [e for e in errors if e[2] != "invalid-codepoint"]
    if others:
        verdicts.fail(case, f"html5lib: {others[:5]}")
    if len(codepoints) != source.forbidden:
        verdicts.fail(case, f"html5lib found {len(codepoints)} forbidden characters, the source has {source.forbidden}")
    if not errors:
        strict = parse_strictly(markup, "div")
        if strict:
            verdicts.fail(case, f"strict html5lib: {strict}")
    messages = tidy(conversions.host_page(markup))
    invalid = [m for m in messages if INVALID_UTF8 in m]
    if invalid and source.utf8:
        verdicts.fail(case, f"tidy: {invalid[:3]} in a UTF-8 source")
    verdicts.allowed[f"{INVALID_UTF8} (tidy)"] += len(invalid)
    verdicts.paste_font += sum(FONT_NOT_HTML5 in m for m in messages)
    rest = [m for m in messages if INVALID_UTF8 not in m and FONT_NOT_HTML5 not in m]
    if rest:
        verdicts.fail(case, "tidy: " + "; ".join(rest[:5]))


def judge_font(verdicts, case, markup, fragment):
    """font: reported, and the FONT elements it writes never nest."""
    tree, errors = parse(markup, "pre" if fragment else None)
    verdicts.font_errors.update(code for _, _, code in errors)
    depth = font_nesting(tree)
    verdicts.font_depth[(depth["font"], depth["b"])] += 1
    if depth["font"] > 1:
        verdicts.fail(case, f"FONT elements nest {depth['font']} deep")
    if not fragment:
        verdicts.font_tidy.update(without_position(m) for m in tidy(markup))


def check_judges_see_faults(scratch):
    """Outputs with the faults this test exists for must fail it."""
    faults = []
    source = scratch / "markup.c"
    source.write_bytes(MARKUP * 40)
    span = conversions.convert(source, conversions.options("inline", numbers=True))
    unclosed = span.replace(b"</span>", b"", 1)
    if parse_strictly(unclosed) is None:
        faults.append("strict html5lib accepts a span left open")
    if not any("span" in m for m in tidy(unclosed)):
        faults.append("tidy does not see a span left open")
    font = conversions.convert(source, conversions.options("font", fragment=True))
    depth = font_nesting(parse(font.replace(b"</FONT>", b""), "pre")[0])["font"]
    if depth <= 1:
        faults.append(f"the unclosed FONT tags of before the mend nest only {depth} deep")
    return faults


def report(verdicts):
    print("outputs judged: " + (", ".join(f"{fmt} {n}" for fmt, n in verdicts.outputs.items()) or "none"))
    if verdicts.known:
        print(f"outputs byte for byte the same as outputs passed earlier in this run, not judged again: {verdicts.known}")
    print("allowed because the source has them: " +
          (", ".join(f"{what} {n}" for what, n in verdicts.allowed.items() if n) or "none"))
    print(f"paste format, tidy's \"{FONT_NOT_HTML5}\" (by design, not failed on): {verdicts.paste_font}")
    print("font format, html5lib parse errors (by design, not failed on):")
    for code, n in verdicts.font_errors.most_common():
        print(f"  {n:6}  {code}")
    print("font format, tidy on the documents (by design, not failed on):")
    for message, n in verdicts.font_tidy.most_common(12):
        print(f"  {n:6}  {message}")
    print("font format, deepest nesting of its FONT and of B elements (outputs):")
    for (font, bold), n in sorted(verdicts.font_depth.items()):
        print(f"  FONT {font}, B {bold}: {n}")


# Lines written one at a time: marked lines, and a range of them.
LINES_APART = (["--mark-lines", "1,3-4"], ["--lines", "2-4", "--mark-lines", "3"])


def outputs(paths):
    """(path, lexer, format, converter options) for every output to judge."""
    for path in paths:
        for lexer in conversions.lexers():
            for fmt in conversions.formats():
                for theme in conversions.themes(fmt):
                    for numbers in conversions.numberings(fmt):
                        args = conversions.options(fmt, theme, lexer, numbers)
                        yield path, lexer, fmt, args
                        if path.name == "markup.c":
                            for lines in LINES_APART:
                                yield path, lexer, fmt, args + lines


def converted(output):
    """An output's options with what the converter writes for them: the
    stylesheet (classes format only), the document and the fragment."""
    path, _, fmt, args = output
    stylesheet = conversions.convert(path, args + ["--stylesheet"]) if fmt == "classes" else b""
    return output, stylesheet, [conversions.convert(path, args + (["--fragment"] if fragment else []))
                                for fragment in (False, True)]


def conversions_in_order(outputs):
    """converted() for every output, in order, several converters at a time:
    a conversion spends much of its time waiting (the semantic lexer loads
    libclang each run), and the judging below goes on meanwhile."""
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=2 * (os.cpu_count() or 1))
    try:
        yield from pool.map(converted, outputs)
    finally:
        pool.shutdown(cancel_futures=True)


def main():
    tidy_path()
    verdicts = Verdicts()
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        verdicts.faults += check_judges_see_faults(scratch)
        (scratch / "markup.c").write_bytes(MARKUP)
        sources = {}
        to_judge = outputs(conversions.golden_sources() + [scratch / "markup.c"])
        for (path, lexer, fmt, args), stylesheet, markups in conversions_in_order(to_judge):
            if (path, lexer) not in sources:
                sources[path, lexer] = Source(path, lexer)
            source = sources[path, lexer]
            for fragment, markup in zip((False, True), markups):
                case = f"{source.name} {' '.join(args)}{' --fragment' if fragment else ''}"
                judgement = judged.key(case, source.forbidden, source.utf8, stylesheet, markup)
                if judged.passed_before(judgement):
                    verdicts.known += 1
                    continue
                faults_before = len(verdicts.faults)
                verdicts.outputs[fmt] += 1
                if fmt in conversions.html5_formats():
                    judge_span(verdicts, case, source, markup, fragment, stylesheet)
                elif fmt == "paste":
                    judge_paste(verdicts, case, source, markup)
                else:
                    judge_font(verdicts, case, markup, fragment)
                if len(verdicts.faults) == faults_before:
                    judged.mark_passed(judgement)
    report(verdicts)
    for fault in verdicts.faults:
        print(fault)
    print(f"{len(verdicts.faults)} faults" if verdicts.faults else
          "inline, classes and paste: valid in strict html5lib and clean in tidy (but paste's FONT); "
          "font: no nested FONT")
    return 1 if verdicts.faults else 0


if __name__ == "__main__":
    sys.exit(main())
