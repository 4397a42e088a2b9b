#!/usr/bin/env python3
"""The cross-referenced site as its readers use it: headless Chromium on the
pages opened straight from the disk (file://), checked against clang's own
reading of the tree (xref_judge.py's walk over libclang's cursors).

- A click on every name that leads elsewhere lands on the line clang says
  defines it: the URL's fragment is that line's, and the line is in view.
- Hovering a name shows its kind and a declaration that names it.
- A definition's uses list holds every use clang knows of it, no more.
- Search finds a symbol and a file as you type, and arrows and Enter follow a result.
- By keyboard alone: "/" to the search box (the page staying where it was),
  Tab to a name shows its declaration, Enter lists its uses, Escape closes
  them and goes back.
- A screen reader is told the landmarks, headings and controls by name, a
  name's declaration as its description, and the uses list as a landmark.
- axe-core finds nothing on the index and a page, light and dark (which differ
  in colours only), with the search results, a declaration and a uses list
  showing; tidy and html5lib find nothing in any page.
- With scripts off every page shows its code and every link leads to a page
  and anchor that exist.
- Throughout, no request fails, none leaves the site, no script fails.

Usage: site_browser.py --converter PROGRAM --compile-commands DIR
Exit status 0 when all holds, 1 otherwise, 77 when Chromium cannot start.
"""

import argparse
import collections
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "html"))
sys.path.insert(0, str(HERE.parent / "judge"))
import chromium  # noqa: E402
import clang_judge  # noqa: E402
import xref_judge  # noqa: E402

AXE = HERE / "node_modules" / "axe-core" / "axe.min.js"
KEYS = {"Tab": ("Tab", 9), "Enter": ("Enter", 13), "Escape": ("Escape", 27), "ArrowDown": ("ArrowDown", 40),
        "ArrowUp": ("ArrowUp", 38), "/": ("Slash", 191)}


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, holds, what):
        if not holds:
            self.failures.append(what)
            print(f"FAIL {what}", flush=True)
        return holds


def axe_source():
    """axe-core's script, installed from npm into node_modules here (never committed)."""
    if not AXE.exists():
        npm = shutil.which("npm")
        if not npm:
            sys.exit("npm is missing: scripts/install-deps.sh test installs it")
        # Once per clone; npm's own cache serves it after that, with no network.
        installed = subprocess.run([npm, "install", "--prefer-offline", "--no-audit", "--no-fund", "--ignore-scripts",
                                    "--no-package-lock", "--loglevel=error"], cwd=HERE)
        if installed.returncode != 0 or not AXE.exists():
            sys.exit(f"axe-core could not be installed into {AXE.parent.parent} (npm install, status "
                     f"{installed.returncode}): the npm registry or npm's cache is needed once")
    return AXE.read_text()


class Reader:
    """A reader at Chromium: pages, the mouse, the keyboard."""

    def __init__(self, browser, site):
        self.browser = browser
        self.site = site
        self.top = site.resolve().as_uri() + "/"

    def open(self, page, fragment=""):
        self.browser.open_url(self.top + urllib.parse.quote(page) + fragment)
        # The script has run once its theme button shows (with scripts on).
        self.wait("document.readyState === 'complete'", page)

    def wait(self, expression, what):
        """A script's first true value; the page answers a reader at once or not at all."""
        return self.browser.wait_until(expression, what, timeout=15)

    def js(self, expression):
        return self.browser.evaluate(expression)

    def key(self, name, text=""):
        code, key_code = KEYS[name]
        self.browser.press(name, code, key_code, text or ("/" if name == "/" else "\r" if name == "Enter" else ""))

    def type(self, text):
        for char in text:
            self.browser.page("Input.dispatchKeyEvent", {"type": "keyDown", "key": char, "text": char})
            self.browser.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": char})

    def centre(self, selector_js):
        """The middle of an element, scrolled into view, in the window's pixels."""
        return self.js(f"(() => {{ const e = {selector_js}; e.scrollIntoView({{block: 'center'}});"
                       "const r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")

    def hover(self, selector_js):
        x, y = self.centre(selector_js)
        self.browser.mouse("mouseMoved", x, y)

    def click(self, selector_js):
        x, y = self.centre(selector_js)
        self.browser.mouse("mouseMoved", x, y)
        self.browser.mouse("mousePressed", x, y, "left", 1)
        self.browser.mouse("mouseReleased", x, y, "left", 1)

    def where(self):
        """(page under the site, fragment) of the document shown."""
        url = self.js("location.href")
        if not url.startswith(self.top):
            return url, ""
        rest, _, fragment = url[len(self.top):].partition("#")
        return urllib.parse.unquote(rest), fragment


