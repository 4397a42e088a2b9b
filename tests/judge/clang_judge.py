#!/usr/bin/env python3
"""Judges kestrin-convert's colours by clang's own tokens.

For each source file, clang 16 (through libclang) splits the text into tokens
and says what each one is; kestrin-convert colours the same file; a token
whose bytes are not all shown in the style of its kind is a disagreement.
Tokens on preprocessor lines are left out: the converter colours the whole
line as one, while clang lexes it as ordinary tokens.

Usage: clang_judge.py [options] PATH... [-- CONVERTER-OPTION...]
A PATH that is a folder stands for every file under it. With more than one
PATH, each is reported as a tree of its own, then all together. Whatever
follows "--" is handed to kestrin-convert, e.g. "-- --lexer modern". The
colours judged are those of the converter's default theme and FONT format.

Exit status: 0 when every judged token agrees, 1 when some do not or a file
could not be judged (its text came back changed, the converter failed), 2 when
the judging could not start, 77 with --skip-if-options-unknown when the
converter rejects the options it is to be given.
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

REPO = Path(__file__).resolve().parents[2]
LIBCLANG = "/usr/lib/llvm-16/lib/libclang.so.1"
DEBIAN_BINDINGS = "/usr/lib/python3/dist-packages"  # where python3-clang-16 puts clang.cindex
EXIT_SKIPPED = 77
CONVERTER_TIMEOUT = 120  # seconds; a converter that hangs on a file is a failure, not a wait

KEYWORD, NUMBER, CHAR, STRING, COMMENT, PLAIN = "keyword", "number", "char", "string", "comment", "plain"
CLASSES = (KEYWORD, NUMBER, CHAR, STRING, COMMENT, PLAIN)
# The colour and boldness the converter must show each class in.
STYLE_OF = {
    KEYWORD: ("0000FF", False),
    NUMBER: ("FF00FF", False),
    CHAR: ("FF0000", False),
    STRING: ("FF8040", True),
    COMMENT: ("008000", False),
    PLAIN: ("000000", False),
}

# The converter widens tabs, drops carriage returns and blanks at line ends,
# and changes nothing else: the texts agree byte for byte without these.
WHITESPACE = b" \t\r\n"


class JudgeError(Exception):
    """The judging cannot start at all (as opposed to one file failing)."""


def load_keywords(header):
    """The modern keyword table, read from the engine's header so the words live in one place."""
    try:
        text = header.read_text()
    except OSError as error:
        raise JudgeError(f"{header}: {error.strerror}") from error
    words = set()
    for size, name, body in re.findall(r"std::array<std::string_view,\s*(\d+)>\s*(\w+)\s*=\s*\{(.*?)\};", text, re.S):
        listed = re.findall(r'"([^"]*)"', body)
        if len(listed) != int(size):
            raise JudgeError(f"{header}: read {len(listed)} words of {name}, which holds {size}")
        words.update(word.encode() for word in listed)
    if not words:
        raise JudgeError(f"{header}: no keyword lists found")
    return frozenset(words)


# Tokens counted apart and not held against the converter: clang and the
# converter answer different questions there. Each rule gives its reason.
EXCEPTIONS = (
    ("extension keyword",
     lambda klass, text, keywords: klass == KEYWORD and text not in keywords and re.match(rb"__|_[A-Z]", text),
     "clang's own keywords in reserved spelling (__attribute__, __restrict, __typeof__, type traits "
     "such as __is_same, _Float16): compiler extensions that neither language lists"),
    ("keyword of the other language",
     lambda klass, text, keywords: klass == PLAIN and text in keywords,
     "a word of the converter's one table (C23 and C++23 together) that clang reads as an identifier in "
     "the language it parses the file as; clang 16's C mode also lacks some of C23's (constexpr)"),
)


def exception_of(klass, text, keywords):
    for name, applies, _ in EXCEPTIONS:
        if applies(klass, text, keywords):
            return name
    return None


# ---- clang's side -------------------------------------------------------

def load_cindex():
    """clang.cindex from python3-clang-16, also when another Python runs this script."""
    try:
        import clang.cindex as cindex
    except ImportError:
        sys.path.append(DEBIAN_BINDINGS)
        try:
            import clang.cindex as cindex
        except ImportError as error:
            raise JudgeError("the clang Python bindings are missing (install python3-clang-16)") from error
    if not os.path.exists(LIBCLANG):
        raise JudgeError(f"{LIBCLANG} is missing (install libclang1-16)")
    if not cindex.Config.loaded:
        cindex.Config.set_library_file(LIBCLANG)
    return cindex


