#!/usr/bin/env bash
# Installs, from Debian's archive, whatever the page's build and its tests
# (scripts/web-test.sh) need and this machine does not have yet: Emscripten
# (which brings node), fmt and fast_float, GoogleTest's sources, Chromium,
# Firefox ESR and the Noto CJK fonts; then, from npm, the pinned
# playwright-core and puppeteer-core of tests/web/package-lock.json (neither
# downloads a browser: playwright-core only drives the one given, and
# puppeteer-core has no download step). The list is kept in scripts/deps.sh
# with the others.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
# The page's tests run on node 18 (Debian 12's) and on later versions.
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 18 ]; then
  echo "web: node $(node --version) is too old; the page's tests need node 18 or later" >&2
  exit 1
fi
# Again whenever the lock file changed since the last install.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.quorvel-lock 2>/dev/null; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp tests/web/package-lock.json tests/web/node_modules/.quorvel-lock
fi
