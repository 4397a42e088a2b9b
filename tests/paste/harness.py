#!/usr/bin/env python3
"""The paste harness: every flavour pasted into every editor, as a table.

For each theme and flavour (the font document the window has always put on
the clipboard, the inline document, and the paste flavour), the flavour goes
on headless Chromium's clipboard, Ctrl+V pastes it into each editor, and what
the editor then shows is judged against the source and the font format's
colours; LibreOffice Writer's HTML import is judged from the document it
makes. Each cell: colour %, bold %, text identical, monospace %, and
background % / readable % (a contrast of 4.5:1 or more).

Run by tests/paste/run-harness.sh, which installs the editors and builds the
converter; KESTRIN_CONVERT names the converter. With --page SITE, the web
page's own copy (build-web/site: what its Send to clipboard button leaves on
the clipboard, tests/web/page-clipboard.mjs) is pasted too, as the flavour
"page", beside the window's.
  harness.py [--themes classic,dark] [--editors NAME,...] [--json FILE] [--screenshots DIR] [--page SITE]
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import editors as editor_pages  # noqa: E402
import pasting  # noqa: E402
import writer_import  # noqa: E402
from pasting import chromium, conversions  # noqa: E402

SAMPLE = HERE / "sample.cpp"
# A change to the sample, for the flavour of a diff.
SAMPLE_DIFF = HERE / "sample.diff"
# The lines the marked flavour sets on its band: a comment over two lines, a string.
MARKED = "14-15,25"


def flavours(source, theme, extra=()):
    """(name, HTML the window puts on the clipboard, plain text beside it,
    what must arrive when it is not the source in the font format's colours)."""
    for spec in extra:
        name, pattern = spec.split("=", 1)
        text = pathlib.Path(pattern.format(theme=theme)).read_text(encoding="utf-8")
        yield name, text, text, None
    def document(fmt, *extra, text=source):
        return conversions.convert_text(text, conversions.options(fmt, theme) + list(extra)).decode()
    font, inline = document("font"), document("inline")
    yield "font", font, font, None
    yield "inline", inline, inline, None
    yield "inline -n", document("inline", "--line-numbers"), None, None
    if conversions.has_format("paste"):
        paste = document("paste")
        # The window puts the paste flavour on the clipboard with line numbers
        # on or off alike: it has none.
        yield "paste", paste, paste, None
        if conversions.knows_option("--mark-lines"):
            marked = document("paste", "--mark-lines", MARKED)
            yield "paste -m", marked, marked, pasting.expected_from_paste(marked, theme)
        if conversions.knows_option("--diff"):
            diff = document("paste", "--diff", text=SAMPLE_DIFF.read_bytes())
            yield "paste diff", diff, diff, pasting.expected_from_paste(diff, theme)


def format_cell(cell):
    if cell is None:
        return "—"
    if isinstance(cell, str):
        return cell
    return (f"{cell['color']:.0f} / {cell['bold']:.0f} / {'yes' if cell['text'] else 'NO'} / "
            f"{cell['monospace']:.0f} / {cell['background']:.0f}·{cell['readable']:.0f}")


def print_table(results, editors, out=sys.stdout):
    keys = sorted({(theme, flavour) for theme, flavour, _ in results}, key=lambda k: list(results_order(results)).index(k))
    out.write("cells: colour % / bold % / text identical / monospace % / on the theme's background % · readable (4.5:1) %\n\n")
    out.write("| theme | flavour | " + " | ".join(editors) + " |\n")
    out.write("|---|---|" + "---|" * len(editors) + "\n")
    for theme, flavour in keys:
        row = [format_cell(results.get((theme, flavour, editor))) for editor in editors]
        out.write(f"| {theme} | {flavour} | " + " | ".join(row) + " |\n")


def results_order(results):
    seen = []
    for theme, flavour, _ in results:
        if (theme, flavour) not in seen:
            seen.append((theme, flavour))
    return seen


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--themes", default="classic,dark")
    parser.add_argument("--editors", default="")
    parser.add_argument("--json", type=pathlib.Path)
    parser.add_argument("--screenshots", type=pathlib.Path, help="a PNG of each paste flavour in each editor")
    parser.add_argument("--flavour", action="append", default=[], metavar="NAME=FILE",
                        help="also paste this file ({theme} in FILE stands for the theme's name)")
    parser.add_argument("--only-extra", action="store_true", help="paste only the --flavour files")
    parser.add_argument("--notes", action="store_true", help="print why each cell with a text fault has it")
    parser.add_argument("--page", type=pathlib.Path, metavar="SITE",
                        help="also paste what the web page in SITE copies (tests/web's npm packages installed)")
    args = parser.parse_args()
    wanted = {n.strip().lower() for n in args.editors.split(",") if n.strip()}
    chosen = [e for e in editor_pages.all_editors() if not wanted or e.name.lower() in wanted]
    missing = [str(p) for e in chosen for p in e.needs if not pathlib.Path(p).exists()]
    if missing:
        raise SystemExit("not installed (run tests/paste/run-harness.sh): " + ", ".join(missing))
    with_writer = not wanted or "writer" in wanted
    names = [e.name for e in chosen] + (["Writer (import)"] if with_writer else [])

    source = SAMPLE.read_bytes()
    results = {}
    notes = []
    with chromium.Chromium() as browser, tempfile.TemporaryDirectory() as scratch:
        if args.page:
            subprocess.run(["node", str(HERE.parent / "web" / "page-clipboard.mjs"), str(args.page), scratch,
                            *args.themes.split(",")], check=True)
            args.flavour.append("page=" + str(pathlib.Path(scratch) / "page-{theme}.html"))
        paster = pasting.Paster(browser, scratch)
        print(f"{browser.version}; sample {SAMPLE.name}", file=sys.stderr)
        for theme in args.themes.split(","):
            expected = pasting.expected_for(source, theme)
            for flavour, flavour_html, flavour_text, wanted in flavours(source, theme, args.flavour):
                expected_here = wanted or expected
                if args.only_extra and flavour not in {f.split("=", 1)[0] for f in args.flavour}:
                    continue
                for editor in chosen:
                    print(f"  {theme} {flavour} → {editor.name}", file=sys.stderr)
                    try:
                        reading = paster.paste(editor, flavour_html, flavour_text or flavour_html)
                        cell = pasting.judge(expected_here, reading).as_dict()
                        if args.screenshots:
                            args.screenshots.mkdir(parents=True, exist_ok=True)
                            name = f"{editor.name.replace(' ', '-').lower()}-{theme}-{flavour.replace(' ', '')}.png"
                            paster.screenshot(editor, args.screenshots / name)
                    except (chromium.Failure, RuntimeError) as error:
                        cell = f"failed: {error}"
                    results[(theme, flavour, editor.name)] = cell
                    if isinstance(cell, dict) and cell["note"]:
                        notes.append(f"{theme} {flavour} {editor.name}: {cell['note']}")
                if with_writer:
                    cell = writer_import.judge_import(expected_here, flavour_html, pathlib.Path(scratch)).as_dict()
                    results[(theme, flavour, "Writer (import)")] = cell
                    if cell["note"]:
                        notes.append(f"{theme} {flavour} Writer (import): {cell['note']}")
    print_table(results, names)
    if args.notes:
        print()
        for note in notes:
            print(note)
    if args.json:
        args.json.write_text(json.dumps({" | ".join(k): v for k, v in results.items()}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