def clang_arguments(path, lang):
    # Headers are read as C++: its tokens are C's and more (raw strings, u8
    # character literals), and where the keywords differ, an exception rule
    # takes over. Only .c files are sure to be C.
    if lang == "auto":
        lang = "c" if path.suffix == ".c" else "c++"
    # Only the file's own tokens are wanted: with no include paths the parse
    # stops at the first #include instead of reading the system's headers.
    if lang == "c":
        return ["-x", "c", "-std=c2x", "-nostdinc"]
    return ["-x", "c++", "-std=c++2b", "-nostdinc", "-nostdinc++"]


def clang_tokens(cindex, index, path, size, lang):
    """(start, end, kind name) of every token of the file, comments included, in order."""
    try:
        unit = index.parse(str(path), args=clang_arguments(path, lang))
    except cindex.TranslationUnitLoadError as error:
        raise OSError(f"clang could not read it ({error})") from error
    source = unit.get_file(str(path))
    extent = cindex.SourceRange.from_locations(
        cindex.SourceLocation.from_offset(unit, source, 0), cindex.SourceLocation.from_offset(unit, source, size))
    # Straight to libclang: the bindings' objects for each location cost
    # several times more than the calls themselves.
    lib = cindex.conf.lib
    offset = ctypes.c_uint()

    def offset_of(location):
        lib.clang_getInstantiationLocation(location, None, None, None, ctypes.byref(offset))
        return offset.value

    kind_names = {kind.value: kind.name for kind in cindex.TokenKind._value_map.values()}
    tokens = []
    for token in unit.get_tokens(extent=extent):
        span = lib.clang_getTokenExtent(unit, token)
        tokens.append((offset_of(lib.clang_getRangeStart(span)), offset_of(lib.clang_getRangeEnd(span)),
                       kind_names[lib.clang_getTokenKind(token)]))
    return tokens


LITERAL_PREFIX = re.compile(rb"(?:u8|u|U|L)?R?")


def class_of(kind, text):
    if kind == "KEYWORD":
        return KEYWORD
    if kind == "COMMENT":
        return COMMENT
    if kind == "LITERAL":
        # Numbers start with a digit or a dot; the rest are quoted after a prefix.
        quote = text[LITERAL_PREFIX.match(text).end():][:1]
        return CHAR if quote == b"'" else STRING if quote == b'"' else NUMBER
    return PLAIN  # identifiers and punctuation, unterminated literals among them


class Lines:
    """Line numbers and columns of byte offsets."""

    def __init__(self, data):
        self.starts = [0] + [m.end() for m in re.finditer(rb"\n", data)]
        self.data = data

    def line(self, offset):
        return bisect.bisect_right(self.starts, offset) - 1  # 0-based

    def column(self, offset):
        return offset - self.starts[self.line(offset)]  # 0-based, in bytes

    def logical_end(self, line):
        """The last physical line of the logical line that line begins: backslash-newline joins."""
        while line + 1 < len(self.starts):
            text = self.data[self.starts[line]:self.starts[line + 1]]
            if not re.search(rb"\\[ \t\r]*\n\Z", text):
                break
            line += 1
        return line


def directive_tokens(data, tokens, lines):
    """Indices of the tokens on preprocessor lines.

    A directive is a "#" that comes first on its line, comments aside; it runs
    to the end of its logical line, and past it when a comment in it spans
    lines. Found on clang's tokens, a "#" inside a comment or a raw string
    does not start one.
    """
    marked = set()
    i = 0
    while i < len(tokens):
        start, end, kind = tokens[i]
        if kind != "PUNCTUATION" or data[start:end] not in (b"#", b"%:") or not first_on_line(tokens, i, lines):
            i += 1
            continue
        first = i
        while first > 0 and lines.line(tokens[first - 1][0]) == lines.line(start):
            first -= 1  # comments before the "#" on its line
        last_line = lines.logical_end(lines.line(start))
        i = first
        while i < len(tokens) and lines.line(tokens[i][0]) <= last_line:
            marked.add(i)
            end_line = lines.line(max(tokens[i][1] - 1, tokens[i][0]))
            if end_line > last_line:
                last_line = lines.logical_end(end_line)
            i += 1
    return marked


def first_on_line(tokens, i, lines):
    line = lines.line(tokens[i][0])
    for start, end, kind in (tokens[k] for k in range(i - 1, -1, -1)):
        if lines.line(max(end - 1, start)) < line:
            return True
        if kind != "COMMENT":
            return False
    return True


# ---- the converter's side -----------------------------------------------

