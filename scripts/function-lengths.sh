#!/bin/sh
# Lists the longest function definitions of a tree, in lines from the line
# that names the function to its closing brace, as universal-ctags reads them
# (Debian: universal-ctags).
#
#   scripts/function-lengths.sh [DIR] [COUNT]     e.g. scripts/function-lengths.sh app 10
set -eu
dir=${1:-app}
count=${2:-10}
command -v ctags >/dev/null || { echo "function-lengths.sh: ctags is missing (apt-get install universal-ctags)" >&2; exit 1; }
ctags --languages=C++ --kinds-C++=f --fields=+ne --output-format=json -R -f - "$dir" | python3 -c '
import json, sys
count = int(sys.argv[1])
rows = []
for line in sys.stdin:
    tag = json.loads(line)
    if "end" in tag:
        name = tag["scope"] + "::" + tag["name"] if tag.get("scope") else tag["name"]
        rows.append((tag["end"] - tag["line"] + 1, "%s:%d" % (tag["path"], tag["line"]), name))
rows.sort(key=lambda row: (-row[0], row[1]))
print("%d functions" % len(rows))
for lines, place, name in rows[:count]:
    print("%5d  %-40s %s" % (lines, place, name))
' "$count"
