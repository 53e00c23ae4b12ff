#!/usr/bin/env bash
# The browser test: installs puppeteer-core when it is missing, then drives the page built in SITE
# with Chromium and with Firefox ESR, comparing its files with the native renderer from the build in RELEASE;
# then, in both again, sessions shared between the page and the native program; then, in Chromium,
# publishing from the page served by the build's gallery server.
set -eu
site=$(cd "$1" && pwd)
release=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
"$here/have_tools.sh"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --no-audit --no-fund)
fi
node "$here/browser_test.mjs" "$site" "$release"
node "$here/session_test.mjs" "$site" "$release"
# The page served by the gallery server, when this build has one.
exec node "$here/gallery_journey.mjs" "$site" "$release"