MARKUP = re.compile(rb"<FONT COLOR=#([0-9A-F]{6})>|</FONT>|<B>|</B>|&lt;|&gt;|&amp;|[<&]")
ENTITY = {b"&lt;": b"<", b"&gt;": b">", b"&amp;": b"&"}


def code_of(html):
    """The coloured code: a fragment as it is; a document without its header,
    generator comment and footer. The code itself holds no raw "<"."""
    comment_end = html.find(b"-->") + 3 if b"<!--" in html else 0
    footer = html.rfind(b"</PRE>")
    return html[comment_end:footer if footer >= comment_end else len(html)]


def shown_styles(code):
    """The text without whitespace, and for each of its bytes a style number;
    styles[n] is (colour, bold), and style 0 is "no colour set".

    The colour is that of the innermost FONT element open: each one the
    converter writes is closed before the next opens, and an older converter
    left them all open, which comes to the same. Boldness is on from <B> to </B>."""
    text = bytearray()
    marks = bytearray()
    styles = [(None, False)]
    number_of = {styles[0]: 0}
    colours = [None]  # the FONT elements open, outermost first
    bold = False

    def put(chunk):
        chunk = chunk.translate(None, WHITESPACE)
        style = (colours[-1], bold)
        if style not in number_of:
            if len(styles) == 255:
                raise ValueError("the code uses more than 254 styles")
            number_of[style] = len(styles)
            styles.append(style)
        text.extend(chunk)
        marks.extend(bytes([number_of[style]]) * len(chunk))

    at = 0
    for match in MARKUP.finditer(code):
        put(code[at:match.start()])
        at = match.end()
        tag = match.group(0)
        if match.group(1):
            colours.append(match.group(1).decode())
        elif tag == b"</FONT>" and len(colours) > 1:
            colours.pop()
        elif tag in (b"<B>", b"</B>"):
            bold = tag == b"<B>"
        elif tag in ENTITY:
            put(ENTITY[tag])
        else:
            raise ValueError(f"unexpected markup at byte {match.start()} of the code: {code[match.start():][:20]!r}")
    put(code[at:])
    return bytes(text), bytes(marks), styles


def run_converter(converter, options, path):
    command = [converter, *options, "--fragment", "--", str(path)]
    try:
        done = subprocess.run(command, capture_output=True, timeout=CONVERTER_TIMEOUT)
    except subprocess.TimeoutExpired as error:
        raise OSError(f"kestrin-convert took more than {CONVERTER_TIMEOUT} s") from error
    if done.returncode != 0:
        message = done.stderr.decode(errors="replace").strip() or f"exit status {done.returncode}"
        raise OSError(f"kestrin-convert failed: {message}")
    return done.stdout


# ---- judging one file ---------------------------------------------------

def describe_style(marks, styles):
    shown = []
    for mark in dict.fromkeys(marks):
        colour, bold = styles[mark]
        shown.append(("#" + colour if colour else "no colour") + (" bold" if bold else ""))
    return "/".join(shown)


def first_difference(source, lines, text):
    """Where the converter's text stops following the source, for the report."""
    kept = [i for i, byte in enumerate(source) if byte not in WHITESPACE]
    n = 0
    while n < min(len(kept), len(text)) and source[kept[n]] == text[n]:
        n += 1
    if n == len(kept):
        return f"the output has extra text {text[n:][:30]!r}"
    at = kept[n]
    return (f"text lost or changed at {lines.line(at) + 1}:{lines.column(at) + 1}: the source has "
            f"{source[at:at + 30]!r}, the output {text[n:n + 30]!r}")


def judge_file(task):
    """Counts for one file: a dict that sums over files (see merge)."""
    path, settings = task
    result = empty_counts()
    result["files"] = 1
    try:
        source = path.read_bytes()
        html = (settings.html.read_bytes() if settings.html else
                run_converter(settings.converter, settings.converter_options, path))
        tokens = clang_tokens(WORKER["cindex"], WORKER["index"], path, len(source), settings.lang)
        text, marks, styles = shown_styles(code_of(html))
    except (OSError, ValueError) as error:
        result["failures"].append(f"{path}: {getattr(error, 'strerror', None) or error}")
        return result
    lines = Lines(source)
    if source.translate(None, WHITESPACE) != text:
        result["failures"].append(f"{path}: {first_difference(source, lines, text)}")
        return result
    judge_tokens(path, source, lines, tokens, marks, styles, settings.keywords, result)
    return result


