#!/usr/bin/env bash
# Installs the Debian packages a given part of the build needs, only those
# that are missing. Usage: install-deps.sh build|app|test|bench|paste|package|web
set -euo pipefail

build=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest help2man libclang-16-dev ccache
       zlib1g-dev)
app=(qt6-base-dev qt6-webengine-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libgl-dev fonts-nanum
     fonts-liberation xdg-utils librsvg2-bin)
test=(xvfb xauth clang libclang-rt-14-dev llvm time python3-clang-16 libclang1-16
      desktop-file-utils appstream man-db xdotool x11-utils wmctrl openbox
      python3 python3-html5lib tidy chromium node-dompurify
      at-spi2-core python3-pyatspi dbus-daemon  # tests/a11y: the AT-SPI bus, its client, a private D-Bus session
      poppler-utils  # tests/app/PrintTest: the PDFs read back
      clang-format-14  # scripts/format.sh --check: the version fixed, as another lays some lines out otherwise
      clang-tidy-16 clang-16)  # scripts/tidy.py: the checks, and the same clang's list of each unit's headers
bench=(hyperfine clang-16 highlight source-highlight python3-pygments time valgrind
       universal-ctags)  # scripts/function-lengths.sh
# tests/paste/run-harness.sh: the editors come from npm, Writer and its HTML import from Debian.
# A Node.js from elsewhere that brings its own npm is kept (Debian's npm would conflict with it).
paste=(libreoffice-writer-nogui xclip)
command -v npm >/dev/null || paste+=(nodejs npm)
# The web page (scripts/build-web.sh): emscripten, and node for its tools and
# the page's tests (tests/web/, whose npm packages go into tests/web/node_modules).
web=(emscripten python3)
command -v npm >/dev/null || web+=(nodejs npm)
# scripts/package-test.sh: cpack's shlibdeps, lintian, and the window check.
package=(dpkg-dev lintian man-db xvfb xauth xdotool x11-utils wmctrl openbox)

packages=("${build[@]}")
for part in "$@"; do
  case "$part" in
    build) ;;
    app) packages+=("${app[@]}") ;;
    test) packages+=("${app[@]}" "${test[@]}" "${web[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    paste) packages+=("${paste[@]}") ;;
    package) packages+=("${app[@]}" "${package[@]}") ;;
    web) packages+=("${web[@]}") ;;
    *) echo "install-deps.sh: unknown part '$part' (build, app, test, bench, paste, package or web)" >&2; exit 2 ;;
  esac
done

# One dpkg-query for all of them: one per package took seconds on a busy machine.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another install on the machine holds dpkg's lock for a while: wait for it.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
