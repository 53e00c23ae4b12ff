#!/usr/bin/env bash
# Says which tool the browser test lacks and exits 77 (skipped) without it: emscripten and Debian's
# node-acorn to build the page, Node.js and npm to drive it, Chromium and Firefox ESR to run it.
set -u
node_path=${EMSCRIPTEN_NODE_PATH:-/usr/share/nodejs}
chromium=${CHROMIUM:-/usr/bin/chromium}
firefox=${FIREFOX:-/usr/bin/firefox-esr}
skip() { echo "SKIP: the browser test needs $1 ($2)"; exit 77; }
command -v emcc >/dev/null || skip "emscripten" "apt-get install emscripten"
[ -d "$node_path/acorn" ] || skip "node-acorn in $node_path" "apt-get install node-acorn"
command -v node >/dev/null || skip "Node.js" "apt-get install nodejs"
command -v npm >/dev/null || skip "npm" "apt-get install npm"
[ -x "$chromium" ] || skip "Chromium at $chromium" "apt-get install chromium, or set CHROMIUM"
[ -x "$firefox" ] || skip "Firefox ESR at $firefox" "apt-get install firefox-esr, or set FIREFOX"
exit 0
