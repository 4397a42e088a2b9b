#!/bin/sh
# Runs atspi_walk.py in a D-Bus session of its own (where the AT-SPI bus is
# started on demand) and on a private Xvfb when there is no display.
#
#   run-walk.sh PYTHON SUBJECT LANGUAGE [OUTPUT]
here=$(cd "$(dirname "$0")" && pwd)
python=$1
shift
# Qt joins the AT-SPI bus without a screen reader asking for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0
exec dbus-run-session -- sh "$here/../app/run-headless.sh" "$python" "$here/atspi_walk.py" "$@"
