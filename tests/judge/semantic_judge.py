#!/usr/bin/env python3
"""Judges the semantic lexer's colours by clang's own reading of each name.

For each source file, clang 16 (through libclang's Python bindings) parses it
with the flags its build uses, and a walk over the translation unit's cursors
notes, at each name written in the file, the kind of the declaration the
cursor there refers to (type, function, macro, namespace, field, enum
constant, parameter, variable). Every identifier token must then be shown in
its kind, or in no kind when no cursor names it; every token on a line that
an #if leaves out must be shown inactive, and no other token in a kind.

What the converter showed is read from its page: kestrin-convert --lexer
semantic --format classes (--converter), each byte in the kind its class
names, the page's text mapped back to the file's bytes (carriage returns
dropped, tabs widened, as the converter reads). Or, to judge the clang side
alone, from what the semantic_names program printed (--names-tool): the byte
range and kind of each name, the inactive byte ranges.

Usage: semantic_judge.py [options] PATH...
A PATH that is a folder stands for every C or C++ file under it.

Exit status: 0 when every judged token agrees (or, with --min-agreement, when
the share that agrees reaches it), 1 otherwise or when a file could not be
judged, 2 when the judging could not start.
"""

import argparse
import bisect
import collections
import ctypes
import multiprocessing
import os
import re
import signal
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import clang_judge as base  # noqa: E402  (the bindings' loading, lines, preprocessor lines)

KINDS = ("type", "function", "macro", "namespace", "field", "enum-constant", "parameter", "variable")
INACTIVE, NONE = "inactive", "none"
SOURCE_SUFFIXES = {".c", ".h", ".cc", ".cpp", ".cxx", ".hh", ".hpp", ".hxx", ".inl"}
TOOL_TIMEOUT = 300  # seconds for one file; clang on a large unit takes a few

# clang's cursor kinds, by number (the bindings lack some, concepts among
# them), and the kind of name the declaration of each kind has.
DECLARED = {
    2: "type", 3: "type", 4: "type", 5: "type", 20: "type", 36: "type",  # struct, union, class, enum, typedef, alias
    27: "type", 29: "type", 31: "type", 32: "type", 601: "type", 604: "type",  # template parameters, templates, concept
    8: "function", 21: "function", 24: "function", 25: "function", 26: "function", 30: "function",
    22: "namespace", 33: "namespace",
    6: "field",
    7: "enum-constant",
    10: "parameter", 28: "parameter",
    9: "variable",  # a field when declared in a class (a static data member)
}
RECORDS = {2, 3, 4, 31, 32}
VAR_DECL, OVERLOADED_DECL_REF, CXX_BASE_SPECIFIER = 9, 49, 44
DECL_REF_EXPR, MEMBER_REF_EXPR = 101, 102
LABEL_STMT, LABEL_REF = 201, 48
FIRST_ATTR, LAST_ATTR = 400, 441
MACRO_DEFINITION, MACRO_EXPANSION = 501, 502
UNEXPOSED_DECL = 1
UNEXPOSED = "unexposed"
TRANSLATION_UNIT = 350
CONTINUE, RECURSE = 1, 2
# Parse options: macro cursors, and go on past errors as far as clang can.
DETAILED_PREPROCESSING_RECORD, KEEP_GOING = 0x01, 0x200


class JudgeError(Exception):
    """The judging cannot start at all."""


# ---- clang's side -------------------------------------------------------

def declare_functions(cindex):
    """The few libclang functions the bindings do not declare, or declare otherwise."""
    lib = cindex.conf.lib

    class RangeList(ctypes.Structure):
        _fields_ = [("count", ctypes.c_uint), ("ranges", ctypes.POINTER(cindex.SourceRange))]

    lib.clang_getFileLocation.argtypes = [cindex.SourceLocation, ctypes.POINTER(ctypes.c_void_p),
                                          ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint)]
    lib.clang_getFileLocation.restype = None
    lib.clang_getSkippedRanges.argtypes = [cindex.TranslationUnit, ctypes.c_void_p]
    lib.clang_getSkippedRanges.restype = ctypes.POINTER(RangeList)
    lib.clang_disposeSourceRangeList.argtypes = [ctypes.POINTER(RangeList)]
    lib.clang_File_isEqual.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    lib.clang_File_isEqual.restype = ctypes.c_int
    lib.clang_getCursorKind.restype = ctypes.c_int  # the number, not the bindings' enumeration
    lib.clang_isDeclaration.argtypes = [ctypes.c_int]
    lib.clang_isReference.argtypes = [ctypes.c_int]
    return lib


