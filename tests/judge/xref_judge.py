#!/usr/bin/env python3
"""Judges a cross-referenced site (kestrin-convert --cross-reference) by
clang's own reading of every source.

clang 16, through libclang's Python bindings, parses each source the
compile_commands.json lists with that build's flags, and a walk over every
cursor in the files under the tree's root notes each reference (a use of a
type, function, member, enumerator, variable, macro or namespace) whose
declaration is in the tree, and where the name it refers to is defined, in
any source of the tree (by clang's USR), or else declared. Each such
reference must be, on the page of its file, a link over exactly the bytes
of the name, to the page and line of a definition (a declaration, where the
tree has none).

Usage: xref_judge.py --converter PROGRAM --compile-commands DIR [--site DIR]
                     [--min-agreement PERCENT] [--jobs N] [SOURCE...]
Without --site the converter writes the site into a temporary folder first.
Exit status: 0 when every reference (or, with --min-agreement, that share of
them) has its link, 1 otherwise, 2 when the judging could not start.
"""

import argparse
import collections
import html
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import clang_judge as base  # noqa: E402
import semantic_judge as sj  # noqa: E402

REFERENCE_KINDS = {sj.DECL_REF_EXPR, sj.MEMBER_REF_EXPR, sj.MACRO_EXPANSION}
IDENTIFIER = re.compile(rb"[A-Za-z_$\x80-\xff][A-Za-z0-9_$\x80-\xff]*")
LINE_START = re.compile(rb'<a id=L(\d+) href=#L\1>\1</a>')
MARKUP = re.compile(rb'<a (?:class=[a-z]+ )?href=([^ >]*)>|(</a>)|<span class=[a-z]+>|</span>|&(lt|gt|amp|quot|#39);|([^<&]+)')
BUILTIN_USR = "c:@F@__builtin_"
WORKER = {}


def start_worker():
    sj.start_worker()
    WORKER.update(sj.WORKER)
    WORKER["lib"].clang_getFileName.argtypes = [sj.ctypes.c_void_p]  # the file as clang_getFileLocation gave it


def is_definition(lib, cursor):
    return bool(lib.clang_isCursorDefinition(cursor))


def walk_unit(task):
    """What one source's unit says: references by (file, offset) with the
    USR they lead to, and the definitions and declarations seen by USR."""
    path, root, commands = task
    cindex, lib, index = WORKER["cindex"], WORKER["lib"], WORKER["index"]
    try:
        unit = index.parse(str(path), args=sj.flags_for(cindex, Path(path), commands),
                           options=sj.DETAILED_PREPROCESSING_RECORD | sj.KEEP_GOING)
    except cindex.TranslationUnitLoadError as error:
        return {"failure": f"{path}: {error}"}
    names, places = {}, {}
    definitions, declarations = collections.defaultdict(set), collections.defaultdict(set)
    references = {}

    def name_of(file):
        if file not in names:
            name = os.path.normpath(str(lib.clang_getFileName(file)))
            names[file] = name if name.startswith(root + "/") else None
        return names[file]

    def place(cursor):
        """(path, line) of a declaration's name, when in the tree."""
        file, offset = sj.file_offset(lib, lib.clang_getCursorLocation(cursor))
        path_name = name_of(file) if file else None
        if not path_name:
            return None
        if path_name not in places:
            places[path_name] = base.Lines(Path(path_name).read_bytes())
        return path_name, places[path_name].line(offset) + 1

    def note_declaration(cursor):
        usr = lib.clang_getCursorUSR(cursor)
        usr = usr if isinstance(usr, str) else str(usr)
        if not usr:
            return None
        where = place(cursor)
        if where:
            (definitions if is_definition(lib, cursor) else declarations)[usr].add(where)
        definition = lib.clang_getCursorDefinition(cursor)
        if definition is not None:
            where = place(definition)
            if where:
                definitions[usr].add(where)
        return usr

    def visit(cursor, parent, _):
        cursor._tu = unit
        file, offset = sj.file_offset(lib, lib.clang_getCursorLocation(cursor))
        path_name = name_of(file) if file else None
        if not path_name:
            return sj.CONTINUE if lib.clang_getCursorKind(parent) == sj.TRANSLATION_UNIT else sj.RECURSE
        kind = lib.clang_getCursorKind(cursor)
        if lib.clang_isDeclaration(kind) or kind == sj.MACRO_DEFINITION:
            note_declaration(cursor)
            return sj.RECURSE
        if not ((lib.clang_isReference(kind) and kind != sj.CXX_BASE_SPECIFIER) or kind in REFERENCE_KINDS):
            return sj.RECURSE
        if kind == sj.OVERLOADED_DECL_REF:
            if lib.clang_getNumOverloadedDecls(cursor) == 0:
                return sj.RECURSE
            referenced = lib.clang_getOverloadedDecl(cursor, 0)
        else:
            referenced = lib.clang_getCursorReferenced(cursor)
        if referenced is None:
            return sj.RECURSE
        usr = note_declaration(referenced)
        if not usr:
            return sj.RECURSE
        key = (path_name, offset)
        macro = kind == sj.MACRO_EXPANSION
        if key not in references or macro and not references[key][1]:
            references[key] = (usr, macro)
        return sj.RECURSE

    callback = sj.CINDEX_CALLBACKS()["cursor_visit"](visit)
    lib.clang_visitChildren(unit.cursor, callback, None)
    return {"references": {key: usr for key, (usr, _) in references.items()},
            "definitions": dict(definitions), "declarations": dict(declarations)}


