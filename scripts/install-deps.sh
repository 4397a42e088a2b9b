#!/usr/bin/env bash
# Installs the Debian packages a given part of the build needs, only those
# that are missing. Usage: install-deps.sh build|app|test|bench|paste|package
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest help2man libclang-16-dev)
app=(qt6-base-dev qt6-webengine-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev fonts-nanum
     fonts-liberation xdg-utils librsvg2-bin)
test=(xvfb xauth clang libclang-rt-14-dev llvm time python3-clang-16 libclang1-16
      desktop-file-utils appstream man-db xdotool x11-utils wmctrl openbox
      python3 python3-html5lib tidy chromium node-dompurify
      at-spi2-core python3-pyatspi dbus-daemon)  # the last three: tests/a11y (AT-SPI bus, its client, a private D-Bus session)
bench=(hyperfine clang-16 highlight source-highlight python3-pygments time valgrind)
# tests/paste/run-harness.sh: the editors come from npm, Writer and its HTML import from Debian.
# A Node.js from elsewhere that brings its own npm is kept (Debian's npm would conflict with it).
paste=(libreoffice-writer-nogui xclip)
command -v npm >/dev/null || paste+=(nodejs npm)
# scripts/package-test.sh: cpack's shlibdeps, lintian, and the window check.
package=(dpkg-dev lintian man-db xvfb xauth xdotool x11-utils wmctrl openbox)

packages=("${build[@]}")
for part in "$@"; do
  case "$part" in
    build) ;;
    app) packages+=("${app[@]}") ;;
    test) packages+=("${app[@]}" "${test[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    paste) packages+=("${paste[@]}") ;;
    package) packages+=("${app[@]}" "${package[@]}") ;;
    *) echo "install-deps.sh: unknown part '$part' (build, app, test, bench, paste or package)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