def line_links(line):
    """A script naming the links over names on a line of code: those after its anchor and before the next's."""
    return (f"[...document.querySelectorAll('pre.xr a:not([id])')].filter(a => {{"
            f" const start = document.getElementById('L{line}'), end = document.getElementById('L{line + 1}');"
            " return (start.compareDocumentPosition(a) & Node.DOCUMENT_POSITION_FOLLOWING) &&"
            " (!end || (end.compareDocumentPosition(a) & Node.DOCUMENT_POSITION_PRECEDING)); })")


def name_link(page_line, name, definition_of=None):
    """A script naming the first link in a line of code whose text is name."""
    condition = f"a.textContent === {json.dumps(name)}"
    if definition_of:
        condition += f" && a.getAttribute('href') === '#L{definition_of}'"
    return f"{line_links(page_line)}.find(a => {condition})"


# clang's USR of a name declared inside a function (a local, a parameter)
# starts with its file and offset; a macro's does too, but is no local.
LOCAL_USR = re.compile(r"^c:[^@]*@\d+@(?!macro@)")


def expectations(root, units):
    """From clang's reading: each use of a name with one place it leads to, as
    (page, line, name) -> (page, line) of that place; for each such place
    and name, the (page, line) of every use; and the names a search finds
    (all but locals), with their places."""
    leads, uses, searched = {}, collections.defaultdict(set), collections.defaultdict(set)
    for path, offset, found, source, targets, usrs in xref_judge.resolved_references(root, units):
        if len(targets) != 1:
            continue  # declared in two places and defined in none: either is right
        (target_path, target_line), = targets
        line = source.count(b"\n", 0, offset) + 1
        name = found.group().decode()
        page = os.path.relpath(path, root) + ".html"
        target = (os.path.relpath(target_path, root) + ".html", target_line)
        if (page, line) != target:
            leads[(page, line, name)] = target
        uses[(target, name)].add((page, line))
        if not any(LOCAL_USR.match(usr) for usr in usrs):
            searched[name].add(target)
    return leads, uses, searched


def check_links_and_hover(reader, checks, leads):
    """A hover, then a click, on every name that leads elsewhere."""
    for (page, line, name), (target_page, target_line) in sorted(leads.items()):
        reader.open(page)
        link = name_link(line, name)
        shown = f"{page}:{line} {name}"
        if not checks.expect(reader.js(f"!!{link}"), f"{shown}: no link on the page"):
            continue
        reader.hover(link)
        tip = reader.wait("!document.getElementById('tip').hidden && "
                                        "document.getElementById('tip').textContent", f"{shown}: the hover")
        checks.expect(name in tip and reader.js(f"{link}.getAttribute('aria-describedby')") == "tip",
                      f"{shown}: the hover shows {tip!r}")
        reader.click(link)
        reader.wait(f"location.hash === '#L{target_line}' && document.readyState === 'complete'",
                                  f"{shown}: the click")
        checks.expect(reader.where() == (target_page, f"L{target_line}"),
                      f"{shown}: landed on {reader.where()}, not {target_page}#L{target_line}")
        in_view = reader.js(f"(() => {{ const r = document.getElementById('L{target_line}').getBoundingClientRect();"
                            " return r.top >= document.querySelector('.bar').getBoundingClientRect().bottom"
                            " && r.bottom <= innerHeight; })()")
        checks.expect(in_view, f"{shown}: line {target_line} of {target_page} is not in view below the bar")
    print(f"{len(leads)} names clicked and hovered", flush=True)


