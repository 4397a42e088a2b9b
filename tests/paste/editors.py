"""The editors and sanitizers the harness pastes into, each a page.

Every editor runs in its default configuration as its documentation's first
example sets it up. A sanitizer stands for a site that takes pasted HTML and
cleans it before showing it (a comment box, a forum, a wiki): the page takes
the paste event's HTML, cleans it and shows the result.

An editor is described by the page's head and body, a script expression that
is true once it is ready, one that focuses its editing area, and one that
gives the element holding what was pasted.
"""

import dataclasses
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
NODE_MODULES = HERE / "harness" / "node_modules"
DEBIAN_DOMPURIFY = pathlib.Path("/usr/share/nodejs/dompurify/dist/purify.min.js")


@dataclasses.dataclass
class Editor:
    name: str
    head: str = ""
    body: str = '<div id="editor" contenteditable="true" style="min-height:300px"></div>'
    ready: str = "true"
    focus: str = "document.getElementById('editor').focus()"
    root: str = "document.getElementById('editor')"
    needs: tuple = ()  # files that must exist (npm packages installed)
    # Set for sanitizers that run outside the page (in Node): the paste is
    # kept as HTML and cleaned by this command before it is shown.
    node_sanitizer: str = ""


def _uri(path):
    return pathlib.Path(path).as_uri()


def contenteditable():
    """Chromium's own paste into an editable element, as a plain web mail or wiki form has."""
    return Editor("contenteditable")


def _sanitizing_page(name, head, clean):
    body = ('<div id="zone" contenteditable="true" style="min-height:20px;border:1px solid #999"></div>\n'
            '<div id="editor"></div>\n'
            '<script>document.getElementById("zone").addEventListener("paste", e => {\n'
            '  e.preventDefault();\n'
            '  window.pastedHtml = e.clipboardData.getData("text/html");\n'
            f'  {clean}\n'
            '});</script>')
    return Editor(name, head=head, body=body, focus="document.getElementById('zone').focus()")


def dompurify(script=NODE_MODULES / "dompurify" / "dist" / "purify.min.js"):
    editor = _sanitizing_page(
        "DOMPurify", f'<script src="{_uri(script)}"></script>',
        'document.getElementById("editor").innerHTML = DOMPurify.sanitize(window.pastedHtml);')
    editor.needs = (script,)
    return editor


def sanitize_html():
    editor = _sanitizing_page("sanitize-html", "", "")
    editor.node_sanitizer = str(HERE / "sanitize.js")
    editor.needs = (NODE_MODULES / "sanitize-html" / "package.json",)
    return editor


def quill():
    dist = NODE_MODULES / "quill" / "dist"
    return Editor(
        "Quill",
        head=f'<link rel="stylesheet" href="{_uri(dist / "quill.snow.css")}">'
             f'<script src="{_uri(dist / "quill.js")}"></script>',
        body='<div id="editor"></div>\n<script>window.quill = new Quill("#editor", {theme: "snow"});</script>',
        ready="!!window.quill",
        focus="window.quill.focus()",
        root="document.querySelector('#editor .ql-editor')",
        needs=(dist / "quill.js",))


def tinymce():
    script = NODE_MODULES / "tinymce" / "tinymce.min.js"
    return Editor(
        "TinyMCE",
        head=f'<script src="{_uri(script)}"></script>',
        body='<textarea id="editor"></textarea>\n'
             '<script>tinymce.init({selector: "#editor", license_key: "gpl", height: 900})'
             '.then(() => { window.editorReady = true; });</script>',
        ready="!!window.editorReady",
        focus="tinymce.activeEditor.focus()",
        root="tinymce.activeEditor.getBody()",
        needs=(script,))


def ckeditor5():
    dist = NODE_MODULES / "ckeditor5" / "dist" / "browser"
    # The plugins of the classic editor build that CKEditor 5 shipped as its default.
    plugins = ("Essentials", "Autoformat", "Bold", "Italic", "BlockQuote", "Heading", "Link", "List",
               "Paragraph", "PasteFromOffice", "Table", "TableToolbar")
    return Editor(
        "CKEditor 5",
        head=f'<link rel="stylesheet" href="{_uri(dist / "ckeditor5.css")}">'
             f'<script src="{_uri(dist / "ckeditor5.umd.js")}"></script>',
        body='<div id="editor"></div>\n<script>\n'
             f'const plugins = [{", ".join(f"CKEDITOR.{p}" for p in plugins)}];\n'
             'CKEDITOR.ClassicEditor.create(document.getElementById("editor"), {licenseKey: "GPL", plugins,\n'
             '  toolbar: ["heading", "|", "bold", "italic", "link", "bulletedList", "numberedList", "blockQuote"]})\n'
             '  .then(editor => { window.editor = editor; });\n</script>',
        ready="!!window.editor",
        focus="window.editor.editing.view.focus()",
        root="document.querySelector('.ck-editor__editable')",
        needs=(dist / "ckeditor5.umd.js",))


def trix():
    dist = NODE_MODULES / "trix" / "dist"
    return Editor(
        "Trix",
        head=f'<link rel="stylesheet" href="{_uri(dist / "trix.css")}">'
             f'<script src="{_uri(dist / "trix.umd.min.js")}"></script>',
        body='<trix-editor id="editor"></trix-editor>',
        ready="!!(document.querySelector('trix-editor') && document.querySelector('trix-editor').editor)",
        focus="document.querySelector('trix-editor').focus()",
        root="document.querySelector('trix-editor')",
        needs=(dist / "trix.umd.min.js",))


# Made by run-harness.sh from harness/tiptap-entry.js.
TIPTAP_BUNDLE = NODE_MODULES / ".kestrin" / "tiptap.js"


def tiptap():
    """An editor built on ProseMirror with Markdown paste rules on (Tiptap's StarterKit)."""
    return Editor(
        "Tiptap",
        body=f'<div id="editor"></div>\n<script src="{_uri(TIPTAP_BUNDLE)}"></script>',
        ready="!!window.tiptapEditor",
        focus="document.querySelector('#editor .ProseMirror').focus()",
        root="document.querySelector('#editor .ProseMirror')",
        needs=(TIPTAP_BUNDLE,))


def all_editors():
    return [contenteditable(), dompurify(), sanitize_html(), quill(), tinymce(), ckeditor5(), trix(), tiptap()]


def page(editor):
    """The editor's page, with the scoring script."""
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
            f"{editor.name}</title>\n{editor.head}\n"
            f'<script src="{_uri(HERE / "score.js")}"></script>\n</head>\n<body>\n{editor.body}\n</body>\n</html>\n')
