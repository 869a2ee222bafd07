#!/usr/bin/env bash
# The browser build's benchmarks, in headless Chromium: page load to the first splash frame
# (a returning player's visit, median of three) beside a fresh install's first frame, and
# the gzipped transfer size of everything the page loads (target at most 3 MB).
# Builds with scripts/web.sh first; scripts/test-web.sh installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node web/test-web.mjs bench build-web
