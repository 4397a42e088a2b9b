"""Putting HTML on Chromium's clipboard, pasting it into an editor with
Ctrl+V, and judging what the editor then shows against the source.

The flavour goes on the clipboard as a native program puts it there: the
exact bytes, through a copy event's clipboardData (the asynchronous
clipboard API would rewrite the markup before storing it).
"""

import dataclasses
import difflib
import html.parser
import json
import os
import pathlib
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "html"))
import chromium  # noqa: E402
import conversions  # noqa: E402
import editors as editor_pages  # noqa: E402

PASTE_SETTLE_SECONDS = 30  # for an editor to show what was pasted, on a loaded machine
MONOSPACE_NAMES = ("courier", "mono", "consolas", "menlo", "monaco", "typewriter", "fixed")

PUT_ON_CLIPBOARD = """((html, text) => {
    const helper = document.createElement('span');
    helper.textContent = 'copy';
    document.body.appendChild(helper);
    getSelection().selectAllChildren(helper);
    const put = e => {
        e.clipboardData.setData('text/html', html);
        e.clipboardData.setData('text/plain', text);
        e.preventDefault();
    };
    document.addEventListener('copy', put, {capture: true, once: true});
    const copied = document.execCommand('copy');
    helper.remove();
    getSelection().removeAllRanges();
    return copied;
})(%s, %s)"""


def relative_luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def rgb_of(hex_color):
    value = int(hex_color.lstrip("#"), 16)
    return [value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF]


