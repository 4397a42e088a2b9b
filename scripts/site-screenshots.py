#!/usr/bin/env python3
"""Screenshots of a cross-referenced site as a reader sees it, in headless
Chromium from file://: a page, a hover, a uses list and a search, each in
the light and the dark theme (docs/site/ holds them for the README).

Usage: scripts/site-screenshots.py --site SITE --page PAGE --hover LINE:NAME
           --uses LINE:NAME --search QUERY [--out docs/site]
PAGE is a page under SITE (e.g. cli/SiteData.cpp.html); LINE:NAME a name on
it, for the hover and for the uses list (a definition).
"""

import argparse
import json
import pathlib
import sys
import time
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "html"))
import chromium  # noqa: E402

WIDTH, HEIGHT = 1200, 720


def name(spec):
    line, _, text = spec.partition(":")
    start, end = f"document.getElementById('L{int(line)}')", f"document.getElementById('L{int(line) + 1}')"
    # The links over names after the line's anchor and before the next line's.
    return (f"[...document.querySelectorAll('pre.xr a:not([id])')].find(a => a.textContent === {json.dumps(text)}"
            f" && ({start}.compareDocumentPosition(a) & 4) && (!{end} || ({end}.compareDocumentPosition(a) & 2)))")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--page", required=True)
    parser.add_argument("--hover", required=True)
    parser.add_argument("--uses", required=True)
    parser.add_argument("--search", required=True)
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("docs/site"))
    settings = parser.parse_args(argv)
    settings.out.mkdir(parents=True, exist_ok=True)
    url = settings.site.resolve().as_uri() + "/" + urllib.parse.quote(settings.page)
    with chromium.Chromium() as browser:
        browser.page("Emulation.setDeviceMetricsOverride",
                     {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})

        def shot(file_name):
            time.sleep(0.2)
            data = browser.page("Page.captureScreenshot", {"format": "png"})["data"]
            (settings.out / file_name).write_bytes(__import__("base64").b64decode(data))
            print(settings.out / file_name)

        def fresh(address):
            browser.open_url("about:blank")  # the same address again would only scroll
            browser.open_url(address)

        def mouse_to(expression):
            x, y = browser.evaluate(f"(() => {{ const r = {expression}.getBoundingClientRect();"
                                    " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            browser.mouse("mouseMoved", x, y)
            return x, y

        for scheme in ("light", "dark"):
            browser.page("Emulation.setEmulatedMedia",
                         {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            line = int(settings.uses.partition(":")[0])
            fresh(f"{url}#L{line}")
            shot(f"page-{scheme}.png")
            fresh(f"{url}#L{line}")
            mouse_to(name(settings.hover))
            browser.wait_until("!document.getElementById('tip').hidden", "the hover")
            shot(f"hover-{scheme}.png")
            fresh(f"{url}#L{line}")
            x, y = mouse_to(name(settings.uses))
            browser.mouse("mousePressed", x, y, "left", 1)
            browser.mouse("mouseReleased", x, y, "left", 1)
            browser.wait_until("!document.getElementById('uses').hidden", "the uses")
            browser.mouse("mouseMoved", 1, HEIGHT - 1)
            shot(f"uses-{scheme}.png")
            fresh(f"{url}#L{line}")
            browser.evaluate("document.getElementById('q').focus()")
            for char in settings.search:
                browser.page("Input.dispatchKeyEvent", {"type": "keyDown", "key": char, "text": char})
                browser.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": char})
            browser.wait_until("!document.getElementById('found').hidden && "
                               "!!document.querySelector('#found a')", "the search")
            shot(f"search-{scheme}.png")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
