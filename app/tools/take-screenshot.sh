#!/bin/sh
# Starts the window under Xvfb (or on the display there is), brings the
# sample source in, converts it and saves a screenshot once the preview shows
# the result. Options before the build directory go to the session:
# --lang ko|en, --format NAME, --lexer NAME, --theme NAME, --clang-options TEXT,
# --select N-M mark|alone, --read-diffs, --one-click, --scroll-end,
# --page main|settings, --maximized (a window manager must run), --sample FILE;
# and --dark-desktop: the desktop set to dark, as a KDE session tells Qt
# (kdeglobals-dark in a configuration folder of its own).
#
#   app/tools/take-screenshot.sh [OPTIONS] [BUILD_DIR] [OUTPUT.png]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
sample=$here/sample.c
set -- "$@" ""
options=
clang_options=
dark_desktop=
while [ $# -gt 1 ]; do
  case "$1" in
    --lang|--format|--lexer|--theme|--page) options="$options $1 $2"; shift 2 ;;
    --select) options="$options $1 $2 $3"; shift 3 ;;
    --clang-options) clang_options=$2; shift 2 ;;
    --one-click|--scroll-end|--maximized|--read-diffs) options="$options $1"; shift ;;
    --sample) sample=$2; shift 2 ;;
    --dark-desktop) dark_desktop=1; shift ;;
    *) break ;;
  esac
done
build=${1:-build-app}
output=${2:-$here/../../docs/screenshot.png}
tool=$build/app/tools/kestrin-screenshot
[ -x "$tool" ] || { echo "$tool is missing: build the project first" >&2; exit 1; }

[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -n "$dark_desktop" ]; then
  config=$(mktemp -d "${TMPDIR:-/tmp}/kestrin-desktop.XXXXXX")
  trap 'rm -rf "$config"' EXIT
  cp "$here/kdeglobals-dark" "$config/kdeglobals"
  export XDG_CONFIG_HOME="$config" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
fi
mkdir -p "$(dirname "$output")"
# shellcheck disable=SC2086 # the options are words of our own making
if [ -n "$clang_options" ]; then
  sh "$here/../../tests/app/run-headless.sh" "$tool" $options --clang-options "$clang_options" "$sample" "$output"
else
  sh "$here/../../tests/app/run-headless.sh" "$tool" $options "$sample" "$output"
fi
echo "saved $output"