def uses_listed(reader):
    """(page, line) of every link in the open uses list."""
    listed = reader.js("[...document.querySelectorAll('#uses li a')].map(a => a.href)")
    found = set()
    for href in listed:
        rest, _, fragment = href[len(reader.top):].partition("#")
        found.add((urllib.parse.unquote(rest), int(fragment[1:])))
    return found


def check_uses(reader, checks, uses):
    for ((page, line), name), expected in sorted(uses.items()):
        reader.open(page)
        link = name_link(line, name, definition_of=line)
        shown = f"{page}:{line} {name}"
        if not checks.expect(reader.js(f"!!{link}"), f"{shown}: the definition is no link to its own line"):
            continue
        reader.click(link)
        reader.wait("!document.getElementById('uses').hidden", f"{shown}: the uses list")
        listed = uses_listed(reader)
        checks.expect(listed == expected, f"{shown}: uses listed {sorted(listed)}, clang knows {sorted(expected)}")
        checks.expect(reader.js("document.getElementById('uses-title').textContent")
                      .startswith(f"Uses of {name} ("), f"{shown}: the uses list's title")
    print(f"{len(uses)} uses lists opened", flush=True)


def check_search(reader, checks, searched):
    """Symbols and a file found as you type."""
    for name, targets in sorted(searched.items()):
        reader.open("index.html")
        reader.js("document.getElementById('q').focus()")
        reader.type(name.lower())
        found = reader.wait(
            "!document.getElementById('found').hidden && [...document.querySelectorAll('#found a')]"
            ".map(a => a.href)", f"search for {name}")
        pages = {(lambda rest: (urllib.parse.unquote(rest[0]), rest[2]))(h[len(reader.top):].partition("#"))
                 for h in found}
        for page, line in targets:
            checks.expect((page, f"L{line}") in pages, f"search for {name.lower()}: no result at {page}#L{line}")
    reader.open("main.c.html")
    reader.js("document.getElementById('q').focus()")
    reader.type("shape")
    reader.wait("!document.getElementById('found').hidden", "search for shape")
    files = reader.js("[...document.querySelectorAll('#found a')].map(a => a.href)")
    checks.expect(reader.top + "inc/shape.h.html" in files, f"search for shape: no file inc/shape.h in {files}")
    print(f"{len(searched)} names and a file searched for", flush=True)