def file_offset(lib, location):
    """(file, offset) where a location is written: a macro argument where it
    is spelled, what a macro body brings at the macro's name."""
    file, offset = ctypes.c_void_p(), ctypes.c_uint()
    lib.clang_getFileLocation(location, ctypes.byref(file), None, None, ctypes.byref(offset))
    return file.value, offset.value


def kind_of_declaration(lib, cursor):
    kind = lib.clang_getCursorKind(cursor)
    name_kind = DECLARED.get(kind)
    if kind == VAR_DECL and lib.clang_getCursorKind(lib.clang_getCursorSemanticParent(cursor)) in RECORDS:
        return "field"
    return name_kind


def sighting(lib, cursor, kind):
    """What the cursor says of the name at its location: (is a macro, kind),
    where kind None means an identifier naming nothing coloured and UNEXPOSED
    one whose declaration the C API does not expose; or None when the cursor
    is not about a name there."""
    if kind in (MACRO_DEFINITION, MACRO_EXPANSION):
        return True, "macro"
    if kind in (LABEL_STMT, LABEL_REF) or FIRST_ATTR <= kind <= LAST_ATTR:
        return False, None
    if kind == UNEXPOSED_DECL:
        return False, UNEXPOSED
    if lib.clang_isDeclaration(kind):
        name_kind = kind_of_declaration(lib, cursor)
        return (False, name_kind) if name_kind else None
    # A base specifier stands where the base's name starts, on its qualifier
    # if it has one: the references within it name the words.
    if (lib.clang_isReference(kind) and kind != CXX_BASE_SPECIFIER) or kind in (DECL_REF_EXPR, MEMBER_REF_EXPR):
        if kind == OVERLOADED_DECL_REF:
            if lib.clang_getNumOverloadedDecls(cursor) == 0:
                return None
            referenced = lib.clang_getOverloadedDecl(cursor, 0)
        else:
            referenced = lib.clang_getCursorReferenced(cursor)
        if referenced is None:  # the bindings' null cursor
            return None
        if lib.clang_getCursorKind(referenced) == UNEXPOSED_DECL:
            return False, UNEXPOSED
        name_kind = kind_of_declaration(lib, referenced)
        return (False, name_kind) if name_kind else None
    return None


def names_seen(lib, unit, main_file):
    """offset -> kind (or None) of each name the cursors of the main file name.

    At one offset, a macro's name decides; else the cursor visited first,
    the outermost: a member rather than the implicit object it is taken from."""
    seen = {}

    def visit(cursor, parent, _):
        cursor._tu = unit  # what the bindings need to hand out the cursors it refers to
        file, offset = file_offset(lib, lib.clang_getCursorLocation(cursor))
        if not file or not lib.clang_File_isEqual(file, main_file):
            return CONTINUE if lib.clang_getCursorKind(parent) == TRANSLATION_UNIT else RECURSE
        kind = lib.clang_getCursorKind(cursor)
        said = sighting(lib, cursor, kind)
        if said and (offset not in seen or said[0] and not seen[offset][0]):
            seen[offset] = said
        return RECURSE

    callback = CINDEX_CALLBACKS()["cursor_visit"](visit)
    lib.clang_visitChildren(unit.cursor, callback, None)
    return {offset: kind for offset, (_, kind) in seen.items()}


def CINDEX_CALLBACKS():
    return WORKER["cindex"].callbacks


def skipped_ranges(lib, unit, main_file):
    found = lib.clang_getSkippedRanges(unit, main_file)
    ranges = []
    for i in range(found.contents.count):
        extent = found.contents.ranges[i]
        ranges.append((file_offset(lib, extent.start)[1], file_offset(lib, extent.end)[1]))
    lib.clang_disposeSourceRangeList(found)
    return ranges


