#!/usr/bin/env bash
# The web page's and module's tests: builds the page (scripts/build-web.sh),
# installs their npm packages into tests/web/node_modules (never committed)
# and runs them with node's test runner against the release converter.
# Usage: tests/web/run.sh [BUILD_DIR]   (default build/, for its kestrin-convert)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
here=$root/tests/web

"$root/scripts/build-web.sh"
(cd "$here" && npm install --no-audit --no-fund --ignore-scripts --no-package-lock --loglevel=error)
export KESTRIN_CONVERT=$build/cli/kestrin-convert KESTRIN_SITE=${BUILD_WEB_DIR:-$root/build-web}/site
cd "$here"
node --test --test-reporter=spec same-bytes.test.mjs markdown.test.mjs page.test.mjs