def check_keyboard(reader, checks, leads):
    """A walk by keyboard alone: search, follow, declaration, uses, back."""
    targets = {target for (_, _, name), target in leads.items() if name == "Total"}
    checks.expect(len(targets) == 1, f"the sample tree's Total is defined once: {targets}")
    page, line = targets.pop()
    # "/" halfway down a page goes to the box in the bar and leaves the page where it was.
    reader.browser.page("Emulation.setDeviceMetricsOverride",
                        {"width": 1000, "height": 200, "deviceScaleFactor": 1, "mobile": False})
    reader.open("widget.cpp.html", "#L20")
    scrolled = reader.js("scrollY")
    reader.key("/")
    checks.expect(scrolled > 0 and reader.js("scrollY") == scrolled and reader.js("document.activeElement.id") == "q",
                  f"/ at line 20 moved the page from {scrolled} to {reader.js('scrollY')}")
    reader.browser.page("Emulation.setDeviceMetricsOverride",
                        {"width": 1000, "height": 700, "deviceScaleFactor": 1, "mobile": False})
    reader.open("main.c.html")
    reader.js("document.activeElement.blur()")
    reader.key("/")
    checks.expect(reader.js("document.activeElement.id") == "q", "/ does not go to the search box")
    checks.expect(reader.js("document.getElementById('q').value") == "", "/ was typed into the search box")
    reader.type("tota")
    reader.wait("!!document.querySelector('#found a')", "search by keyboard")
    reader.key("ArrowDown")
    checks.expect(reader.js("document.activeElement === document.querySelector('#found a')"),
                  "ArrowDown does not go to the first result")
    reader.key("Escape")
    checks.expect(reader.js("document.activeElement.id === 'q' && document.getElementById('found').hidden"),
                  "Escape does not close the results and go back to the box")
    reader.type("l")
    reader.wait("!!document.querySelector('#found a')", "search by keyboard")
    reader.key("ArrowDown")
    reader.key("Enter")
    reader.wait(f"location.hash === '#L{line}' && document.readyState === 'complete'",
                              "Enter on a result")
    checks.expect(reader.where() == (page, f"L{line}"), f"Enter on a result went to {reader.where()}")
    # Tab from the top to the definition: its declaration shows.
    definition = name_link(line, "Total", definition_of=line)
    reader.js("document.activeElement.blur(); window.getSelection().removeAllRanges()")
    for _ in range(400):
        reader.key("Tab")
        if reader.js(f"document.activeElement === {definition}"):
            break
    else:
        checks.expect(False, "Tab never reaches the definition of Total")
        return
    tip = reader.wait("!document.getElementById('tip').hidden && "
                                    "document.getElementById('tip').textContent", "the declaration on focus")
    checks.expect("Total" in tip and "function" in tip, f"focus shows {tip!r}")
    reader.key("Enter")
    reader.wait("!document.getElementById('uses').hidden", "Enter on a definition")
    checks.expect(reader.js("document.activeElement.id") == "uses", "the uses list does not take the focus")
    reader.key("Tab")
    reader.key("Tab")
    checks.expect(reader.js("document.activeElement.closest('#uses li') !== null"),
                  "Tab does not reach the uses")
    reader.key("Escape")
    checks.expect(reader.js(f"document.getElementById('uses').hidden && document.activeElement === {definition}"),
                  "Escape does not close the uses and go back to the name")
    print("keyboard walk done", flush=True)


