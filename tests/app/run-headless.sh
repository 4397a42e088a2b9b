#!/bin/sh
# Runs a GUI test on the display there is, or on a private Xvfb server when
# there is none (CI, a terminal over ssh).
#
# Each test gets its own server on a display number drawn at random (another
# is drawn if that one is taken), and Xvfb says the number once it accepts
# clients (-displayfd). Not the lowest free number, which Xvfb would pick
# itself: a test could then take the number of a server that is just ending,
# whose exit can remove the socket file the new server made.
# Only holders of a fresh cookie may connect, and no TCP port is opened.
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$@"
fi
for tool in Xvfb xauth mcookie; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run-headless.sh: no display, and $tool is missing (Debian: apt-get install xvfb xauth util-linux)" >&2
    exit 1
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kestrin-xvfb.XXXXXX") || exit 1
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie in its file whatever display it names; the
# client's file names the display the server chose.
cookie=$(mcookie)
xauth -q -f "$scratch/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
mkfifo "$scratch/ready"
number=
for _ in 1 2 3 4 5 6 7 8; do
  display=$(( $(od -An -N2 -tu2 /dev/urandom) % 30000 + 100 ))
  Xvfb ":$display" -displayfd 3 -auth "$scratch/server" -nolisten tcp -screen 0 1280x1024x24 \
    3>"$scratch/ready" >/dev/null 2>"$scratch/xvfb.log" &
  server=$!
  read -r number <"$scratch/ready"
  [ -n "$number" ] && break
  wait "$server" 2>/dev/null
  server=
done
if [ -z "$number" ]; then
  echo "run-headless.sh: Xvfb did not start: $(tail -n 5 "$scratch/xvfb.log")" >&2
  exit 1
fi
xauth -q -f "$scratch/client" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null

DISPLAY=":$number" XAUTHORITY="$scratch/client" "$@"
status=$?
exit "$status"
