#!/usr/bin/env bash
# What users meet when things go wrong around kestrin-convert, case by case:
# outputs that cannot be written (a full device, a closed pipe, a folder it may
# not write, a read-only or full file system), inputs that cannot be read (a
# folder, no permission, a read error, a file removed mid-run) or are odd
# (NUL bytes, large). Each case checks the exit status, the one-line message
# naming the file and the cause, and that nothing was lost: an existing output
# keeps its bytes, no temporary file is left beside it, and a run that
# succeeds wrote the whole document. Prints a table and exits 1 if a case failed.
#
#   fuzz/faults.sh [PATH/TO/kestrin-convert]      (default: build/cli/kestrin-convert)
#
# Some cases need root: permissions do not stop root, so they run the converter
# as "nobody" (setpriv), or in a private mount namespace (unshare -m) on a small
# or read-only tmpfs. Without root they are reported as skipped.
# The large input is 32 MB (KESTRIN_FAULTS_BIG_MB changes it) and needs that much free in TMPDIR.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
converter=$(realpath "${1:-$root/build/cli/kestrin-convert}")
big_mb=${KESTRIN_FAULTS_BIG_MB:-32}
[ -x "$converter" ] || { echo "faults.sh: $converter: no such program (build it first)" >&2; exit 2; }
# A sanitized converter reports leaks and errors by its exit status too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrin-faults.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# "nobody" must be able to reach the converter and the inputs.
chmod 755 "$scratch"
cp "$converter" "$scratch/kestrin-convert"
bin=$scratch/kestrin-convert

is_root=false
[ "$(id -u)" = 0 ] && is_root=true
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }

# Inputs: a small source, a 1 MB one, and one holding NUL bytes.
printf '#include <stdio.h>\nint main(void) { return 0; } /* a && b */\n' > "$scratch/small.c"
: > "$scratch/medium.c"
while [ "$(stat -c %s "$scratch/medium.c")" -lt 1048576 ]; do
    cat "$root"/engine/*.cpp "$root"/engine/*.h >> "$scratch/medium.c"
done
printf 'int a\0b;\n"x\0y" /* \0 */ // \0\n\0' > "$scratch/nul.c"
chmod 644 "$scratch"/*.c

results=()
failures=0
record() {  # case, what the user sees, verdict ("ok", "FAIL: why", "skipped: why")
    results+=("$1"$'\t'"$2"$'\t'"$3")
    case $3 in ok | skipped*) ;; *) failures=$((failures + 1)) ;; esac
}

# Runs the converter with the given arguments; sets status and message (stderr).
run() {
    "$@" 2> "$scratch/stderr"
    status=$?
    message=$(cat "$scratch/stderr")
}

# The verdict for a failed run: exit status 1, one line naming the file and the reason.
expect_error() {  # file shown, reason
    if [ "$status" != 1 ]; then echo "FAIL: exit status $status, not 1"; return; fi
    if [ "$(printf '%s\n' "$message" | wc -l)" != 1 ]; then echo "FAIL: not one line: $message"; return; fi
    if [[ "$message" != "kestrin-convert: $1: $2" ]]; then echo "FAIL: message '$message'"; return; fi
    echo ok
}

# Fails the verdict when a temporary file was left in folder or file differs from its saved copy.
nothing_lost() {  # verdict, folder, [file saved-copy]
    local verdict=$1 folder=$2
    if [ "$verdict" = ok ] && compgen -G "$folder/.kestrin-convert.*" > /dev/null; then
        verdict="FAIL: temporary file left: $(ls -A "$folder" | grep kestrin-convert)"
    fi
    if [ "$verdict" = ok ] && [ $# -ge 4 ] && ! cmp -s "$3" "$4"; then verdict="FAIL: $3 was changed"; fi
    echo "$verdict"
}

old_output() {  # path: an existing output with known bytes, and its copy in $path.saved
    printf 'an earlier result\n' > "$1"
    cp "$1" "$1.saved"
}

# --- outputs -------------------------------------------------------------

run "$bin" "$scratch/medium.c" -o /dev/full
verdict=$(expect_error /dev/full "No space left on device")
[ -c /dev/full ] || verdict="FAIL: /dev/full is no longer a device"
record "-o /dev/full" "$message" "$verdict"

run "$bin" "$scratch/small.c" > /dev/full
record "standard output is /dev/full" "$message" "$(expect_error "standard output" "No space left on device")"

for ignored in false true; do
    name="reader closes the pipe early"
    $ignored && name="$name, SIGPIPE ignored"
    (
        $ignored && trap '' PIPE
        "$bin" "$scratch/medium.c" 2> "$scratch/stderr" | head -c 100 > /dev/null
        echo "${PIPESTATUS[0]}" > "$scratch/status"
    )
    status=$(cat "$scratch/status") message=$(cat "$scratch/stderr")
    verdict=ok
    [ "$status" = 141 ] || verdict="FAIL: exit status $status, not 141 (SIGPIPE)"
    [ -z "$message" ] || verdict="FAIL: said '$message'"
    record "$name" "nothing; ends by SIGPIPE (status 141)" "$verdict"
done

mkdir -p "$scratch/out"
old_output "$scratch/out/result.html"
run "$bin" "$scratch/small.c" -o "$scratch/small.c/result.html"
record "-o under a regular file" "$message" \
    "$(expect_error "$scratch/small.c/result.html" "Not a directory")"

run "$bin" "$scratch/small.c" -o "$scratch/no-such-folder/result.html"
record "-o in a missing folder" "$message" \
    "$(expect_error "$scratch/no-such-folder/result.html" "No such file or directory")"

# A file-size limit (ulimit -f) stops the write at 64 KB: SIGXFSZ must not kill
# the converter with a half-written temporary file left beside the output.
mkdir -p "$scratch/limited"
old_output "$scratch/limited/result.html"
run bash -c 'ulimit -f 64; exec "$@"' limit "$bin" "$scratch/medium.c" -o "$scratch/limited/result.html"
verdict=$(expect_error "$scratch/limited/result.html" "File too large")
record "-o past the file-size limit (ulimit -f)" "${message:-killed by signal $((status - 128))}" \
    "$(nothing_lost "$verdict" "$scratch/limited" "$scratch/limited/result.html" "$scratch/limited/result.html.saved")"

if $is_root; then
    mkdir -p "$scratch/locked"
    chmod 755 "$scratch/locked"
    old_output "$scratch/locked/result.html"
    chmod 644 "$scratch/locked/result.html"
    run as_nobody "$bin" "$scratch/small.c" -o "$scratch/locked/result.html"
    verdict=$(expect_error "$scratch/locked/result.html" "Permission denied")
    record "-o in a folder it may not write (as nobody)" "$message" \
        "$(nothing_lost "$verdict" "$scratch/locked" "$scratch/locked/result.html" "$scratch/locked/result.html.saved")"

    # A read-only file system, and a full one with an earlier result on it.
    # unshare -m keeps the mounts private to the one command.
    mkdir -p "$scratch/mnt"
    unshare -m bash -c '
        mount -t tmpfs -o size=256k tmpfs "$1/mnt" || exit 99
        printf "an earlier result\n" > "$1/mnt/result.html"
        mount -o remount,ro "$1/mnt"
        "$2" "$1/small.c" -o "$1/mnt/result.html" 2> "$1/stderr"
        echo $? > "$1/status"
        cp "$1/mnt/result.html" "$1/ro-after.html"; ls -A "$1/mnt" > "$1/ro-listing"
        mount -o remount,rw "$1/mnt"
        "$2" "$1/medium.c" -o "$1/mnt/result.html" 2> "$1/stderr-full"
        echo $? > "$1/status-full"
        cp "$1/mnt/result.html" "$1/full-after.html"; ls -A "$1/mnt" > "$1/full-listing"
    ' faults "$scratch" "$bin"
    if [ $? = 99 ]; then
        record "-o on a read-only file system" "-" "skipped: no tmpfs mount here"
        record "-o on a full file system" "-" "skipped: no tmpfs mount here"
    else
        printf 'an earlier result\n' > "$scratch/earlier.html"
        status=$(cat "$scratch/status") message=$(cat "$scratch/stderr")
        verdict=$(expect_error "$scratch/mnt/result.html" "Read-only file system")
        [ "$(cat "$scratch/ro-listing")" = result.html ] || verdict="FAIL: left $(cat "$scratch/ro-listing")"
        cmp -s "$scratch/ro-after.html" "$scratch/earlier.html" || verdict="FAIL: the earlier result changed"
        record "-o on a read-only file system" "$message" "$verdict"

        status=$(cat "$scratch/status-full") message=$(cat "$scratch/stderr-full")
        verdict=$(expect_error "$scratch/mnt/result.html" "No space left on device")
        [ "$(cat "$scratch/full-listing")" = result.html ] || verdict="FAIL: left $(cat "$scratch/full-listing")"
        cmp -s "$scratch/full-after.html" "$scratch/earlier.html" || verdict="FAIL: the earlier result changed"
        record "-o on a file system that fills up" "$message" "$verdict"
    fi
else
    record "-o in a folder it may not write (as nobody)" "-" "skipped: needs root to switch users"
    record "-o on a read-only file system" "-" "skipped: needs root for a private mount"
    record "-o on a file system that fills up" "-" "skipped: needs root for a private mount"
fi

# --- inputs --------------------------------------------------------------

mkdir -p "$scratch/folder"
old_output "$scratch/out/result.html"
run "$bin" "$scratch/folder" -o "$scratch/out/result.html"
record "input is a folder" "$message" "$(nothing_lost "$(expect_error "$scratch/folder" "Is a directory")" \
    "$scratch/out" "$scratch/out/result.html" "$scratch/out/result.html.saved")"

run "$bin" "$scratch/missing.c" -o "$scratch/out/result.html"
record "input missing" "$message" "$(nothing_lost "$(expect_error "$scratch/missing.c" "No such file or directory")" \
    "$scratch/out" "$scratch/out/result.html" "$scratch/out/result.html.saved")"

if $is_root; then
    cp "$scratch/small.c" "$scratch/secret.c"
    chmod 600 "$scratch/secret.c"
    chmod 777 "$scratch/out"
    run as_nobody "$bin" "$scratch/secret.c" -o "$scratch/out/result.html"
    record "input unreadable (as nobody)" "$message" "$(nothing_lost \
        "$(expect_error "$scratch/secret.c" "Permission denied")" \
        "$scratch/out" "$scratch/out/result.html" "$scratch/out/result.html.saved")"
    chmod 755 "$scratch/out"
else
    record "input unreadable (as nobody)" "-" "skipped: needs root to switch users"
fi

# Reading /proc/self/mem from offset 0 fails with EIO: a read error after a successful open.
run "$bin" /proc/self/mem -o "$scratch/out/result.html"
record "input read fails (EIO)" "$message" "$(nothing_lost "$(expect_error /proc/self/mem "Input/output error")" \
    "$scratch/out" "$scratch/out/result.html" "$scratch/out/result.html.saved")"

run "$bin" --header "$scratch/folder" "$scratch/small.c" -o "$scratch/out/result.html"
record "--header is a folder" "$message" "$(nothing_lost "$(expect_error "$scratch/folder" "Is a directory")" \
    "$scratch/out" "$scratch/out/result.html" "$scratch/out/result.html.saved")"

# -o naming the input replaces it, like "sort -o f f": only once the whole
# document is written, so the file is either the old source or the whole document.
cp "$scratch/medium.c" "$scratch/same.c"
"$bin" "$scratch/medium.c" -o "$scratch/same.expected.html"
run "$bin" "$scratch/same.c" -o "$scratch/same.c"
verdict=ok
[ "$status" = 0 ] && [ -z "$message" ] || verdict="FAIL: status $status, '$message'"
cmp -s "$scratch/same.c" "$scratch/same.expected.html" || verdict="FAIL: not the whole document of the old source"
record "-o names the input" "nothing; the source is replaced by its whole document" \
    "$(nothing_lost "$verdict" "$scratch")"

run "$bin" "$scratch/small.c" <&- > /dev/null
verdict=ok
[ "$status" = 0 ] || verdict="FAIL: status $status with a named input and no standard input"
record "standard input closed, INPUT named" "${message:-converts}" "$verdict"

run "$bin" <&- > /dev/null
record "standard input closed, no INPUT" "$message" "$(expect_error "standard input" "Bad file descriptor")"

# The input is removed while it is being read: the open file still holds
# every byte, so the document must be complete. The output is a FIFO so that
# the converter waits, input open, until the file is gone.
cp "$scratch/medium.c" "$scratch/vanishing.c"
"$bin" "$scratch/medium.c" -o "$scratch/expected.html"
mkfifo "$scratch/fifo"
"$bin" "$scratch/vanishing.c" -o "$scratch/fifo" 2> "$scratch/stderr" &
pid=$!
for _ in $(seq 100); do
    ls -l "/proc/$pid/fd" 2> /dev/null | grep -q vanishing.c && break
    sleep 0.05
done
rm "$scratch/vanishing.c"
cat "$scratch/fifo" > "$scratch/vanished.html"
wait "$pid"
status=$? message=$(cat "$scratch/stderr")
verdict=ok
[ "$status" = 0 ] && [ -z "$message" ] || verdict="FAIL: status $status, '$message'"
cmp -s "$scratch/vanished.html" "$scratch/expected.html" || verdict="FAIL: the document differs from the file's"
record "input removed while read" "nothing; the whole document is written" "$verdict"

run "$bin" --fragment "$scratch/nul.c" -o "$scratch/nul.html"
verdict=ok
in_nuls=$(tr -cd '\0' < "$scratch/nul.c" | wc -c)
out_nuls=$(tr -cd '\0' < "$scratch/nul.html" | wc -c)
[ "$status" = 0 ] && [ -z "$message" ] || verdict="FAIL: status $status, '$message'"
[ "$in_nuls" = "$out_nuls" ] || verdict="FAIL: $in_nuls NUL bytes in, $out_nuls out"
record "input holds NUL bytes" "nothing; $out_nuls of $in_nuls NUL bytes passed through" "$verdict"

# Memory stays flat (fuzz/flat-memory.sh): a sanitized converter runs about
# 6 MB/s, so it gets a few tens of MB; scripts/test.sh checks 1 GB on the release build.
memory=$("$root/fuzz/flat-memory.sh" "$bin" "$big_mb" 2> "$scratch/memory-error")
case $? in
    0) record "input of $big_mb MB (file, then pipe)" "nothing; $memory" ok ;;
    2) record "input of $big_mb MB" "-" "skipped: $(sed 's/^[^:]*: //' "$scratch/memory-error")" ;;
    *) record "input of $big_mb MB (file, then pipe)" "$memory" "FAIL: $(sed 's/^[^:]*: //' "$scratch/memory-error")" ;;
esac

# --- the table -----------------------------------------------------------
printf '\n%-48s | %-80s | %s\n' "case" "what the user sees (standard error)" "verdict"
printf '%s\n' "$(printf '%.0s-' {1..150})"
for row in "${results[@]}"; do
    IFS=$'\t' read -r name seen verdict <<< "$row"
    printf '%-48s | %-80s | %s\n' "$name" "${seen//$scratch/\$TMP}" "$verdict"
done
echo
if [ "$failures" -gt 0 ]; then
    echo "faults: $failures case(s) failed"
    exit 1
fi
echo "faults: all cases passed"
