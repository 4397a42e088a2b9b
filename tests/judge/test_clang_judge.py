#!/usr/bin/env python3
"""The judge must find what is wrong: wrong colours, lost text, misread
preprocessor lines. Run by CTest as judge.selfcheck."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import clang_judge  # noqa: E402

JUDGE = HERE / "clang_judge.py"
CONVERTER = os.environ.get("KESTRIN_CONVERT", str(clang_judge.REPO / "build" / "cli" / "kestrin-convert"))

SOURCE = b"""#include <x.h>
int main() { return 0; } // done
const char *s = "a<b";
__attribute__((unused)) char c = 'c';
"""

# SOURCE coloured right, by hand, with each FONT element closed as the
# converter writes them. The __attribute__ is left black: it is counted apart,
# so its colour must not matter.
RIGHT = b"""<FONT COLOR=#008000></B>#include &lt;x.h&gt;
</FONT><FONT COLOR=#0000FF>int </FONT><FONT COLOR=#000000>main() { </FONT><FONT COLOR=#0000FF>return </FONT>\
<FONT COLOR=#FF00FF>0</FONT><FONT COLOR=#000000>; } </FONT><FONT COLOR=#008000>// done
</FONT><FONT COLOR=#0000FF>const char </FONT><FONT COLOR=#000000>*s = </FONT><FONT COLOR=#FF8040><B>"a&lt;b"</FONT>\
<FONT COLOR=#000000></B>;
__attribute__((unused)) </FONT><FONT COLOR=#0000FF>char </FONT><FONT COLOR=#000000>c = </FONT><FONT COLOR=#FF0000>'c'</FONT>\
<FONT COLOR=#000000>;
</FONT>"""

# The same colours with every FONT element left open, as older converters wrote them.
LEFT_OPEN = RIGHT.replace(b"</FONT>", b"")

DOCUMENT = (b'<table width=100%>\n<tr>\n<td>\n<pre><font color=black><!-- generate by Kestrin -->' + RIGHT +
            b"</PRE>\n</TD>\n</TR>\n</TABLE>")


class Scratch(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, name, data):
        path = Path(self.folder.name) / name
        path.write_bytes(data)
        return path

    def judge(self, *arguments):
        done = subprocess.run([sys.executable, str(JUDGE), *map(str, arguments)], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class HandWrittenHtml(Scratch):
    def judge_html(self, html):
        return self.judge("--html", self.write("shown.html", html), self.write("tiny.cpp", SOURCE))

    def test_right_colours_agree_in_a_fragment_and_in_a_document(self):
        for html in (RIGHT, LEFT_OPEN, DOCUMENT):
            status, output = self.judge_html(html)
            self.assertEqual(status, 0, output)
            self.assertIn("agree: 100.00%", output)
            self.assertIn("extension keyword: 1 (__attribute__ 1)", output)

    def test_each_wrong_style_is_found(self):
        cases = [
            # (what is changed in RIGHT, into what, the disagreement listed)
            (b"#FF00FF>0", b"#000000>0", "0  (number, shown as #000000)  at {}:2:21"),
            (b'<B>"a&lt;b"', b'"a&lt;b"', '"a<b"  (string, shown as #FF8040)  at {}:3:17'),
            (b"#0000FF>int", b"#008000>int", "int  (keyword, shown as #008000)  at {}:2:1"),
            (b"#FF0000>'c'", b"#FF0000>'c<FONT COLOR=#000000>'", "'c'  (char, shown as #FF0000/#000000)  at {}:4:34"),
            (b"#008000>// done", b"#0000FF>// done", "// done  (comment, shown as #0000FF)  at {}:2:26"),
            (b"main()", b"main<FONT COLOR=#FF0000>(</FONT>)", "(  (plain, shown as #FF0000)  at {}:2:9"),
            (b"#FF0000>'c'</FONT>", b"#FF0000></FONT>'c'", "'c'  (char, shown as no colour)  at {}:4:34"),
        ]
        for old, new, listed in cases:
            with self.subTest(listed=listed):
                self.assertEqual(RIGHT.count(old), 1)
                status, output = self.judge_html(RIGHT.replace(old, new))
                self.assertEqual(status, 1, output)
                self.assertIn("Disagreements: 1\n", output)
                self.assertIn(listed.format(Path(self.folder.name) / "tiny.cpp"), output)

    def test_lost_or_changed_text_is_a_failure(self):
        cases = [(b"main()", b"main(", "at 2:10"), (b"done", b"dome", "at 2:31"), (b"'c'", b"'c' x", "at 4:37"),
                 (b"c = </FONT><FONT COLOR=#FF0000>'c'</FONT><FONT COLOR=#000000>;\n", b"c = </FONT><FONT COLOR=#FF0000>'c'</FONT><FONT COLOR=#000000>;\n}", "extra text b'}'")]
        for old, new, where in cases:
            with self.subTest(new=new):
                self.assertEqual(RIGHT.count(old), 1)
                status, output = self.judge_html(RIGHT.replace(old, new))
                self.assertEqual(status, 1, output)
                self.assertIn("could not be judged: 1", output)
                self.assertIn(where, output)

    def test_markup_the_converter_never_writes_is_a_failure(self):
        for wrong in (RIGHT.replace(b"main", b"<I>main"), RIGHT + b"</FONT>"):
            status, output = self.judge_html(wrong)
            self.assertEqual(status, 1, output)
            self.assertIn("unexpected markup", output)


class ClangSide(Scratch):
    def tokens(self, name, source):
        path = self.write(name, source)
        clang_judge.start_worker()
        return clang_judge.clang_tokens(clang_judge.WORKER["cindex"], clang_judge.WORKER["index"], path,
                                        len(source), "auto")

    def test_classes_of_clang_tokens(self):
        cases = [("KEYWORD", b"while", "keyword"), ("COMMENT", b"/* x */", "comment"),
                 ("IDENTIFIER", b"x", "plain"), ("PUNCTUATION", b"'unterminated", "plain"),
                 ("LITERAL", b"1'000", "number"), ("LITERAL", b".5f", "number"), ("LITERAL", b"0x1p-3", "number"),
                 ("LITERAL", b"'a'", "char"), ("LITERAL", b"u8'a'", "char"), ("LITERAL", b"L'\\''", "char"),
                 ("LITERAL", b"'a'_c", "char"), ("LITERAL", b'"s"sv', "string"), ("LITERAL", b'u"s"', "string"),
                 ("LITERAL", b'LR"(x)"', "string"), ("LITERAL", b'u8R"d(")d"', "string"), ("LITERAL", b'R"(\n)"', "string")]
        for kind, text, klass in cases:
            self.assertEqual(clang_judge.class_of(kind, text), klass, text)

    def test_comments_come_as_tokens(self):
        tokens = self.tokens("c.cpp", b"int a; // one\n/* two */ int b;\n")
        self.assertEqual([kind for _, _, kind in tokens].count("COMMENT"), 2)

    def test_the_lines_left_out_are_the_preprocessor_lines(self):
        source = b"""/* lead */ # define A 1 \\
  + 2
