#!/usr/bin/env bash
# Builds the Debian package and tries it as a user would, on this machine:
# installs it with apt-get, converts a real source with the installed
# kestrin-convert, starts the installed window under Xvfb and checks it, then
# removes the package again (also when a step fails) and runs lintian on it,
# which must report no errors. Ends with a summary. Needs root or sudo.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

summary=()
step=""
installed=no
scratch=$(mktemp -d)

begin() { step=$1; printf '\n== %s\n' "$step"; }
passed() { summary+=("ok    $step${1:+: $1}"); }

finish() {
  local status=$?
  if [ "$status" -ne 0 ]; then summary+=("FAIL  $step"); fi
  if [ "$installed" = yes ]; then
    step="remove the package after the failure"
    printf '\n== %s\n' "$step"
    if "${sudo[@]}" apt-get remove -y -qq kestrin; then passed; else summary+=("FAIL  $step"); fi
  fi
  rm -rf "$scratch"
  printf '\n== Summary\n'
  printf '%s\n' "${summary[@]}"
  if [ "$status" -eq 0 ]; then echo "package test passed"; else echo "package test FAILED"; fi
  exit "$status"
}
trap finish EXIT

if dpkg-query -W -f='${Status}' kestrin 2>/dev/null | grep -q "install ok installed"; then
  step="check that kestrin is not installed yet"
  echo "package-test.sh: kestrin is installed already; remove it first (apt-get remove kestrin)," \
       "as this test removes the package it installs" >&2
  exit 1
fi

begin "build the package"
"$root/scripts/package.sh" | tee "$scratch/build.log"
deb=$(tail -n 1 "$scratch/build.log")
version=$(dpkg-deb -f "$deb" Version)
passed "$(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

begin "install it with apt-get"
installed=yes
"${sudo[@]}" apt-get install -y -qq "$deb"
for file in /usr/bin/kestrin /usr/bin/kestrin-convert \
            /usr/share/applications/org.example.kestrin.desktop \
            /usr/share/metainfo/org.example.kestrin.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/kestrin.png \
            /usr/share/icons/hicolor/scalable/apps/kestrin.svg \
            /usr/share/man/man1/kestrin.1.gz /usr/share/man/man1/kestrin-convert.1.gz \
            /usr/share/doc/kestrin/copyright /usr/share/doc/kestrin/changelog.gz; do
  [ -f "$file" ] || { echo "$file is missing after the install" >&2; exit 1; }
done
passed "$(dpkg-query -W -f='${binary:Package} ${Version}' kestrin), $(dpkg -L kestrin | wc -l) paths"

begin "kestrin-convert --version"
version_line=$(/usr/bin/kestrin-convert --version)
echo "$version_line"
[ "$version_line" = "kestrin-convert (Kestrin) $version" ] ||
  { echo "expected 'kestrin-convert (Kestrin) $version'" >&2; exit 1; }
passed "$version_line"

begin "convert /usr/include/stdio.h with /usr/bin/kestrin-convert"
/usr/bin/kestrin-convert /usr/include/stdio.h -o "$scratch/stdio.html"
# The converter's colours (blue keywords, green comments and preprocessor
# lines, magenta numbers) inside the default page's <pre> block.
for markup in '<FONT COLOR=#0000FF>extern' '<FONT COLOR=#008000>' '<FONT COLOR=#FF00FF>' '<pre' '</TABLE>'; do
  grep -qF "$markup" "$scratch/stdio.html" || { echo "the output has no $markup" >&2; exit 1; }
done
passed "$(wc -c < "$scratch/stdio.html") bytes, $(grep -o '<FONT COLOR=' "$scratch/stdio.html" | wc -l) colour tags"

begin "man kestrin-convert"
# -E keeps man-db from caching the formatted page, which would outlive the package.
MANWIDTH=80 man -E UTF-8 kestrin-convert > "$scratch/man.txt"
sed -n '1,8p' "$scratch/man.txt"
grep -q 'kestrin-convert - turn C and C++ source into coloured HTML' "$scratch/man.txt" ||
  { echo "the installed manual page has no NAME line" >&2; exit 1; }
passed "$(wc -l < "$scratch/man.txt") lines"

begin "start /usr/bin/kestrin under Xvfb and close it"
# The preview's browser engine refuses to start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
  bash "$root/tests/packaging/check-window.sh" /usr/bin/kestrin \
  /usr/share/applications/org.example.kestrin.desktop 2> "$scratch/window.log" ||
  { cat "$scratch/window.log" >&2; exit 1; }
passed "window shown with its icon, closed cleanly"

begin "remove the package"
"${sudo[@]}" apt-get remove -y -qq kestrin
installed=no
[ ! -e /usr/bin/kestrin ] && [ ! -e /usr/bin/kestrin-convert ] ||
  { echo "the programs are still there after the removal" >&2; exit 1; }
passed

begin "lintian"
lintian_status=0
lintian --display-info "$deb" > "$scratch/lintian.txt" 2>&1 || lintian_status=$?
cat "$scratch/lintian.txt"
errors=$(grep -c '^E:' "$scratch/lintian.txt" || true)
warnings=$(grep -c '^W:' "$scratch/lintian.txt" || true)
infos=$(grep -c '^I:' "$scratch/lintian.txt" || true)
[ "$errors" -eq 0 ] || { echo "lintian reports $errors errors" >&2; exit 1; }
# Without errors a non-zero status means lintian itself failed.
[ "$lintian_status" -eq 0 ] || { echo "lintian failed with status $lintian_status" >&2; exit 1; }
passed "$errors errors, $warnings warnings, $infos notes"
