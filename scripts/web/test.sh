#!/usr/bin/env bash
# `make web-test`: the page in Debian's headless Chromium (test/page_test.mjs),
# after `make web`. playwright-core comes from npm (scripts/web/package.json,
# its lock beside it); the browser is Debian's, never one downloaded.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ ! -d scripts/web/node_modules/playwright-core ]; then
  npm ci --prefix scripts/web --no-audit --no-fund
fi
node scripts/web/test/page_test.mjs build/web