#if A /* a comment that
         runs on */ + 1
int a = 1 # 2;
#endif
/* inside a comment
# is no directive */
const char *s = R"(
# nor in a raw string
)";
  %:  define B
int b;
"""
        lines = clang_judge.Lines(source)
        tokens = self.tokens("p.cpp", source)
        left_out = {lines.line(tokens[i][0]) + 1 for i in clang_judge.directive_tokens(source, tokens, lines)}
        self.assertEqual(left_out, {1, 2, 3, 4, 6, 12})


class RealConverter(Scratch):
    def test_a_colour_the_converter_gets_wrong_is_found(self):
        # kestrin-convert's classic lexer ends a number at "e+", so the rest is not coloured as one.
        path = self.write("number.cpp", b"long double big = 1e+10L;\n")
        status, output = self.judge("--converter", CONVERTER, path)
        self.assertEqual(status, 1, output)
        self.assertIn("1e+10L  (number, shown as #FF00FF/#000000)", output)

    def test_options_the_converter_rejects(self):
        path = self.write("empty.c", b"int x;\n")
        status, output = self.judge("--converter", CONVERTER, "--skip-if-options-unknown", path, "--", "--no-such")
        self.assertEqual(status, clang_judge.EXIT_SKIPPED, output)
        self.assertIn("does not accept '--no-such'", output)
        status, output = self.judge("--converter", CONVERTER, path, "--", "--no-such")
        self.assertEqual(status, 1, output)
        self.assertIn("kestrin-convert failed: kestrin-convert: unknown option '--no-such'", output)


if __name__ == "__main__":
    unittest.main()
