"""Outputs a judge has already passed in this run of the test command.

scripts/test.sh runs every test twice, in the release build and then in the
sanitized one, whose point is the converter under the sanitizers: the
validators and browsers reading its outputs would read the same bytes to the
same verdict again. When $KESTRIN_JUDGED names a folder (test.sh gives each
run a new one), a test marks there every output that passed, keyed by the
test's own code, the case and the output's bytes, and given the very same
bytes again skips the judging, never the conversion. Only passes are kept:
a failed output, or one that differs by a byte, is judged anew.
"""

import hashlib
import os
import pathlib
import sys


def _folder():
    folder = os.environ.get("KESTRIN_JUDGED")
    return pathlib.Path(folder) if folder else None


def key(*parts):
    """A key for one judgement: the running test's code and the parts (bytes or text)."""
    digest = hashlib.sha256(pathlib.Path(sys.argv[0]).resolve().read_bytes())
    for part in parts:
        data = part if isinstance(part, bytes) else str(part).encode()
        digest.update(len(data).to_bytes(8, "little") + data)
    return digest.hexdigest()


def passed_before(judgement):
    folder = _folder()
    return folder is not None and (folder / judgement).exists()


def mark_passed(judgement):
    folder = _folder()
    if folder is not None:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / judgement).touch()
