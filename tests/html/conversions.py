"""Running kestrin-convert, and the text a conversion keeps of a source.

Shared by the HTML tests here: they judge what the converter writes as a
browser or a validator reads it. The formats, lexers and themes are the ones
the converter lists, and what each can do is what the converter takes, so a
new one is tested too.
"""

import functools
import itertools
import os
import pathlib
import subprocess

REPO = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = REPO / "tests" / "golden"
CONVERTER_TIMEOUT = 60  # seconds
EXIT_USAGE = 2  # the converter's status for options that do not go together


def converter_path():
    """The converter under test: $KESTRIN_CONVERT, as CTest sets it."""
    path = os.environ.get("KESTRIN_CONVERT")
    if not path or not os.access(path, os.X_OK):
        raise SystemExit(f"KESTRIN_CONVERT must name the kestrin-convert to test (got {path!r})")
    return path


@functools.cache
def listed(option):
    """The names the converter lists with option (--list-themes, --list-formats, --list-lexers)."""
    run = subprocess.run([converter_path(), option], capture_output=True, text=True,
                         timeout=CONVERTER_TIMEOUT, check=True)
    names = [line.split()[0] for line in run.stdout.splitlines() if line.strip()]
    if not names:
        raise RuntimeError(f"kestrin-convert {option} listed nothing")
    return names


def themes(fmt=None):
    """The themes fmt takes; without one, those every format takes (a theme
    that follows the reader's light or dark setting needs a stylesheet)."""
    return [theme for theme in listed("--list-themes")
            if all(takes("--format", f, "--theme", theme) for f in ([fmt] if fmt else formats()))]


def formats():
    return listed("--list-formats")


def lexers():
    return listed("--list-lexers")


def has_format(name):
    """Whether the converter knows a format of that name."""
    return name in formats()


@functools.cache
def takes(*args):
    """Whether the converter takes these options together (on an empty source)."""
    command = [converter_path(), *args, "-"]
    run = subprocess.run(command, input=b"", capture_output=True, timeout=CONVERTER_TIMEOUT)
    if run.returncode not in (0, EXIT_USAGE):
        raise RuntimeError(f"{' '.join(command)} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.returncode == 0


@functools.cache
def knows_option(option):
    """Whether the converter's help lists an option (an older one may not)."""
    run = subprocess.run([converter_path(), "--help"], capture_output=True, text=True, timeout=CONVERTER_TIMEOUT)
    return f" {option}" in run.stdout


def numbered_formats():
    """The formats that can show line numbers."""
    return [fmt for fmt in formats() if takes("--format", fmt, "--line-numbers")]


def numberings(fmt):
    """The --line-numbers choices a format has: without, and with where it can."""
    return (False, True) if fmt in numbered_formats() else (False,)


@functools.cache
def html5_formats():
    """The formats whose document is an HTML5 page of their own (the others are
    HTML of before HTML5, in the user's header and footer)."""
    return [fmt for fmt in formats() if convert_text(b"", ["--format", fmt]).startswith(b"<!DOCTYPE html>\n")]


def tab_stop_lexers():
    """The lexers that widen tabs to tab stops of --tab-width; the others give
    every tab four blanks."""
    return [lexer for lexer in lexers() if takes("--lexer", lexer, "--tab-width", "8")]


def golden_sources():
    """The golden sources: every file beside its expected HTML, in the golden
    folder and in its folder for each lexer."""
    folders = [GOLDEN] + [GOLDEN / lexer for lexer in lexers() if (GOLDEN / lexer).is_dir()]
    return sorted(p for p in itertools.chain.from_iterable(folder.iterdir() for folder in folders)
                  if p.suffix in (".c", ".cpp"))


def options(fmt, theme="classic", lexer="classic", numbers=False, fragment=False):
    args = ["--format", fmt, "--theme", theme, "--lexer", lexer]
    if numbers:
        args.append("--line-numbers")
    if fragment:
        args.append("--fragment")
    return args


def convert(source, args):
    """The converter's output for a source file (bytes); fails loudly on any error."""
    return run_converter([*args, str(source)], b"")


def convert_text(source_bytes, args):
    """The converter's output for a source given on standard input."""
    return run_converter([*args, "-"], source_bytes)


def run_converter(args, stdin):
    command = [converter_path(), *args]
    run = subprocess.run(command, input=stdin, capture_output=True, timeout=CONVERTER_TIMEOUT)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.stdout


def kept_text(source_bytes, lexer="classic", tab_width=4):
    """The source as every format shows it: carriage returns dropped, tabs
    widened (to the next tab stop counted in UTF-8 characters with a lexer
    that takes --tab-width, else to four blanks), blanks at line ends dropped."""
    tab_stops = lexer in tab_stop_lexers()
    lines = []
    for line in source_bytes.replace(b"\r", b"").split(b"\n"):
        out = bytearray()
        column = 0
        for byte in line:
            if byte == 0x09:
                width = tab_width - column % tab_width if tab_stops else 4
                out += b" " * width
                column += width
            else:
                out.append(byte)
                column += (byte & 0xC0) != 0x80  # continuation bytes share their character's column
        lines.append(bytes(out).rstrip(b" "))
    return b"\n".join(lines)


def host_page(fragment, stylesheet=b""):
    """Someone else's page with the fragment pasted between two paragraphs,
    and the stylesheet the classes format asks the site to carry."""
    style = b"<style>\n" + stylesheet + b"</style>\n" if stylesheet else b""
    return (b"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>host</title>\n" + style +
            b"</head>\n<body>\n<p>Before the code.</p>\n" + fragment + b"\n<p>After the code.</p>\n</body>\n</html>\n")
