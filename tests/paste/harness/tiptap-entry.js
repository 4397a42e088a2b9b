// Tiptap as its documentation's first example sets it up: an editor with
// StarterKit, whose Markdown paste rules are on. Bundled into one script by
// run-harness.sh (npm ships Tiptap as modules, which a page from a file
// cannot import).
import { Editor } from "@tiptap/core";
import StarterKit from "@tiptap/starter-kit";

window.tiptapEditor = new Editor({ element: document.getElementById("editor"), extensions: [StarterKit] });