def check_axe(reader, checks, axe, pages, uses):
    """axe-core in each theme, with everything a reader can open showing."""
    (use_page, use_line), use_name = min(key for key in uses if key[0][0] == pages[-1])
    code_box = {}
    for scheme in ("light", "dark"):
        reader.browser.page("Emulation.setEmulatedMedia",
                            {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        reader.open(use_page)
        code_box[scheme] = reader.js("(() => { const s = getComputedStyle(document.querySelector('pre.xr'));"
                                     " return [s.fontFamily, s.fontSize, s.lineHeight, s.padding, s.margin]; })()")
        for page in pages:
            for state in ("page", "search", "declaration", "uses"):
                if state in ("declaration", "uses") and page != use_page:
                    continue
                reader.open(page)
                if state == "search":
                    reader.js("document.getElementById('q').focus()")
                    reader.type("a")
                    reader.wait("!document.getElementById('found').hidden", "search")
                elif state == "declaration":
                    reader.hover(name_link(use_line, use_name, definition_of=use_line))
                    reader.wait("!document.getElementById('tip').hidden", "the declaration")
                elif state == "uses":
                    reader.click(name_link(use_line, use_name, definition_of=use_line))
                    reader.wait("!document.getElementById('uses').hidden", "the uses")
                reader.js(axe)  # run by the DevTools protocol: no request of the page's
                violations = reader.js(
                    "axe.run(document, {preload: false}).then(r => r.violations.map(v => v.id + ': ' + "
                    "v.nodes.slice(0, 3).map(n => n.target.join(' ')).join(', ')))")
                checks.expect(not violations, f"axe-core, {scheme}, {page} ({state}): {violations}")
    reader.browser.page("Emulation.setEmulatedMedia", {"features": []})
    checks.expect(code_box["light"] == code_box["dark"],
                  f"the themes change more than colours: the code's font and box {code_box}")
    print("axe-core run", flush=True)


def accessible_outline(reader):
    """(role, name) of the landmarks, headings and controls, as Chromium
    hands them to a screen reader, in page order."""
    wanted = {"banner", "navigation", "search", "main", "complementary", "region", "heading", "searchbox",
              "button", "tooltip"}
    nodes = reader.browser.page("Accessibility.getFullAXTree")["nodes"]
    return [(n["role"]["value"], n.get("name", {}).get("value", "")) for n in nodes
            if not n.get("ignored") and n.get("role", {}).get("value") in wanted]


def check_screen_reader(reader, checks, uses):
    """What a screen reader is told of a page: its landmarks, headings and
    controls by name; a name's declaration as its description; the uses list
    as a landmark named after what it lists."""
    ((page, line), name) = min(key for key in uses if key[0][0] == "widget.cpp.html")
    reader.open(page)
    outline = accessible_outline(reader)
    for expected in [("banner", ""), ("navigation", "Where you are"), ("search", ""), ("searchbox", "Search"),
                     ("button", "Dark theme"), ("main", ""), ("heading", page[:-5])]:
        checks.expect(expected in outline, f"screen reader on {page}: no {expected} in {outline}")
    link = name_link(line, name, definition_of=line)
    reader.js(f"{link}.focus()")
    reader.wait("!document.getElementById('tip').hidden", "the declaration on focus")
    described = reader.browser.page("Accessibility.getPartialAXTree", {
        "backendNodeId": reader.browser.page("DOM.describeNode", {"objectId": reader.browser.page(
            "Runtime.evaluate", {"expression": link})["result"]["objectId"]})["node"]["backendNodeId"],
        "fetchRelatives": False})["nodes"][0]
    checks.expect(described.get("name", {}).get("value") == name and
                  name in described.get("description", {}).get("value", ""),
                  f"screen reader on {name}: told {described.get('name')} / {described.get('description')}")
    reader.key("Enter")
    reader.wait("!document.getElementById('uses').hidden", "the uses")
    heard = [entry for entry in accessible_outline(reader) if entry[0] == "complementary"]
    checks.expect(any(label.startswith(f"Uses of {name} (") for _, label in heard),
                  f"screen reader: the uses list is no landmark named after {name}: {heard}")
    print("screen reader's outline checked", flush=True)


def page_ids(path, cache={}):
    if path not in cache:
        cache[path] = {quoted or bare for quoted, bare in
                       re.findall(r'\bid=(?:"([^"]+)"|([^\s">]+))', path.read_text(errors="replace"))}
    return cache[path]


def check_without_scripts(reader, checks, site, sources, root):
    """Every page reads, and every link leads somewhere, with scripts off."""
    reader.browser.page("Emulation.setScriptExecutionDisabled", {"value": True})
    pages = sorted(str(p.relative_to(site)) for p in site.rglob("*.html"))
    links = 0
    for page in pages:
        reader.open(page)
        for href in reader.js("[...document.querySelectorAll('a[href]')].map(a => a.href)"):
            links += 1
            rest, _, fragment = href.partition("#")
            target = pathlib.Path(urllib.parse.unquote(urllib.parse.urlparse(rest).path))
            ok = target.is_file() and target.is_relative_to(site.resolve()) and (
                not fragment or urllib.parse.unquote(fragment) in page_ids(target))
            checks.expect(ok, f"{page} (scripts off): a link to {href} leads nowhere")
        checks.expect(reader.js("!document.querySelector('form.search, button.theme')"),
                      f"{page} (scripts off): a search box or theme button that cannot work")
    for source in sources:
        page = os.path.relpath(source, root) + ".html"
        reader.open(page)
        # Each line as shown, less its number (the anchor that starts it).
        shown = reader.js("document.querySelector('pre.xr').innerText.replace(/\\n$/, '').split('\\n')"
                          ".map((l, i) => l.startsWith(String(i + 1)) ? l.slice(String(i + 1).length) : '(no number) ' + l)")
        expected = source.read_bytes().decode(errors="replace").expandtabs(4).splitlines()
        checks.expect(shown == expected, f"{page} (scripts off): the code shown is not the source's")
        reader.click("document.querySelector('pre.xr a:not([id])[href*=\".html\"]') || "
                     "document.querySelector('nav a')")
        reader.wait(f"location.href.indexOf({json.dumps(page)}) < 0", f"{page}: a click, scripts off")
    reader.browser.page("Emulation.setScriptExecutionDisabled", {"value": False})
    print(f"{len(pages)} pages and {links} links read with scripts off", flush=True)


def check_markup(checks, site):
    """No complaint from tidy, no parse error from html5lib, on any page."""
    for problem in xref_judge.html_failures(site):
        checks.expect(False, problem)
    for page in sorted(site.rglob("*.html")):
        run = subprocess.run(["tidy", "-q", "-e", "--show-warnings", "yes", str(page)], capture_output=True, text=True)
        checks.expect(not run.stderr.strip(), f"tidy on {page.relative_to(site)}: {run.stderr.strip()}")


def check_requests(reader, checks):
    """Every request so far stayed in the site and loaded; no script failed."""
    requests = reader.browser.take_events("Network.requestWillBeSent")
    failed = reader.browser.take_events("Network.loadingFailed")
    thrown = reader.browser.take_events("Runtime.exceptionThrown")
    outside = sorted({e["params"]["request"]["url"] for e in requests
                      if not e["params"]["request"]["url"].startswith(reader.top)})
    checks.expect(requests, "no request seen at all: the network was not watched")
    checks.expect(not outside, f"requests outside the site: {outside[:5]}")
    checks.expect(not failed, f"failed requests: {[e['params'] for e in failed][:5]}")
    checks.expect(not thrown, f"script errors: {[e['params']['exceptionDetails'] for e in thrown][:3]}")
    print(f"{len(requests)} requests, all inside the site", flush=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--converter", required=True)
    parser.add_argument("--compile-commands", required=True, type=pathlib.Path)
    settings = parser.parse_args(argv)
    axe = axe_source()
    cindex = clang_judge.load_cindex()
    sources, root = xref_judge.tree_sources(cindex, settings.compile_commands)
    units = xref_judge.walk_units(sources, root, settings.compile_commands, 2)
    leads, uses, searched = expectations(root, units)
    checks = Checks()
    with tempfile.TemporaryDirectory() as temporary:
        site = pathlib.Path(temporary) / "site"
        subprocess.run([settings.converter, "--lexer", "semantic", "--cross-reference", "--compile-commands",
                        str(settings.compile_commands), "--out-dir", str(site)], check=True)
        check_markup(checks, site)
        try:
            browser = chromium.Chromium()
        except chromium.Unavailable as error:
            print(f"skipped: {error}")
            return 77
        with browser:
            browser.page("Network.enable")
            browser.page("Runtime.enable")
            browser.page("Emulation.setDeviceMetricsOverride",
                         {"width": 1000, "height": 700, "deviceScaleFactor": 1, "mobile": False})
            reader = Reader(browser, site)
            check_links_and_hover(reader, checks, leads)
            check_uses(reader, checks, uses)
            check_search(reader, checks, searched)
            check_keyboard(reader, checks, leads)
            check_axe(reader, checks, axe, ["index.html", "widget.cpp.html"], uses)
            check_screen_reader(reader, checks, uses)
            check_without_scripts(reader, checks, site, sources, root)
            check_requests(reader, checks)
    print(f"{len(checks.failures)} failed" if checks.failures else "the site works as a reader uses it")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