def inactive_lines(ranges, lines):
    """The lines clang skipped, but the directives opening and closing them."""
    inactive = set()
    for start, end in ranges:
        first = lines.logical_end(lines.line(start)) + 1
        closing = lines.line(min(end, len(lines.data)))
        closed = lines.data[lines.starts[closing]:].lstrip(b" \t\f\v").startswith(b"#")
        last = closing - 1 if closed else len(lines.starts) - 1  # a branch left open runs to the end
        inactive.update(range(first, last + 1))
    return inactive


def tokens_of(cindex, lib, unit, path, size):
    source = unit.get_file(str(path))
    extent = cindex.SourceRange.from_locations(
        cindex.SourceLocation.from_offset(unit, source, 0), cindex.SourceLocation.from_offset(unit, source, size))
    kind_names = {kind.value: kind.name for kind in cindex.TokenKind._value_map.values()}
    tokens = []
    for token in unit.get_tokens(extent=extent):
        span = lib.clang_getTokenExtent(unit, token)
        tokens.append((file_offset(lib, lib.clang_getRangeStart(span))[1],
                       file_offset(lib, lib.clang_getRangeEnd(span))[1], kind_names[lib.clang_getTokenKind(token)]))
    return tokens


# ---- the flags ----------------------------------------------------------

# The options of a build's command that decide how a source reads; the judge
# keeps these and nothing else (never what writes files or loads code). Paths
# are made absolute from the command's folder: clang's -working-directory
# would change this whole process's current folder.
PATH_OPTIONS = ("-I", "-isystem", "-iquote", "-idirafter", "-include", "-imacros")
KEPT_SEPARATE = {*PATH_OPTIONS, "-D", "-U", "-x"}
KEPT_JOINED = PATH_OPTIONS + ("-D", "-U", "-std=", "--driver-mode=", "--target=", "-O", "-m", "-f")
KEPT_FLAGS = {"-pthread", "-ansi", "-nostdinc", "-nostdinc++", "-undef"}
# Of the -m and -f options (instruction sets and language features, whose
# macros headers test), those that take a value, write files or load code.
DROPPED_PREFIXES = ("-mllvm", "-fplugin", "-fpass-plugin", "-fprofile", "-fcoverage", "-fsave", "-ftime-trace",
                    "-fdump", "-fcrash", "-fmodule", "-fdebug", "-fdiagnostics", "-fcolor", "-flto")


def absolute(option, value, directory):
    return value if option not in PATH_OPTIONS or os.path.isabs(value) else os.path.join(directory, value)


def build_flags(command):
    arguments, kept, at = list(command.arguments)[1:], [], 0
    while at < len(arguments):
        argument = arguments[at]
        if argument in KEPT_SEPARATE and at + 1 < len(arguments):
            kept += [argument, absolute(argument, arguments[at + 1], command.directory)]
            at += 2
            continue
        if argument in KEPT_FLAGS:
            kept.append(argument)
        elif argument.startswith(KEPT_JOINED) and not argument.startswith(DROPPED_PREFIXES):
            option = max((prefix for prefix in KEPT_JOINED if argument.startswith(prefix)), key=len)
            kept.append(option + absolute(option, argument[len(option):], command.directory))
        at += 1
    return kept


def flags_for(cindex, path, commands_folder):
    if commands_folder:
        database = cindex.CompilationDatabase.fromDirectory(str(commands_folder))
        commands = database.getCompileCommands(str(path.resolve()))
        if commands:
            return build_flags(next(iter(commands)))
    return ["-x", "c", "-std=c2x"] if path.suffix == ".c" else ["-x", "c++", "-std=c++2b"]


# ---- the converter's side -----------------------------------------------

