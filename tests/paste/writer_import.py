"""LibreOffice Writer's HTML import, judged like an editor's paste.

soffice reads the flavour with Writer's HTML filter (the one its paste of
HTML uses) and writes an ODF text document; the characters, their colour,
weight, font and background are then read from its content.xml and
styles.xml, following the styles' parents.
"""

import os
import pathlib
import subprocess
import tempfile
import xml.etree.ElementTree as ET
import zipfile

import pasting

SOFFICE = "/usr/bin/soffice"
CONVERT_TIMEOUT = 600  # seconds: a first start with a fresh profile takes minutes on a loaded machine

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return f"{{{NS[prefix]}}}{local}"


def available():
    return os.access(SOFFICE, os.X_OK)


def import_html(html_text, scratch):
    """The ODF document soffice makes of the HTML (its path)."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="writer-", dir=scratch))
    source = folder / "pasted.html"
    source.write_text(html_text, encoding="utf-8")
    profile = (folder / "profile").as_uri()
    run = subprocess.run(
        [SOFFICE, f"-env:UserInstallation={profile}", "--headless", "--norestore",
         "--infilter=HTML (StarWriter)", "--convert-to", "odt:writer8", "--outdir", str(folder), str(source)],
        capture_output=True, text=True, timeout=CONVERT_TIMEOUT)
    result = folder / "pasted.odt"
    if run.returncode != 0 or not result.exists():
        raise RuntimeError(f"soffice could not import the HTML: {run.stdout}{run.stderr}")
    return result


class Styles:
    """Named and automatic styles, with their parents, of one document."""

    def __init__(self, *roots):
        self.by_name = {}
        self.defaults = {}
        self.fonts = {}
        for root in roots:
            for face in root.iter(q("style:font-face")):
                family = face.get(q("svg:font-family"), "").strip("'\"")
                self.fonts[face.get(q("style:name"))] = (family, face.get(q("style:font-pitch")) == "fixed")
            for style in root.iter(q("style:style")):
                self.by_name[(style.get(q("style:family")), style.get(q("style:name")))] = style
            for style in root.iter(q("style:default-style")):
                self.defaults[style.get(q("style:family"))] = style

    def chain(self, family, name):
        """The style and its parents, the style first, then the family's default."""
        seen = set()
        while name and (family, name) in self.by_name and name not in seen:
            seen.add(name)
            style = self.by_name[(family, name)]
            yield style
            name = style.get(q("style:parent-style-name"))
        if family in self.defaults:
            yield self.defaults[family]

    def property(self, chains, kind, attribute):
        for chain in chains:
            for style in chain:
                for props in style.iter(q(f"style:{kind}")):
                    value = props.get(q(attribute))
                    if value is not None:
                        return value
        return None


class Reader:
    """The document's characters in order, each with the styles over it."""

    def __init__(self, styles):
        self.styles = styles
        self.text = []
        self.chars = []  # (character, style entry)

    def walk(self, element, text_styles, paragraph_style, cell_style):
        tag = element.tag
        if tag in (q("text:p"), q("text:h")):
            self.inline(element, [], element.get(q("text:style-name")), cell_style)
            self.text.append("\n")
            return
        if tag == q("table:table-cell"):
            cell_style = (element.get(q("table:style-name")), cell_style[1] if cell_style else None)
        elif tag == q("table:table"):
            cell_style = (None, element.get(q("table:style-name")))
        for child in element:
            self.walk(child, text_styles, paragraph_style, cell_style)

    def inline(self, element, spans, paragraph_style, cell_style):
        if element.text:
            self.add(element.text, spans, paragraph_style, cell_style)
        for child in element:
            tag = child.tag
            if tag == q("text:s"):
                self.add(" " * int(child.get(q("text:c"), "1")), spans, paragraph_style, cell_style)
            elif tag == q("text:tab"):
                self.add("\t", spans, paragraph_style, cell_style)
            elif tag == q("text:line-break"):
                self.add("\n", spans, paragraph_style, cell_style)
            else:
                inner = spans + [child.get(q("text:style-name"))] if tag == q("text:span") else spans
                self.inline(child, inner, paragraph_style, cell_style)
            if child.tail:
                self.add(child.tail, spans, paragraph_style, cell_style)

    def add(self, text, spans, paragraph_style, cell_style):
        self.text.append(text)
        entry = None
        for c in text:
            if c.isspace():
                continue
            if entry is None:
                entry = self.entry(spans, paragraph_style, cell_style)
            self.chars.append((c, entry))

    def entry(self, spans, paragraph_style, cell_style):
        s = self.styles
        chains = [list(s.chain("text", name)) for name in reversed(spans)]
        chains.append(list(s.chain("paragraph", paragraph_style)))
        color = s.property(chains, "text-properties", "fo:color") or "#000000"
        weight = s.property(chains, "text-properties", "fo:font-weight") or "normal"
        font = s.property(chains, "text-properties", "style:font-name")
        family, fixed = s.fonts.get(font, (font or "", False))
        if not font:
            family = s.property(chains, "text-properties", "fo:font-family") or ""
        background = None
        for chain, kind in ((chains[:-1], "text-properties"), (chains[-1:], "paragraph-properties")):
            value = s.property(chain, kind, "fo:background-color")
            if value and value != "transparent":
                background = value
                break
        # Then the cell's background, then the table's.
        cell, table = cell_style or (None, None)
        for style_family, kind, name in (("table-cell", "table-cell-properties", cell),
                                         ("table", "table-properties", table)):
            if background is None and name:
                value = s.property([list(s.chain(style_family, name))], kind, "fo:background-color")
                if value and value != "transparent":
                    background = value
        monospace = fixed or any(name in family.lower() for name in pasting.MONOSPACE_NAMES)
        return {
            "color": pasting.rgb_of(color),
            "bold": weight == "bold" or (weight.isdigit() and int(weight) >= 600),
            "monospace": monospace,
            "family": family,
            "background": pasting.rgb_of(background) if background else [255, 255, 255],
        }


def read_document(odt_path):
    """What kestrinScore reads of an editor, read from the ODF document."""
    with zipfile.ZipFile(odt_path) as odt:
        content = ET.fromstring(odt.read("content.xml"))
        styles = Styles(ET.fromstring(odt.read("styles.xml")), content)
    reader = Reader(styles)
    body = content.find(q("office:body")).find(q("office:text"))
    reader.walk(body, [], None, None)
    entries = []
    index = {}
    chars = []
    for c, entry in reader.chars:
        key = id(entry)
        if key not in index:
            index[key] = len(entries)
            entries.append(entry)
        chars.append([c, index[key]])
    return {"text": "".join(reader.text), "styles": entries, "chars": chars}


def judge_import(expected, html_text, scratch):
    if not available():
        cell = pasting.Cell(note=f"{SOFFICE} is missing (apt-get install libreoffice-writer-nogui)")
        return cell
    return pasting.judge(expected, read_document(import_html(html_text, scratch)))
