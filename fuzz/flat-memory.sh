#!/usr/bin/env bash
# Memory stays flat: the converter's peak resident size for a large input is
# that for a 1 MB one of the same lines, give or take 4 MB, whether the input
# is a file or a pipe. A converter that held its input would grow by the
# input's size, so any input well past 4 MB shows streaming.
#
#   fuzz/flat-memory.sh PATH/TO/kestrin-convert [SIZE_MB [CONVERTER-OPTION...]]   (default 1024)
#
# Needs SIZE_MB free in TMPDIR and /usr/bin/time (Debian package time). The
# release build takes 1 GB in seconds; a sanitized one runs about 6 MB/s, so
# fuzz/faults.sh gives it a few tens of MB.
set -uo pipefail

converter=$(realpath "${1:?usage: flat-memory.sh PATH/TO/kestrin-convert [SIZE_MB]}")
size_mb=${2:-1024}
shift $(($# < 2 ? $# : 2))
options=("$@")  # e.g. --format paste
[ -x "$converter" ] || { echo "flat-memory.sh: $converter: no such program (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "flat-memory.sh: /usr/bin/time missing (Debian package time)" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrin-memory.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# "PEAK_KB STATUS" of one run, from /usr/bin/time, so that it also holds in a pipeline.
peak() { /usr/bin/time -f '%M %x' -o "$scratch/rss" "$@" > /dev/null 2>> "$scratch/stderr"; tail -n 1 "$scratch/rss"; }

line='int main(void) { return printf("%d\n", a && b); } /* comment */ // more'
yes "$line" | head -c 1M > "$scratch/small.c"
yes "$line" | head -c "${size_mb}M" > "$scratch/big.c"

read -r small_rss small_status < <(peak "$converter" "${options[@]}" "$scratch/small.c")
read -r big_rss big_status < <(peak "$converter" "${options[@]}" "$scratch/big.c")
read -r pipe_rss pipe_status < <(cat "$scratch/big.c" | peak "$converter" "${options[@]}")

echo "peak RSS $big_rss KB / $pipe_rss KB (1 MB input: $small_rss KB)"
if [ "$small_status/$big_status/$pipe_status" != 0/0/0 ]; then
    echo "flat-memory.sh: exit status $small_status / $big_status / $pipe_status: $(head -c 300 "$scratch/stderr")" >&2
    exit 1
fi
for rss in "$big_rss" "$pipe_rss"; do
    if [ $((rss - small_rss)) -gt 4096 ]; then
        echo "flat-memory.sh: peak $rss KB for $size_mb MB against $small_rss KB for 1 MB" >&2
        exit 1
    fi
done