def shown_by_names_tool(tool, path, commands_folder):
    """(offset -> (length, kind) of each name, [(begin, end)] inactive) as the
    semantic side printed them."""
    command = [tool] + (["--compile-commands", str(commands_folder)] if commands_folder else []) + [str(path)]
    try:
        done = subprocess.run(command, capture_output=True, timeout=TOOL_TIMEOUT, text=True)
    except subprocess.TimeoutExpired as error:
        raise OSError(f"{tool} took more than {TOOL_TIMEOUT} s") from error
    if done.returncode != 0:
        raise OSError(f"{Path(tool).name} failed: {done.stderr.strip() or done.returncode}")
    names, inactive = {}, []
    for line in done.stdout.splitlines():
        fields = line.split()
        if fields[0] == "name":
            names[int(fields[1])] = (int(fields[2]), fields[3])
        elif fields[0] == "inactive":
            inactive.append((int(fields[1]), int(fields[2])))
    return names, inactive


def shown_by_names_tool_reader(tool, path, commands_folder, source):
    """A reader of the kind shown for the bytes start..end of the file."""
    del source
    names, inactive = shown_by_names_tool(tool, path, commands_folder)
    starts = [begin for begin, _ in inactive]

    def shown(start, end):
        at = bisect.bisect_right(starts, start) - 1
        if at >= 0 and start < inactive[at][1]:
            return INACTIVE
        length, kind = names.get(start, (None, NONE))
        return kind if length == end - start else NONE
    return shown


# The classes the converter gives each kind; any other class, or none, shows
# no kind of name.
CLASS_KINDS = {b"kn-ty": "type", b"kn-fn": "function", b"kn-ma": "macro", b"kn-ns": "namespace",
               b"kn-fi": "field", b"kn-ec": "enum-constant", b"kn-pa": "parameter", b"kn-va": "variable",
               b"kn-in": INACTIVE}
MARKUP = re.compile(rb'<span class="([^"]*)">|(</span>)|&(lt|gt|amp|quot|#39);|([^<&]+)')
ENTITIES = {b"lt": b"<", b"gt": b">", b"amp": b"&", b"quot": b'"', b"#39": b"'"}
PAGE_START, PAGE_END = b'<pre class="kn">\n', b"</pre>"
TAB_WIDTH = 4  # the converter's default


def normalized(source):
    """The text as the converter reads it (carriage returns dropped, tabs
    widened to stops counted in UTF-8 characters), and where each byte of
    source (and its end) lands in it."""
    text, offsets, column = bytearray(), [], 0
    for byte in source:
        offsets.append(len(text))
        if byte == 13:
            continue
        if byte == 10:
            column = 0
            text.append(byte)
        elif byte == 9:
            blanks = TAB_WIDTH - column % TAB_WIDTH
            column += blanks
            text += b" " * blanks
        else:
            column += (byte & 0xC0) != 0x80
            text.append(byte)
    offsets.append(len(text))
    return bytes(text), offsets


def page_kinds(page):
    """The page's text and the kind each of its bytes is shown in."""
    if not page.startswith(PAGE_START) or not page.endswith(PAGE_END):
        raise OSError("the converter's page is not one <pre class=\"kn\"> block")
    body = page[len(PAGE_START):-len(PAGE_END)]
    text, kinds, current, at = bytearray(), [], NONE, 0
    for match in MARKUP.finditer(body):
        if match.start() != at:
            raise OSError(f"unexpected markup at byte {at} of the converter's page")
        at = match.end()
        cls, closing, entity, plain = match.groups()
        if cls is not None:
            current = CLASS_KINDS.get(cls, NONE)
            continue
        if closing is not None:
            current = NONE
            continue
        piece = ENTITIES[entity] if entity is not None else plain
        text += piece
        kinds += [current] * len(piece)
    if at != len(body):
        raise OSError(f"unexpected markup at byte {at} of the converter's page")
    return bytes(text), kinds