def judge_tokens(path, source, lines, tokens, marks, styles, keywords, result):
    skipped = directive_tokens(source, tokens, lines)
    result["preprocessor"] = len(skipped)
    absent = 255  # a style number no byte has
    wanted = {klass: styles.index(style) if style in styles else absent for klass, style in STYLE_OF.items()}
    rank = 0  # how many non-whitespace bytes come before the current token
    previous_end = 0
    for i, (start, end, kind) in enumerate(tokens):
        rank += len(source[previous_end:start].translate(None, WHITESPACE))
        previous_end = end
        token = source[start:end]
        width = len(token.translate(None, WHITESPACE))
        token_marks = marks[rank:rank + width]
        rank += width
        if i in skipped:
            continue
        klass = class_of(kind, token)
        exception = exception_of(klass, token, keywords)
        if exception:
            result["excepted"][exception] += 1
            result["excepted_words"][(exception, token)] += 1
            continue
        result["judged"][klass] += 1
        if token_marks.count(wanted[klass]) == width:
            result["agreed"][klass] += 1
        else:
            where = f"{path}:{lines.line(start) + 1}:{lines.column(start) + 1}"
            result["disagreements"].append((where, token, klass, describe_style(token_marks, styles)))


def empty_counts():
    return {"files": 0, "judged": collections.Counter(), "agreed": collections.Counter(),
            "excepted": collections.Counter(), "excepted_words": collections.Counter(),
            "preprocessor": 0, "disagreements": [], "failures": []}


WORKER = {}


def start_worker():
    cindex = load_cindex()
    WORKER["cindex"] = cindex
    WORKER["index"] = cindex.Index.create()


# ---- the report ---------------------------------------------------------

def merge(total, part):
    for key, value in part.items():
        total[key] += value


def percent(part, whole):
    return f"{100.0 * part / whole:.2f}%" if whole else "n/a"


def print_counts(title, counts):
    judged, agreed = sum(counts["judged"].values()), sum(counts["agreed"].values())
    print(f"{title}: {counts['files']} files, {judged} tokens judged, {agreed} agree: {percent(agreed, judged)}")
    for klass in CLASSES:
        n = counts["judged"][klass]
        if n:
            print(f"  {klass:8} {counts['agreed'][klass]:>9} of {n:<9} {percent(counts['agreed'][klass], n)}")
    coloured = [klass for klass in CLASSES if klass != PLAIN]
    judged_coloured = sum(counts["judged"][klass] for klass in coloured)
    agreed_coloured = sum(counts["agreed"][klass] for klass in coloured)
    print(f"  all but plain: {agreed_coloured} of {judged_coloured}, {percent(agreed_coloured, judged_coloured)}")
    excepted = sum(counts["excepted"].values())
    print(f"  left out: {counts['preprocessor']} tokens on preprocessor lines, {excepted} counted apart")


def shown_text(token, limit=50):
    text = token.decode("utf-8", errors="backslashreplace")
    text = text.replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")
    return text if len(text) <= limit else text[:limit - 3] + "..."


def print_report(trees, total, top):
    for name, counts in trees:
        if len(trees) > 1:
            print_counts(f"tree {name}", counts)
    print_counts("overall" if len(trees) > 1 else str(trees[0][0]), total)

    if total["excepted"]:
        print("\nCounted apart, not held against the converter:")
        for name, applies, reason in EXCEPTIONS:
            if total["excepted"][name]:
                words = [(w, n) for (rule, w), n in total["excepted_words"].most_common() if rule == name]
                listed = ", ".join(f"{shown_text(w)} {n}" for w, n in words[:8])
                print(f"  {name}: {total['excepted'][name]} ({listed}{', ...' if len(words) > 8 else ''})")
                print(f"    why: {reason}")

    disagreements = total["disagreements"]
    if disagreements:
        print(f"\nDisagreements: {len(disagreements)}")
        print("  by what went wrong (clang's class, shown as):")
        for (klass, shown), n in collections.Counter((d[2], d[3]) for d in disagreements).most_common(top):
            print(f"    {n:>7}  {klass} shown as {shown}")
        groups = collections.defaultdict(list)
        for where, token, klass, shown in disagreements:
            groups[(shown_text(token), klass, shown)].append(where)
        ranked = sorted(groups.items(), key=lambda item: -len(item[1]))
        print(f"  by token text (the first {min(top, len(ranked))} of {len(ranked)}):")
        for (text, klass, shown), places in ranked[:top]:
            more = f" and {len(places) - 3} more" if len(places) > 3 else ""
            print(f"    {len(places):>7}  {text}  ({klass}, shown as {shown})  at {', '.join(places[:3])}{more}")
        # One mistake can miscolour the rest of a file: the files say where to look first.
        by_file = collections.Counter(where.rsplit(":", 2)[0] for where, *_ in disagreements)
        print("  by file:")
        for name, n in by_file.most_common(min(top, 10)):
            print(f"    {n:>7}  {name}")

    if total["failures"]:
        print(f"\nFiles that could not be judged: {len(total['failures'])}")
        for failure in total["failures"][:top]:
            print(f"  {failure}")