def page_links(page_path):
    """(text as the page shows it, {(begin, end): href}) of a page's code."""
    data = page_path.read_bytes()
    start = data.index(b'<pre class="kn xr">') + len(b'<pre class="kn xr">')
    body = LINE_START.sub(b"", data[start:data.index(b"</pre>", start)])
    text, links, open_href, open_at = bytearray(), {}, None, 0
    for match in MARKUP.finditer(body):
        href, closing, entity, plain = match.groups()
        if href is not None:
            if open_href is None or open_href != href.decode() or len(text) != open_end:
                open_at = len(text)
            open_href = href.decode()
            continue
        if closing is not None:
            open_end = len(text)
            if open_href is not None:
                links[(open_at, open_end)] = open_href
            continue
        if entity is not None:
            text += sj.ENTITIES[entity]
        elif plain is not None:
            text += plain
    # A link broken by a colour change is one link: keep only the widest at each start.
    merged = {}
    for (begin, end), href in sorted(links.items()):
        if begin in merged and merged[begin][0] >= end:
            continue
        merged[begin] = (end, href)
    return bytes(text), {(begin, end): href for begin, (end, href) in merged.items()}


def page_offsets(source):
    """Where each byte of source (and its end) lands in the page's text: as
    the converter reads it (semantic_judge.normalized), less the blanks
    before each line feed, which the pages leave out."""
    text, offsets = sj.normalized(source)
    dropped, shift = [0] * (len(text) + 1), 0
    at = 0
    while at < len(text):
        end = at
        while end < len(text) and text[end] == 0x20:
            end += 1
        blanks_before_feed = end > at and end < len(text) and text[end] == 0x0A
        for k in range(at, max(end, at + 1)):
            dropped[k] = shift
            if blanks_before_feed:
                shift += 1
        at = max(end, at + 1)
    dropped[len(text)] = shift
    return [offset - dropped[offset] for offset in offsets]


def resolve(page_rel, href):
    """(page relative to the site, line) a link leads to."""
    target, _, anchor = href.partition("#")
    from urllib.parse import unquote
    page = os.path.normpath(os.path.join(os.path.dirname(page_rel), unquote(target))) if target else page_rel
    line = int(anchor[1:]) if anchor.startswith("L") and anchor[1:].isdigit() else 0
    return page, line


def resolved_references(root, units):
    """Each reference clang resolves into the tree that has a name at its
    bytes, in order: (path, offset, the name's match in source, source,
    targets, usrs), targets the (path, line) places it may lead to (its
    definitions, or its declarations where the tree has none), usrs clang's
    names for what it refers to."""
    definitions, declarations = collections.defaultdict(set), collections.defaultdict(set)
    wanted = collections.defaultdict(set)  # (file, offset) -> the USRs clang says it leads to
    for unit in units:
        for usr, places in unit["definitions"].items():
            definitions[usr] |= places
        for usr, places in unit["declarations"].items():
            declarations[usr] |= places
        for key, usr in unit["references"].items():
            wanted[key].add(usr)
    sources = {}
    for (path_name, offset), usrs in sorted(wanted.items()):
        # clang declares a builtin where it is first used: no declaration to lead to.
        if any(usr.startswith(BUILTIN_USR) for usr in usrs):
            continue
        targets = set()
        for usr in usrs:
            targets |= definitions.get(usr) or declarations.get(usr) or set()
        if not targets:
            continue  # declared outside the tree: no link expected
        if path_name not in sources:
            sources[path_name] = Path(path_name).read_bytes()
        found = IDENTIFIER.match(sources[path_name], offset)
        if not found:
            continue  # an operator or a destructor's '~': no name to link
        yield path_name, offset, found, sources[path_name], targets, usrs


