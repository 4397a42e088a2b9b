#!/usr/bin/env python3
"""How fast a cross-referenced site's search answers on a large tree.

Writes a C tree of N symbols (functions, structs and their fields, in
files of 500), converts it with --cross-reference, and in headless Chromium
from file:// types queries into the search box one key at a time, timing
each key from its keydown to the frame that shows its results (median and
minimum over rounds: on a shared machine the minimum is the cost, the rest is
waiting). The index (_kestrin/search.js) loads when the box takes the focus;
its load is timed apart.

Also times the first hover on a fresh page: the declaration it shows comes
from the data script of the file that defines the name, loaded on demand.

Usage: bench/site-search.py --converter PROGRAM [--symbols 100000] [--keep DIR]
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "html"))
import chromium  # noqa: E402

VERBS = ("read", "write", "open", "close", "parse", "emit", "find", "load", "store", "count", "merge", "split",
         "check", "build", "free", "make", "copy", "move", "scan", "sort")
NOUNS = ("buffer", "token", "header", "table", "entry", "node", "path", "frame", "block", "queue", "stream",
         "record", "field", "index", "cache", "page", "group", "range", "state", "value")
PER_FILE = 500  # 250 functions, 50 structs of 4 fields
QUERIES = ("read_buf", "tokenstate", "zzz", "e", "group_7", "Queue")


def write_tree(folder, symbols):
    folder.mkdir(parents=True, exist_ok=True)
    commands = []
    for f in range(symbols // PER_FILE):
        module = f"{NOUNS[f % len(NOUNS)]}{f}"
        lines = [f"/* {module}: generated for a search timing. */"]
        for s in range(50):
            name = f"{module}_{NOUNS[s % len(NOUNS)]}_{VERBS[s % len(VERBS)]}_state{s}"
            lines += [f"struct {name} {{"] + [f"    int {VERBS[(s + k) % len(VERBS)]}_{k}_{s};" for k in range(4)]
            lines += ["};"]
        for s in range(250):
            name = f"{VERBS[s % len(VERBS)]}_{NOUNS[(s // len(VERBS)) % len(NOUNS)]}_{module}_{s}"
            lines.append(f"int {name}(int x) {{ return x + {s}; }}")
        source = folder / f"{module}.c"
        source.write_text("\n".join(lines) + "\n")
        commands.append({"directory": str(folder), "file": source.name, "arguments": ["cc", "-c", source.name]})
    (folder / "compile_commands.json").write_text(json.dumps(commands))


# In the page: the index's load (from the focus on the box, which starts it,
# to the end of the script, then to the end of its preparation), and each
# key's time from its keydown to the first frame after the results change.
PROBE = """
window.timings = [];
let started = 0;
const search = kestrin.search;
kestrin.search = (d) => { window.parsed = performance.now(); search(d); window.prepared = performance.now(); };
document.addEventListener('keydown', () => { started = performance.now(); }, true);
new MutationObserver(() => {
  if (!started) return;
  const from = started;
  started = 0;
  requestAnimationFrame(() => setTimeout(() => timings.push(performance.now() - from), 0));
}).observe(document.getElementById('found'), {childList: true});
window.focused = performance.now();
document.getElementById('q').focus();
"""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--converter", required=True)
    parser.add_argument("--symbols", type=int, default=100000)
    parser.add_argument("--keep", type=pathlib.Path, help="keep the tree and site here")
    parser.add_argument("--rounds", type=int, default=5, help="times each query is typed")
    settings = parser.parse_args(argv)
    with tempfile.TemporaryDirectory() as temporary:
        work = settings.keep or pathlib.Path(temporary)
        tree, site = work / "tree", work / "site"
        write_tree(tree, settings.symbols)
        began = time.monotonic()
        subprocess.run([settings.converter, "--lexer", "semantic", "--cross-reference", "--compile-commands",
                        str(tree), "--out-dir", str(site)], check=True, stderr=subprocess.DEVNULL)
        print(f"site of {settings.symbols} symbols written in {time.monotonic() - began:.1f} s")
        index = site / "_kestrin" / "search.js"
        declarations = [p.stat().st_size for p in (site / "_kestrin" / "declarations").rglob("*.js")]
        print(f"search index: {index.stat().st_size / 1e6:.2f} MB; declarations: {len(declarations)} scripts, "
              f"{sum(declarations) / 1e6:.2f} MB, the largest {max(declarations) / 1e3:.0f} kB")
        with chromium.Chromium() as browser:
            print(browser.version)
            page = next(site.glob("*.c.html"))
            loads, preparations, keys = [], [], {}
            for round in range(settings.rounds):
                for query in QUERIES:
                    browser.load(page)
                    browser.evaluate(PROBE)
                    browser.wait_until("window.prepared", "the index", timeout=60)
                    loads.append(browser.evaluate("parsed - focused"))
                    preparations.append(browser.evaluate("prepared - parsed"))
                    # One key at a time, each once the one before shows its results, as a typist's would.
                    for typed, char in enumerate(query, 1):
                        browser.page("Input.dispatchKeyEvent", {"type": "keyDown", "key": char, "text": char})
                        browser.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": char})
                        browser.wait_until(f"timings.length === {typed}", f"results for {query[:typed]}", timeout=60)
                    for typed, took in enumerate(browser.evaluate("timings"), 1):
                        keys.setdefault(query[:typed], []).append(took)
                    if round == 0:
                        count = browser.evaluate("document.querySelector('#found .count').textContent")
                        print(f"  {query!r}: {count}")
            print(f"index load (focus to script run): median {statistics.median(loads):.0f} ms, "
                  f"min {min(loads):.0f} ms; its preparation: median {statistics.median(preparations):.0f} ms, "
                  f"min {min(preparations):.0f} ms ({len(loads)} loads)")
            hovers = first_hovers(browser, page, settings.rounds)
            print(f"first hover on a fresh page (loads what it needs): median {statistics.median(hovers):.0f} ms, "
                  f"min {min(hovers):.0f} ms")
            medians = [statistics.median(t) for t in keys.values()]
            least = [min(t) for t in keys.values()]
            worst = max(keys, key=lambda k: statistics.median(keys[k]))
            print(f"keydown to results shown, over {len(keys)} typed prefixes x {settings.rounds} rounds: "
                  f"median of medians {statistics.median(medians):.1f} ms, of minimums {statistics.median(least):.1f} ms; "
                  f"slowest prefix {worst!r}: median {statistics.median(keys[worst]):.1f} ms, "
                  f"min {min(keys[worst]):.1f} ms")


def first_hovers(browser, page, rounds):
    """Times from the pointer's arrival on a name to its declaration shown, on fresh pages."""
    timings = []
    for _ in range(rounds):
        browser.load(page)
        x, y = browser.evaluate(
            "(() => { const a = document.querySelector('#L20 ~ a:not([id])');"
            " const tip = document.getElementById('tip');"
            " new MutationObserver(() => { if (!tip.hidden && !window.shown) window.shown = performance.now(); })"
            ".observe(tip, {attributes: true, childList: true});"
            " const r = a.getBoundingClientRect(); return [r.left + 2, r.top + r.height / 2]; })()")
        browser.evaluate("window.pointed = performance.now()")
        browser.mouse("mouseMoved", x, y)
        browser.wait_until("window.shown", "the declaration", timeout=120)
        timings.append(browser.evaluate("shown - pointed"))
    return timings


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
