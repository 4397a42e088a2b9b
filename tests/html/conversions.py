"""Running kestrin-convert, and the text a conversion keeps of a source.

Shared by the HTML tests here: they judge what the converter writes as a
browser or a validator reads it.
"""

import itertools
import os
import pathlib
import subprocess

REPO = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = REPO / "tests" / "golden"
FORMATS = ("font", "inline", "classes", "paste")
SPAN_FORMATS = ("inline", "classes")  # the ones with line numbers
LEXERS = ("classic", "modern")
CONVERTER_TIMEOUT = 60  # seconds


def converter_path():
    """The converter under test: $KESTRIN_CONVERT, as CTest sets it."""
    path = os.environ.get("KESTRIN_CONVERT")
    if not path or not os.access(path, os.X_OK):
        raise SystemExit(f"KESTRIN_CONVERT must name the kestrin-convert to test (got {path!r})")
    return path


def themes():
    """Every theme the converter knows, from --list-themes: a new one is tested too."""
    run = subprocess.run([converter_path(), "--list-themes"], capture_output=True, text=True,
                         timeout=CONVERTER_TIMEOUT, check=True)
    names = [line.split()[0] for line in run.stdout.splitlines() if line.strip()]
    if not names:
        raise RuntimeError("kestrin-convert --list-themes listed no theme")
    return names


def has_format(name):
    """Whether the converter knows a format of that name."""
    run = subprocess.run([converter_path(), "--format", name, "--fragment", "-"], input=b"",
                         capture_output=True, timeout=CONVERTER_TIMEOUT)
    return run.returncode == 0


def golden_sources():
    """The golden sources: every file beside its expected HTML."""
    return sorted(p for p in itertools.chain(GOLDEN.iterdir(), (GOLDEN / "modern").iterdir())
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
    command = [converter_path(), *args, str(source)]
    run = subprocess.run(command, capture_output=True, timeout=CONVERTER_TIMEOUT)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.stdout


def convert_text(source_bytes, args):
    """The converter's output for a source given on standard input (bytes)."""
    command = [converter_path(), *args, "-"]
    run = subprocess.run(command, input=source_bytes, capture_output=True, timeout=CONVERTER_TIMEOUT)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    return run.stdout


def kept_text(source_bytes, lexer="classic", tab_width=4):
    """The source as every format shows it: carriage returns dropped, tabs
    widened (four blanks with the classic lexer, to the next tab stop counted
    in UTF-8 characters with the modern one), blanks at line ends dropped."""
    lines = []
    for line in source_bytes.replace(b"\r", b"").split(b"\n"):
        out = bytearray()
        column = 0
        for byte in line:
            if byte == 0x09:
                width = 4 if lexer == "classic" else tab_width - column % tab_width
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