def shown_by_converter(converter, path, commands_folder, source):
    """A reader of the kind the converter's page shows the bytes start..end of
    the file in ("split" when they are not all in one)."""
    command = [converter, "--lexer", "semantic", "--format", "classes", "--fragment", "--tab-width", str(TAB_WIDTH)]
    command += (["--compile-commands", str(commands_folder)] if commands_folder else []) + [str(path)]
    try:
        done = subprocess.run(command, capture_output=True, timeout=TOOL_TIMEOUT)
    except subprocess.TimeoutExpired as error:
        raise OSError(f"{converter} took more than {TOOL_TIMEOUT} s") from error
    if done.returncode != 0:
        raise OSError(f"{Path(converter).name} failed: {done.stderr.decode(errors='replace').strip()}")
    text, kinds = page_kinds(done.stdout)
    expected, offsets = normalized(source)
    if text != expected:
        differs = next((i for i, (a, b) in enumerate(zip(text, expected)) if a != b), min(len(text), len(expected)))
        raise OSError(f"the converter's text differs from the source's at byte {differs} of what it read")

    def shown(start, end):
        seen = set(kinds[offsets[start]:offsets[end]])
        return seen.pop() if len(seen) == 1 else "split"
    return shown


# ---- judging one file ---------------------------------------------------

def judge_file(task):
    path, settings = task
    result = empty_counts()
    result["files"] = 1
    cindex, lib, index = WORKER["cindex"], WORKER["lib"], WORKER["index"]
    try:
        source = path.read_bytes()
        if settings.converter:
            shown_kind = shown_by_converter(settings.converter, path, settings.compile_commands, source)
        else:
            shown_kind = shown_by_names_tool_reader(settings.names_tool, path, settings.compile_commands, source)
        unit = index.parse(str(path), args=flags_for(cindex, path, settings.compile_commands),
                           options=DETAILED_PREPROCESSING_RECORD | KEEP_GOING)
    except (OSError, cindex.TranslationUnitLoadError) as error:
        result["failures"].append(f"{path}: {getattr(error, 'strerror', None) or error}")
        return result
    main_file = ctypes.cast(unit.get_file(str(path)).obj, ctypes.c_void_p).value
    lines = base.Lines(source)
    tokens = tokens_of(cindex, lib, unit, path, len(source))
    expected = names_seen(lib, unit, main_file)
    off = inactive_lines(skipped_ranges(lib, unit, main_file), lines)
    destructor_names = {tokens[i + 1][0] for i, (start, end, kind) in enumerate(tokens[:-1])
                        if source[start:end] == b"~" and start in expected and tokens[i + 1][2] == "IDENTIFIER"}
    for start, end, kind in tokens:
        if lines.line(start) in off:
            want = INACTIVE
        elif kind == "IDENTIFIER":
            want = expected.get(start) or NONE
            if start in destructor_names and start not in expected:
                want = "function"
        else:
            want = NONE
        got = shown_kind(start, end)
        if want == UNEXPOSED:
            result["excepted"][source[start:end]] += 1
            continue
        group = want if kind == "IDENTIFIER" or want == INACTIVE else "other token"
        result["judged"][group] += 1
        if got == want:
            result["agreed"][group] += 1
        else:
            where = f"{path}:{lines.line(start) + 1}:{lines.column(start) + 1}"
            result["disagreements"].append((where, source[start:end], want, got))
    result["unresolved"] = sum(1 for start, _, kind in tokens
                               if kind == "IDENTIFIER" and lines.line(start) not in off and start not in expected)
    return result


def empty_counts():
    return {"files": 0, "judged": collections.Counter(), "agreed": collections.Counter(), "unresolved": 0,
            "excepted": collections.Counter(), "disagreements": [], "failures": []}


WORKER = {}


def start_worker():
    cindex = base.load_cindex()
    WORKER["cindex"] = cindex
    WORKER["lib"] = declare_functions(cindex)
    WORKER["index"] = cindex.Index.create()


# ---- the report ---------------------------------------------------------