# ---- the command line ---------------------------------------------------

def files_under(path):
    if not path.is_dir():
        return [path]
    found = []
    for folder, subfolders, names in os.walk(path):
        subfolders.sort()
        found.extend(Path(folder) / name for name in sorted(names) if os.path.isfile(os.path.join(folder, name)))
    return found


def find_converter(given):
    candidates = [Path(given)] if given else [REPO / "build" / "cli" / "kestrin-convert"]
    for candidate in candidates:
        if candidate.is_file() and os.access(candidate, os.X_OK):
            return str(candidate)
    raise JudgeError(f"no kestrin-convert at {candidates[0]} (build it, or give --converter PATH)")


def converter_accepts(converter, options):
    """False when the converter calls its options a wrong command line (exit status 2)."""
    done = subprocess.run([converter, *options, "--fragment", "--", os.devnull],
                          capture_output=True, timeout=CONVERTER_TIMEOUT)
    if done.returncode == 2:
        print(f"skipped: kestrin-convert does not accept {' '.join(options)!r}: "
              f"{done.stderr.decode(errors='replace').strip()}")
        return False
    return True


def parse_command_line(argv):
    parser = argparse.ArgumentParser(
        description="Judge kestrin-convert's colours by clang's tokens.",
        usage="%(prog)s [options] PATH... [-- CONVERTER-OPTION...]")
    parser.add_argument("paths", nargs="+", type=Path, metavar="PATH", help="a source file or a folder of them")
    parser.add_argument("--converter", help="the kestrin-convert to judge (default: build/cli/kestrin-convert)")
    parser.add_argument("--html", type=Path, help="judge this HTML, written from the one PATH, instead of running the converter")
    parser.add_argument("--lang", choices=("auto", "c", "c++"), default="auto",
                        help="how clang parses the files; auto: C for .c files, C++ for all others")
    parser.add_argument("--keywords", type=Path, default=REPO / "engine" / "ModernKeywords.h",
                        help="the header holding the converter's keyword table")
    parser.add_argument("--jobs", type=int, default=1, help="files judged at once")
    parser.add_argument("--top", type=int, default=30, help="how many disagreement groups and failures to list")
    parser.add_argument("--skip-if-options-unknown", action="store_true",
                        help=f"exit with status {EXIT_SKIPPED} when the converter rejects the options after --")
    converter_options = []
    if "--" in argv:
        at = argv.index("--")
        argv, converter_options = argv[:at], argv[at + 1:]
    settings = parser.parse_args(argv)
    settings.converter_options = converter_options
    if settings.jobs < 1:
        parser.error("--jobs needs a number of at least 1")
    if settings.html and (len(settings.paths) != 1 or settings.paths[0].is_dir()):
        parser.error("--html goes with exactly one source file")
    return settings


def main(argv):
    settings = parse_command_line(argv)
    try:
        load_cindex()
        settings.keywords = load_keywords(settings.keywords)
        if not settings.html:
            settings.converter = find_converter(settings.converter)
            if settings.skip_if_options_unknown and not converter_accepts(settings.converter, settings.converter_options):
                return EXIT_SKIPPED
        trees = [(path, files_under(path)) for path in settings.paths]
    except (JudgeError, OSError) as error:
        print(f"clang_judge: {error}", file=sys.stderr)
        return 2

    tasks = [(file, settings) for _, files in trees for file in files]
    if settings.jobs == 1:
        start_worker()
        results = [judge_file(task) for task in tasks]
    else:
        with multiprocessing.Pool(settings.jobs, initializer=start_worker) as pool:
            results = pool.map(judge_file, tasks, chunksize=4)

    per_tree, total, at = [], empty_counts(), 0
    for name, files in trees:
        counts = empty_counts()
        for result in results[at:at + len(files)]:
            merge(counts, result)
        at += len(files)
        per_tree.append((name, counts))
        merge(total, counts)
    print_report(per_tree, total, settings.top)
    return 1 if total["disagreements"] or total["failures"] else 0


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # end quietly when piped into head
    sys.exit(main(sys.argv[1:]))