def same_color(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class FontReading(html.parser.HTMLParser):
    """The characters of a font-format fragment with the colour and weight
    each shows: the reference every pasted result is judged against."""

    def __init__(self, foreground):
        super().__init__(convert_charrefs=True)
        self.foreground = foreground
        self.color = foreground
        self.bold = False
        self.chars = []  # (character, colour, bold)

    def handle_starttag(self, tag, attrs):
        if tag == "font":
            self.color = rgb_of(dict(attrs)["color"])
        elif tag == "b":
            self.bold = True

    def handle_endtag(self, tag):
        if tag == "font":
            self.color = self.foreground
        elif tag == "b":
            self.bold = False

    def handle_data(self, data):
        self.chars += [(c, self.color, self.bold) for c in data]


def theme_colors(theme):
    """The background and foreground of a theme, from the inline format's block."""
    sample = conversions.convert_text(b"x", conversions.options("inline", theme, fragment=True)).decode()
    style = sample.split('style="', 1)[1].split('"', 1)[0]
    declarations = dict(d.split(":", 1) for d in style.split(";") if ":" in d)
    return rgb_of(declarations["background"]), rgb_of(declarations["color"])


@dataclasses.dataclass
class Expected:
    text: str           # what the reader must see, line by line
    chars: list         # (character, colour, bold) of every non-blank character
    background: list
    foreground: list
    # The background each of chars stands on, where lines stand on bands
    # (marked lines, a diff's); None: all on background.
    backgrounds: list = None


class PasteReading(html.parser.HTMLParser):
    """The characters of a paste-flavour block with the colour, weight and
    background its runs give each, as written: the reference for a flavour
    whose lines stand on bands."""

    def __init__(self, foreground, background):
        super().__init__(convert_charrefs=True)
        self.style = [(foreground, background, False)]
        self.text = ""
        self.chars = []  # (character, colour, bold, background)

    def handle_starttag(self, tag, attrs):
        color, background, bold = self.style[-1]
        if tag == "br":
            self.text += "\n"
            return
        if tag == "b":
            bold = True
        declarations = dict(d.split(":", 1) for d in (dict(attrs).get("style") or "").split(";") if ":" in d)
        if tag == "span" and "color" in declarations:
            color = rgb_of(declarations["color"])
            background = rgb_of(declarations.get("background-color", "#%02X%02X%02X" % tuple(background)))
        self.style.append((color, background, bold))

    def handle_endtag(self, tag):
        if tag != "br" and len(self.style) > 1:
            self.style.pop()

    def handle_data(self, data):
        color, background, bold = self.style[-1]
        data = data.replace("\u00a0", " ").replace("\n", "")
        self.text += data
        self.chars += [(c, color, bold, background) for c in data if not c.isspace()]


def expected_from_paste(flavour_html, theme):
    """What a paste-flavour block shows as written: its text, and each
    character's colour, weight and background."""
    background, foreground = theme_colors(theme)
    reading = PasteReading(foreground, background)
    reading.feed(flavour_html)
    reading.close()
    chars = [(c, color, bold) for c, color, bold, _ in reading.chars]
    return Expected(reading.text.strip("\n"), chars, background, foreground,
                    [ground for *_, ground in reading.chars])


def expected_for(source, theme, lexer="classic"):
    background, foreground = theme_colors(theme)
    fragment = conversions.convert_text(source, conversions.options("font", theme, lexer, fragment=True))
    reading = FontReading(foreground)
    reading.feed(fragment.decode("utf-8", errors="replace"))
    reading.close()
    chars = [c for c in reading.chars if not c[0].isspace()]
    text = conversions.kept_text(source, lexer).decode("utf-8", errors="replace")
    return Expected(text.rstrip("\n"), chars, background, foreground)


@dataclasses.dataclass
class Cell:
    color: float = 0.0       # share of characters in the expected colour
    bold: float = 0.0        # share of characters in the expected weight
    text: bool = False       # the text as shown equals the source, line for line
    monospace: float = 0.0   # share of characters in a monospaced font
    background: float = 0.0  # share of characters on the theme's background
    readable: float = 0.0    # share of characters with a contrast of 4.5:1 at least
    min_contrast: float = 0.0
    colored: bool = False    # any character in a colour other than the foreground
    note: str = ""

    def as_dict(self):
        return dataclasses.asdict(self)


def shown_text(text):
    """The editor's text as a reader compares it with the source: no-break
    spaces are blanks, blanks at line ends and empty lines at the end are not seen."""
    lines = text.replace("\u00a0", " ").replace("\r", "").split("\n")
    return "\n".join(line.rstrip(" \t") for line in lines).strip("\n")


def judge(expected, reading):
    """A cell of the table from what the editor shows."""
    styles = reading["styles"]
    got = [(c, styles[i]) for c, i in reading["chars"]]
    want = expected.chars
    cell = Cell()
    cell.text = shown_text(reading["text"]) == shown_text(expected.text)
    if not cell.text:
        cell.note = first_text_difference(shown_text(expected.text), shown_text(reading["text"]))
    # Characters matched in order; anything missing counts against every share.
    matcher = difflib.SequenceMatcher(None, [c for c, *_ in want], [c for c, _ in got], autojunk=False)
    pairs = [(want[block.a + k], got[block.b + k][1]) for block in matcher.get_matching_blocks()
             for k in range(block.size)]
    total = max(len(want), 1)
    cell.color = 100 * sum(same_color(style["color"], color) for (_, color, _), style in pairs) / total
    cell.bold = 100 * sum(style["bold"] == bold for (_, _, bold), style in pairs) / total
    cell.monospace = 100 * sum(style["monospace"] for _, style in pairs) / total
    grounds = expected.backgrounds or [expected.background] * len(want)
    # The index in want of each pair, for the background that character stands on.
    wanted_at = [block.a + k for block in matcher.get_matching_blocks() for k in range(block.size)]
    cell.background = 100 * sum(same_color(style["background"], grounds[i])
                                for i, (_, style) in zip(wanted_at, pairs)) / total
    contrasts = [contrast(style["color"], style["background"]) for _, style in pairs]
    cell.readable = 100 * sum(c >= 4.5 for c in contrasts) / total
    cell.min_contrast = min(contrasts, default=0.0)
    cell.colored = any(not same_color(style["color"], expected.foreground, 8) and
                       not same_color(style["color"], [0, 0, 0], 8) for _, style in pairs)
    return cell


def first_text_difference(want, got):
    want_lines, got_lines = want.split("\n"), got.split("\n")
    for number, (a, b) in enumerate(zip(want_lines, got_lines), 1):
        if a != b:
            return f"line {number}: {b!r} for {a!r}"
    return f"{len(got_lines)} lines for {len(want_lines)}"


class Paster:
    """One browser that pastes into every editor in turn."""

    def __init__(self, browser, scratch):
        self.browser = browser
        self.scratch = pathlib.Path(scratch)
        browser.call("Browser.grantPermissions", {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def open(self, editor):
        path = self.scratch / f"{editor.name.replace(' ', '-')}.html"
        path.write_text(editor_pages.page(editor), encoding="utf-8")
        self.browser.page("Emulation.setDeviceMetricsOverride", {
            "width": 1000, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        self.browser.load(path)
        self.wait_for(editor.ready, f"{editor.name} did not start")

    def wait_for(self, expression, failure, timeout=PASTE_SETTLE_SECONDS):
        deadline = time.monotonic() + timeout
        while not self.browser.evaluate(expression):
            if time.monotonic() > deadline:
                raise chromium.Failure(failure)
            time.sleep(0.05)

    def paste(self, editor, flavour_html, flavour_text):
        """Opens the editor afresh, puts the flavour on the clipboard, presses
        Ctrl+V in the editor and returns what it then shows."""
        self.open(editor)
        empty = self.browser.evaluate(f"({editor.root}).innerHTML")
        put = PUT_ON_CLIPBOARD % (json.dumps(flavour_html), json.dumps(flavour_text))
        if not self.browser.evaluate(put, user_gesture=True):
            raise chromium.Failure("the copy that puts the flavour on the clipboard did not run")
        self.browser.evaluate(editor.focus)
        self.browser.key("v", "KeyV", 86, ["paste"])
        if editor.node_sanitizer:
            self.wait_for("window.pastedHtml !== undefined", f"{editor.name}: the paste never arrived")
            cleaned = run_node(editor.node_sanitizer, self.browser.evaluate("window.pastedHtml"))
            self.browser.evaluate(f"document.getElementById('editor').innerHTML = {json.dumps(cleaned)}")
        return self.settled_reading(editor, empty)

    def settled_reading(self, editor, empty=None):
        """The editor's content once it has stopped changing, and no longer
        is what it was before the paste (an editor on a loaded machine may
        take its time)."""
        deadline = time.monotonic() + PASTE_SETTLE_SECONDS
        last = None
        while True:
            time.sleep(0.25)
            markup = self.browser.evaluate(f"({editor.root}).innerHTML")
            if (markup == last and markup and markup != empty) or time.monotonic() > deadline:
                break
            last = markup
        return self.browser.evaluate(f"kestrinScore({editor.root})")

    def screenshot(self, editor, png_path):
        """The editor's area as the reader sees it."""
        box = self.browser.evaluate(f"""(() => {{
            const root = {editor.root};
            const frame = root.ownerDocument.defaultView.frameElement;
            const r = (frame || root).getBoundingClientRect();
            const height = Math.max(r.height, frame ? root.scrollHeight : 0);
            return {{x: r.left, y: r.top + window.scrollY, width: r.width, height: height}};
        }})()""")
        import base64
        data = self.browser.page("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {**box, "scale": 1}})["data"]
        pathlib.Path(png_path).write_bytes(base64.b64decode(data))


def run_node(script, stdin_text):
    environment = dict(os.environ, NODE_PATH=str(editor_pages.NODE_MODULES))
    run = subprocess.run(["node", script], input=stdin_text, capture_output=True, text=True,
                         env=environment, timeout=60)
    if run.returncode != 0:
        raise RuntimeError(f"node {script} exited {run.returncode}: {run.stderr}")
    return run.stdout
