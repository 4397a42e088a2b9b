#!/usr/bin/env bash
# Reads each manual page as man shows it and as lintian checks it: fails on
# any complaint from man or groff, and on a NAME line whatis cannot parse.
# Usage: check-manpages.sh PAGE...
set -euo pipefail

status=0
for page in "$@"; do
  if [ ! -f "$page" ]; then
    echo "$page: no such manual page" >&2
    status=1
    continue
  fi
  if ! complaints=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null); then
    complaints+=${complaints:+$'\n'}"man could not format it"
  fi
  if [ -n "$complaints" ]; then
    printf '%s:\n%s\n' "$page" "$complaints" >&2
    status=1
  fi
  if ! lexgrog "$page" > /dev/null; then
    echo "$page: whatis finds no NAME line" >&2
    status=1
  fi
done
exit "$status"
