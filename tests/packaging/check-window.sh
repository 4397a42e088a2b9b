#!/usr/bin/env bash
# Starts the window on $DISPLAY and checks what the desktop sees of it: a
# window titled Kestrin, carrying our icon at every size rendered at build
# time, whose window class is the one the desktop entry names (so docks match
# the window to its launcher), that it can be maximized, and that it closes
# cleanly when the window manager asks it to. It is started with a file, as
# "Open with" starts it. A display without a window manager (a bare Xvfb) gets openbox
# for the run.
# Usage: check-window.sh KESTRIN_PROGRAM DESKTOP_ENTRY
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: check-window.sh KESTRIN_PROGRAM DESKTOP_ENTRY" >&2
  exit 2
fi
program=$1
entry=$2
sizes=(16 24 32 48 64 128 256)

fail() { echo "check-window: $*" >&2; exit 1; }

# Output is read whole before grep looks at it: grep -q ends at the first
# match, and pipefail would count the writer's broken pipe as a failure.
window_manager_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) && grep -q 'window id' <<< "$check"
}

# Polls CONDITION every 0.1 s for at most SECONDS.
wait_for() {
  local seconds=$1; shift
  local tries=$((seconds * 10))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

wm_pid=""
app_pid=""
# The window keeps its settings under the configuration folder when it
# closes; a check leaves the user's own alone.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  rm -rf "$config"
}
trap cleanup EXIT

# Started or gone: a loaded machine can take many seconds to start it, and
# if it ended, its own words say why.
openbox_started_or_gone() { window_manager_running || ! kill -0 "$wm_pid" 2>/dev/null; }

# Three tries: twice under the sanitizers, beside another window suite,
# openbox could not open a display its Xvfb had just reported ready, and the
# check alone passed every time since. Each failed try is shown.
if ! window_manager_running; then
  for try in 1 2 3; do
    openbox --sm-disable > "$config/openbox.log" 2>&1 &
    wm_pid=$!
    wait_for 60 openbox_started_or_gone && window_manager_running && break
    echo "check-window: openbox try $try did not start on display $DISPLAY: $(tail -n 5 "$config/openbox.log")" >&2
    [ "$try" -lt 3 ] || fail "openbox did not start on display $DISPLAY in three tries"
    sleep 1
  done
fi

# Started as the desktop entry says, with a source to open in place of its
# field code (%F: the files chosen in "Open with").
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ "$exec_line" == *" %F" ]] || fail "$entry's Exec ($exec_line) does not end with %F"
printf 'int opened;\n' > "$config/opened.c"
"$program" "$config/opened.c" &
app_pid=$!

# The toolkit may replace the first native window once the preview's GL
# surface is set up, so a window found can vanish before it is read: reading
# its properties is part of finding it, and a vanished one is looked for again.
window=""
name=""
icons=""
class=""
find_window() {
  kill -0 "$app_pid" 2>/dev/null || fail "$program ended before showing its window"
  local found
  found=$(xdotool search --onlyvisible --name '^Kestrin' 2>/dev/null) || return 1
  window=${found%%$'\n'*}
  name=$(xprop -id "$window" WM_NAME 2>/dev/null) || return 1
  # xprop reads 64 KiB of a property unless told more; the icons hold ~360 KiB.
  icons=$(xprop -len 4000000 -id "$window" _NET_WM_ICON 2>/dev/null) || return 1
  class=$(xprop -id "$window" WM_CLASS 2>/dev/null) || return 1
}
wait_for 60 find_window || fail "no window titled Kestrin appeared within 60 s"
echo "window $window: ${name#*= }"

for size in "${sizes[@]}"; do
  grep -q "Icon ($size x $size)" <<< "$icons" || fail "the window's icon has no ${size}x${size} image"
done
echo "icon sizes: ${sizes[*]}"

wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "$entry names no StartupWMClass"
grep -q "\"$wm_class\"" <<< "$class" ||
  fail "window class${class#*=} is not $entry's StartupWMClass ($wm_class)"
echo "window class: $wm_class"

# Looked up again: the window read above may since have been replaced.
wait_for 60 find_window || fail "the window titled Kestrin went away before it was closed"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
maximized() {
  local state
  state=$(xprop -id "$window" _NET_WM_STATE 2>/dev/null) &&
    grep -q '_NET_WM_STATE_MAXIMIZED_VERT' <<< "$state" && grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' <<< "$state"
}
wait_for 30 maximized || fail "the window manager did not maximize the window"
echo "maximized"
wmctrl -i -c "$window"
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 30 exited || fail "the window was asked to close but the program still runs after 30 s"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status after its window closed"
echo "closed by the window manager, exit status 0"
