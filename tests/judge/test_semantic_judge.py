#!/usr/bin/env python3
"""The semantic judge must find what is wrong: a name in the wrong kind, an
inactive line shown active, a kind given to what is no name. Each case runs
the judge on a small source against the real semantic side with one fault
put into what it printed. Run by CTest as judge.semantic-selfcheck."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
JUDGE = HERE / "semantic_judge.py"
NAMES = os.environ.get("KESTRIN_SEMANTIC_NAMES",
                       str(HERE.parents[1] / "build" / "tests" / "semantic" / "semantic_names"))

SOURCE = b"""#define LIMIT 3
#if 0
int hidden;
#endif
struct Box { int size; };
int Fill(Box& box) { return box.size = LIMIT; }
"""

# A names tool that runs the real one and then applies FAULT (a Python
# expression over `lines`, the printed lines) before printing them.
WRAPPER = """#!{python}
import subprocess, sys
lines = subprocess.run([{names!r}, *sys.argv[1:]], capture_output=True, text=True, check=True).stdout.splitlines()
{fault}
print("\\n".join(lines))
"""


class SemanticJudgeSelfCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.source = Path(self.folder.name) / "box.cpp"
        self.source.write_bytes(SOURCE)

    def judge(self, fault):
        tool = Path(self.folder.name) / "names"
        tool.write_text(WRAPPER.format(python=sys.executable, names=NAMES, fault=textwrap.dedent(fault)))
        tool.chmod(0o755)
        done = subprocess.run([sys.executable, str(JUDGE), "--names-tool", str(tool), str(self.source)],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def test_the_real_semantic_side_agrees(self):
        status, report = self.judge("pass")
        self.assertEqual(status, 0, report)
        self.assertIn("identifiers: 11 of 11, 100.00%", report)

    def test_faults_are_found_and_placed(self):
        offset_of = lambda word: SOURCE.index(word)  # noqa: E731
        cases = {
            "a type shown as a variable": (
                "lines = [l.replace(' type', ' variable', 1) for l in lines]",
                "Box  (clang: type, shown: variable)  at"),
            "an inactive line shown active": (
                "lines = [l for l in lines if not l.startswith('inactive')]",
                "hidden  (clang: inactive, shown: none)"),
            "a keyword shown as a name": (
                f"lines.append('name {offset_of(b'return')} 6 function')",
                "return  (clang: none, shown: function)"),
            "a name cut short": (
                "lines = [l.replace(' 4 field', ' 3 field') for l in lines]",
                "size  (clang: field, shown: none)"),
        }
        for what, (fault, listed) in cases.items():
            with self.subTest(what):
                status, report = self.judge(fault)
                self.assertEqual(status, 1, report)
                self.assertIn(listed, report)
                self.assertIn("box.cpp:", report)

    def test_a_failing_semantic_side_is_a_failure(self):
        status, report = self.judge("sys.exit('clang exploded')")
        self.assertEqual(status, 1, report)
        self.assertIn("could not be judged: 1", report)


if __name__ == "__main__":
    unittest.main()
