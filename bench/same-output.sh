#!/usr/bin/env bash
# Whether two builds of kestrin-convert write the same bytes: every lexer,
# format and theme either lists, with and without line numbers and at several
# tab widths, on the benchmark corpus (bench/corpus/, which bench/run-bench.sh
# makes) and on the same text with CR LF line ends. The semantic lexer, which
# parses with clang, reads a set of whole files instead: each of the first 40
# headers of the corpus's list and the golden test sources.
#
#   bench/same-output.sh BASELINE CANDIDATE [LEXER...]
#                           (paths of two kestrin-convert; by default every lexer)
#
# Prints one line per conversion that differs and a count of those compared
# (classic and modern, then all); exits 1 if any differs or fails.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly ROOT
[[ $# -ge 2 ]] || { echo "usage: $0 BASELINE CANDIDATE [LEXER...]" >&2; exit 2; }
BASE="$(realpath -e "$1")"
NEW="$(realpath -e "$2")"
readonly BASE NEW
readonly CORPUS="$ROOT/bench/corpus/usr-include-60MB.c"
[[ -f $CORPUS ]] || { echo "$CORPUS is missing: bench/run-bench.sh makes it" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The first 8 MB with CR LF line ends, and a stray CR and tab or two.
head -c 8000000 "$CORPUS" | sed 's/$/\r/; 0~97s/\r$/\t\r/; 0~89s/^/\r\t/' > "$scratch/crlf.c"

mapfile -t LEXERS < <("$NEW" --list-lexers | awk '{ print $1 }')
[[ $# == 2 ]] || LEXERS=("${@:3}")
mapfile -t FORMATS < <("$NEW" --list-formats | awk '{ print $1 }')
mapfile -t THEMES < <("$NEW" --list-themes | awk '{ print $1 }')

compared=0
differ=0
# compare LABEL ARGUMENT...: the two converters on the same arguments, their
# outputs read side by side a megabyte at a time (a hash of each would cost
# more than the conversions).
compare() {
    local label=$1 status=0
    shift
    python3 -c '
import subprocess, sys
runs = [subprocess.Popen([exe, *sys.argv[3:]], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for exe in sys.argv[1:3]]
same = True
while same:
    a, b = (run.stdout.read(1 << 20) for run in runs)
    same = a == b
    if not a:
        break
for run in runs:
    if not same:
        run.kill()
    run.wait()
if same and any(run.returncode for run in runs):
    sys.exit(2)
sys.exit(0 if same else 1)
' "$BASE" "$NEW" "$@" || status=$?
    case $status in
    0) compared=$((compared + 1)) ;;
    1) compared=$((compared + 1)); echo "DIFFERS: $label"; differ=$((differ + 1)) ;;
    *) echo "FAILED: $label"; differ=$((differ + 1)) ;;
    esac
}

# Tab widths: the default and, for a lexer that takes one, three others.
widths_of() { if "$NEW" --lexer "$1" --tab-width 3 /dev/null > /dev/null 2>&1; then echo "- 1 3 8"; else echo "-"; fi; }

for lexer in "${LEXERS[@]}"; do
    [[ $lexer == semantic ]] && continue
    for format in "${FORMATS[@]}"; do
        for theme in "${THEMES[@]}"; do
            for numbers in no yes; do
                # --line-numbers only where the format shows them
                [[ $numbers == yes ]] && ! "$NEW" --format "$format" --line-numbers /dev/null > /dev/null 2>&1 && continue
                for width in $(widths_of "$lexer"); do
                    options=(--lexer "$lexer" --format "$format" --theme "$theme")
                    [[ $numbers == no ]] || options+=(--line-numbers)
                    [[ $width == - ]] || options+=(--tab-width "$width")
                    for input in "$CORPUS" "$scratch/crlf.c"; do
                        compare "${options[*]} ${input##*/}" "${options[@]}" "$input"
                    done
                done
            done
        done
    done
done

echo "same-output: the lexers but semantic: $compared conversions compared, $differ differ or failed"

# The semantic lexer on whole files, C headers as C, in one theme: the
# lexers above ran in every theme, and a theme changes colours, not where a
# token falls.
semantic() {
    local format width input options
    mapfile -t HEADERS < <(find /usr/include -name '*.h' -type f | sort | head -40)
    mapfile -t GOLDEN < <(find "$ROOT/tests/golden" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | sort)
    for format in "${FORMATS[@]}"; do
        for width in - 3; do
            options=(--lexer semantic --format "$format" --theme "${THEMES[0]}")
            [[ $width == - ]] || options+=(--tab-width "$width")
            for input in "${HEADERS[@]}"; do
                compare "${options[*]} $input" "${options[@]}" --clang-arg=-xc "$input"
            done
            for input in "${GOLDEN[@]}"; do
                compare "${options[*]} $input" "${options[@]}" "$input"
            done
        done
    done
}
[[ " ${LEXERS[*]} " != *" semantic "* ]] || semantic

echo "same-output: $compared conversions compared, $differ differ or failed"
[[ $differ == 0 ]]