def print_report(name, counts, top):
    judged, agreed = sum(counts["judged"].values()), sum(counts["agreed"].values())
    names = sum(counts["judged"][kind] for kind in (*KINDS, NONE))
    names_agreed = sum(counts["agreed"][kind] for kind in (*KINDS, NONE))
    print(f"{name}: {counts['files']} files, {judged} tokens judged, {agreed} agree: {base.percent(agreed, judged)}")
    print(f"  identifiers: {names_agreed} of {names}, {base.percent(names_agreed, names)}")
    for group in (*KINDS, NONE, INACTIVE, "other token"):
        n = counts["judged"][group]
        if n:
            print(f"  {group:14} {counts['agreed'][group]:>8} of {n:<8} {base.percent(counts['agreed'][group], n)}")
    print(f"  identifiers no cursor names (shown in no kind): {counts['unresolved']}")
    excepted = counts["excepted"]
    if excepted:
        listed = ", ".join(f"{base.shown_text(word)} {n}" for word, n in excepted.most_common(8))
        print(f"  counted apart: {sum(excepted.values())} ({listed}{', ...' if len(excepted) > 8 else ''})\n"
              f"    why: clang's C API gives their declarations no kind (structured bindings, variable templates: "
              f"unexposed declarations); the converter shows them as variables")
    disagreements = counts["disagreements"]
    if disagreements:
        print(f"\nDisagreements: {len(disagreements)}")
        groups = collections.defaultdict(list)
        for where, token, want, got in disagreements:
            groups[(base.shown_text(token), want, got)].append(where)
        ranked = sorted(groups.items(), key=lambda item: -len(item[1]))
        for (text, want, got), places in ranked[:top]:
            more = f" and {len(places) - 3} more" if len(places) > 3 else ""
            print(f"  {len(places):>6}  {text}  (clang: {want}, shown: {got})  at {', '.join(places[:3])}{more}")
    if counts["failures"]:
        print(f"\nFiles that could not be judged: {len(counts['failures'])}")
        for failure in counts["failures"][:top]:
            print(f"  {failure}")
    return names_agreed, names


# ---- the command line ---------------------------------------------------

def sources_under(path):
    if not path.is_dir():
        return [path]
    return [file for file in base.files_under(path) if file.suffix.lower() in SOURCE_SUFFIXES]


def parse_command_line(argv):
    parser = argparse.ArgumentParser(description="Judge the semantic lexer's colours by clang's cursors.")
    parser.add_argument("paths", nargs="+", type=Path, metavar="PATH", help="a source file or a folder of them")
    shown = parser.add_mutually_exclusive_group(required=True)
    shown.add_argument("--converter", help="the kestrin-convert whose pages are judged")
    shown.add_argument("--names-tool", help="the semantic_names program whose output is judged (the clang side "
                                            "alone)")
    parser.add_argument("--compile-commands", type=Path, metavar="DIR",
                        help="the folder of the compile_commands.json to parse the files with (default: none, "
                             "the language's default flags)")
    parser.add_argument("--min-agreement", type=float, metavar="PERCENT",
                        help="succeed when at least this share of the identifiers agrees")
    parser.add_argument("--jobs", type=int, default=1, help="files judged at once")
    parser.add_argument("--top", type=int, default=40, help="how many disagreement groups to list")
    settings = parser.parse_args(argv)
    if settings.jobs < 1:
        parser.error("--jobs needs a number of at least 1")
    return settings


def main(argv):
    settings = parse_command_line(argv)
    try:
        declare_functions(base.load_cindex())
        program = settings.converter or settings.names_tool
        if not os.access(program, os.X_OK):
            raise JudgeError(f"{program}: not a program that can be run")
    except (base.JudgeError, JudgeError) as error:
        print(f"semantic_judge: {error}", file=sys.stderr)
        return 2
    tasks = [(file, settings) for path in settings.paths for file in sources_under(path)]
    if settings.jobs == 1:
        start_worker()
        results = [judge_file(task) for task in tasks]
    else:
        with multiprocessing.Pool(settings.jobs, initializer=start_worker) as pool:
            results = pool.map(judge_file, tasks, chunksize=1)
    total = empty_counts()
    for result in results:
        base.merge(total, result)
    title = " ".join(str(path) for path in settings.paths)
    agreed, judged = print_report(title, total, settings.top)
    if total["failures"] or not judged:
        return 1
    if settings.min_agreement is not None:
        return 0 if 100.0 * agreed / judged >= settings.min_agreement else 1
    return 1 if total["disagreements"] else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    sys.exit(main(sys.argv[1:]))
