#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds the release in
# build-package/ with Debian's hardening flags, and runs cpack. The .deb's
# path is the last line printed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}

"$root/scripts/install-deps.sh" package

# The flags Debian builds its own packages with (stack protector, fortified
# calls, read-only relocations, immediate binding), as lintian expects them.
# dpkg-buildflags maps the source path to "." in debug info from the current
# directory, hence the cd.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Dates in the manual pages and the package's file times come from the last
# commit (the newest changelog entry outside git), so the same source makes
# the same package. One date per commit, not per release: man-db keeps
# formatted pages while the source page's time is unchanged, so two builds of
# one version must not share it.
if ! SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2> /dev/null); then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/packaging/changelog" -STimestamp)
fi
export SOURCE_DATE_EPOCH

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKESTRIN_BUILD_APP=ON -DKESTRIN_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j "$(nproc)"

rm -f "$build"/kestrin_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/kestrin_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: cpack made no kestrin_*.deb in $build" >&2; exit 1; }
echo "${debs[0]}"