def judge(site, root, units):
    counts, misses = collections.Counter(), collections.defaultdict(list)
    pages = {}
    for path_name, offset, found, source, targets, _ in resolved_references(root, units):
        counts["references"] += 1
        relative = os.path.relpath(path_name, root)
        if relative not in pages:
            page_path = Path(site) / (relative + ".html")
            if not page_path.exists():
                pages[relative] = None
            else:
                pages[relative] = (page_links(page_path), page_offsets(source))
        if pages[relative] is None:
            misses["no page for the file"].append(f"{relative}")
            continue
        (text, links), offsets = pages[relative]
        begin, end = offsets[found.start()], offsets[found.end()]
        href = links.get((begin, end))
        line_number = source.count(b"\n", 0, offset) + 1
        shown = f"{relative}:{line_number}: {found.group().decode(errors='replace')}"
        if href is None:
            near = [span for span in links if span[0] <= begin < span[1] or begin <= span[0] < end]
            misses["a link at other bytes" if near else "no link"].append(shown)
            continue
        page, line = resolve(relative + ".html", href)
        accepted = {(os.path.relpath(file, root) + ".html", at) for file, at in targets}
        if (page, line) in accepted:
            counts["linked"] += 1
        elif page in {p for p, _ in accepted}:
            misses["the right page, another line"].append(f"{shown} -> {href}")
        else:
            misses["another page"].append(f"{shown} -> {href}")
    return counts, misses


def tree_sources(cindex, compile_commands, given=()):
    """The sources to judge (those given, else every one the database lists)
    and the tree's root, their common folder."""
    database = cindex.CompilationDatabase.fromDirectory(str(compile_commands))
    sources = [Path(s).resolve() for s in given] or sorted(
        {Path(os.path.normpath(os.path.join(c.directory, c.filename))) for c in database.getAllCompileCommands()})
    return sources, os.path.commonpath([str(s.parent) for s in sources])


def walk_units(sources, root, compile_commands, jobs):
    """walk_unit's answer for each source, on jobs processes."""
    tasks = [(str(s), root, str(compile_commands)) for s in sources]
    with multiprocessing.Pool(jobs, initializer=start_worker) as pool:
        return pool.map(walk_unit, tasks, chunksize=1)


def html_failures(site):
    """Each page html5lib does not take without an error, with why."""
    import html5lib
    failures = []
    for page in sorted(Path(site).rglob("*.html")):
        parser = html5lib.HTMLParser(strict=True)
        try:
            parser.parse(page.read_bytes())
        except html5lib.html5parser.ParseError as error:
            failures.append(f"{page}: not valid HTML: {error}")
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--converter")
    parser.add_argument("--compile-commands", required=True, type=Path)
    parser.add_argument("--site", type=Path)
    parser.add_argument("--min-agreement", type=float)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--show", type=int, default=10, help="misses shown per cause")
    parser.add_argument("--check-html", action="store_true", help="also check every page with html5lib, strictly")
    parser.add_argument("sources", nargs="*", type=Path)
    settings = parser.parse_args(argv)
    try:
        cindex = base.load_cindex()
    except base.JudgeError as error:
        print(f"xref_judge.py: {error}", file=sys.stderr)
        return 2
    sources, root = tree_sources(cindex, settings.compile_commands, settings.sources)
    with tempfile.TemporaryDirectory() as temporary:
        site = settings.site
        if site is None:
            if not settings.converter:
                print("xref_judge.py: give --site or --converter", file=sys.stderr)
                return 2
            site = Path(temporary) / "site"
            done = subprocess.run([settings.converter, "--lexer", "semantic", "--cross-reference", "--compile-commands",
                                   str(settings.compile_commands), "--out-dir", str(site)] + [str(s) for s in sources],
                                  capture_output=True, text=True)
            if done.returncode != 0 and not site.exists():
                print(f"xref_judge.py: the converter failed: {done.stderr.strip()}", file=sys.stderr)
                return 2
        units = walk_units(sources, root, settings.compile_commands, settings.jobs)
        failures = [u["failure"] for u in units if "failure" in u]
        if settings.check_html:
            failures += html_failures(site)
        counts, misses = judge(site, root, [u for u in units if "failure" not in u])
    total, linked = counts["references"], counts["linked"]
    share = 100.0 * linked / total if total else 100.0
    print(f"{len(sources)} sources under {root}: {linked} of {total} references clang resolves into the tree "
          f"are links to their definition's page and line ({share:.2f}%)")
    for cause, listed in sorted(misses.items(), key=lambda item: -len(item[1])):
        print(f"  {len(listed)} {cause}")
        for miss in listed[:settings.show]:
            print(f"      {miss}")
    for failure in failures:
        print(f"  not parsed: {failure}")
    wanted = settings.min_agreement if settings.min_agreement is not None else 100.0
    return 0 if share >= wanted and not failures else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
