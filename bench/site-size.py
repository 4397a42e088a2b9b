#!/usr/bin/env python3
"""Where the bytes of a cross-referenced site go, against the sources it
shows.

Usage: site-size.py SITE ROOT
SITE: what kestrin-convert --cross-reference wrote; ROOT: the tree's root,
the folder the pages' paths are under. Prints the site's bytes by kind (the
code's text, the line anchors, the colours, the links, each page's frame,
and the data the script loads), and the site's size over the sources'.
"""

import collections
import os
import re
import sys
from pathlib import Path

TAG = re.compile(rb"<(/?)([a-z]+)([^>]*)>")
LINE_ID = re.compile(rb"""\bid=["']?L\d""")
HREF = re.compile(rb"""\bhref=["']?([^"' >]*)""")


def code_bytes(code, counts):
    """Adds the bytes of a page's code (inside its <pre>) to counts, by kind."""
    stack = []  # (kind, whether it is a line's number) of each open element
    at = 0
    for tag in TAG.finditer(code):
        text = code[at:tag.start()]
        at = tag.end()
        in_number = bool(stack) and stack[-1][1]
        counts["line anchors" if in_number else "code text"] += len(text)
        closing, name, attributes = tag.groups()
        if closing:
            counts[stack.pop()[0] if stack else "code text"] += len(tag.group())
            continue
        if LINE_ID.search(attributes) or b'class="l"' in attributes or b'class="n"' in attributes:
            kind = "line anchors"
        elif name == b"a":
            kind = "links"
            href = HREF.search(attributes)
            if href and not href.group(1).startswith(b"#"):
                counts["links: to other pages"] += 1
        else:
            kind = "colours"
        counts[kind] += len(tag.group())
        if name == b"a" and kind == "links":
            counts["links: count"] += 1
        stack.append((kind, kind == "line anchors" and name == b"a"))
    counts["code text"] += len(code) - at


def measure(site, root):
    counts = collections.Counter()
    sources = 0
    for path in sorted(site.rglob("*")):
        if not path.is_file():
            continue
        relative = path.relative_to(site)
        data = path.read_bytes()
        if relative.parts[0] == "_kestrin":
            kind = relative.parts[1] if len(relative.parts) > 2 else relative.name
            counts[f"data: {kind}"] += len(data)
            continue
        if relative.name == "index.html" and len(relative.parts) == 1:
            counts["index page"] += len(data)
            continue
        source = Path(root) / str(relative)[:-len(".html")]
        if source.is_file():
            sources += source.stat().st_size
        counts["lines"] += data.count(b"\n")
        start = data.find(b"<pre")
        end = data.rfind(b"</pre>")
        if start < 0 or end < 0:
            counts["page frames"] += len(data)
            continue
        start = data.index(b">", start) + 1
        counts["page frames"] += start + len(data) - end
        code_bytes(data[start:end], counts)
    return counts, sources


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    site, root = Path(argv[0]), Path(argv[1])
    counts, sources = measure(site, root)
    total = sum(v for k, v in counts.items() if k not in ("lines",) and not k.startswith("links: "))
    lines = counts["lines"] or 1
    print(f"sources shown: {sources} bytes; site: {total} bytes, {total / sources:.2f} times the sources")
    for kind, size in sorted(counts.items(), key=lambda item: -item[1]):
        if kind == "lines" or kind.startswith("links: "):
            continue
        print(f"  {kind:24} {size:>12}  {size / sources:5.2f}x  {size / lines:6.1f} per line")
    print(f"  {counts['lines']} lines; {counts['links: count']} links, "
          f"{counts['links: to other pages']} of them to other pages")


if __name__ == "__main__":
    main(sys.argv[1:])
