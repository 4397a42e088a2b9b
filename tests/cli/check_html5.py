#!/usr/bin/env python3
"""Checks that each file given is an HTML5 page an HTML5 parser takes without
a single parse error (html5lib in strict mode), declared and encoded as UTF-8.

Exit status: 0 when every file passes, 1 when one does not (the reason on
standard error), 77 when html5lib is not installed
(scripts/install-deps.sh test installs python3-html5lib).
"""
import sys

try:
    import html5lib
except ImportError:
    print("check_html5.py: python3-html5lib is not installed", file=sys.stderr)
    sys.exit(77)


def check(name):
    with open(name, "rb") as file:
        data = file.read()
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        return f"not UTF-8: {error}"
    parser = html5lib.HTMLParser(strict=True)
    try:
        parser.parse(data)
    except html5lib.html5parser.ParseError as error:
        return f"parse error: {error}"
    if parser.documentEncoding != "utf-8":
        return f"read as {parser.documentEncoding}, not as UTF-8"
    return None


failed = False
for name in sys.argv[1:]:
    problem = check(name)
    if problem:
        print(f"{name}: {problem}", file=sys.stderr)
        failed = True
sys.exit(1 if failed else 0)
