#!/usr/bin/env bash
# The package's journey on this machine, as root: Debian's checks on the .deb, then install it,
# use the installed programs, and remove it, leaving none of its files behind.
#
# Usage: tools/check_package.sh PACKAGE.deb BUILT-PROGRAM
# Exits 77 (skipped) when not run as root, since it installs into the system.
set -u
deb=$(realpath "$1")
built=$(realpath "$2")
if [ "$(id -u)" != 0 ]; then echo "SKIP: installing a package needs root"; exit 77; fi
for tool in lintian appstreamcli desktop-file-validate dpkg apt-get; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's own checks: lintian with no error or warning, AppStream and the desktop entry clean.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
echo "lintian: $(grep -v 'running with root privileges' "$work/lintian" || echo no tags)"
dpkg-deb -x "$deb" "$work/contents"
appstreamcli validate --no-net "$work"/contents/usr/share/metainfo/*.metainfo.xml >"$work/appstream" 2>&1 ||
    fail "appstreamcli: $(cat "$work/appstream")"
desktop=$(echo "$work"/contents/usr/share/applications/*.desktop)
messages=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$messages" ] || fail "desktop-file-validate: $messages"

dpkg -r zorvane >/dev/null 2>&1
dpkg -i "$deb" >/dev/null 2>&1 || DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q >/dev/null ||
    fail "the package did not install"
dpkg-query -W -f='${Status}' zorvane 2>/dev/null | grep -q "install ok installed" || { fail "not installed"; exit 1; }
installed=$(dpkg -L zorvane)

# The installed programs: the same version as the build, the same piped runs, a tree file rendered.
[ "$(/usr/bin/zorvane --version)" = "$("$built" --version)" ] || fail "installed --version differs from the build's"
"$(dirname "$0")/piped_diff.sh" "$built" /usr/bin/zorvane 50 >"$work/piped" 2>&1 ||
    fail "installed program's piped runs differ from the build's: $(tail -3 "$work/piped")"
mkdir "$work/run"
(cd "$work/run" && printf ' gwq' | env -u DISPLAY -u WAYLAND_DISPLAY zorvane >/dev/null 2>&1)
(cd "$work/run" && zorvane-render -o again.tga OutPut.pt && zorvane-render --palette cube OutPut.pt) ||
    fail "installed zorvane-render failed"
cmp -s "$work/run/OutPut.tga" "$work/run/again.tga" || fail "installed renderer's Targa differs from the export"
[ -s "$work/run/OutPut.png" ] || fail "installed renderer wrote no PNG"
# The gallery server answers its health check from a database of its own, and its unit is not
# enabled by installing.
[ "$(zorvane-gallery --version)" = "zorvane-gallery $("$built" --version | sed -n '1s/.* //p')" ] ||
    fail "installed zorvane-gallery --version: $(zorvane-gallery --version)"
(cd "$work/run" && { zorvane-gallery --listen 127.0.0.1:0 --database sqlite:gallery.db >/dev/null 2>gallery.log & echo $! >gallery.pid; })
for _ in $(seq 100); do grep -q serving "$work/run/gallery.log" && break; sleep 0.1; done
port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/run/gallery.log")
[ -n "$port" ] && python3 -c "import urllib.request, sys; sys.exit(urllib.request.urlopen('http://127.0.0.1:$port/healthz').status != 200)" ||
    fail "installed zorvane-gallery did not answer /healthz: $(cat "$work/run/gallery.log")"
gallery=$(cat "$work/run/gallery.pid")
kill -TERM "$gallery"
for _ in $(seq 100); do kill -0 "$gallery" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$gallery" 2>/dev/null || { kill -KILL "$gallery"; fail "installed zorvane-gallery did not end on SIGTERM"; }
[ -f /lib/systemd/system/zorvane-gallery.service ] || fail "the gallery's systemd unit is missing"
! ls /etc/systemd/system/*.wants/zorvane-gallery.service >/dev/null 2>&1 || fail "the gallery's unit was enabled"
for page in /usr/share/man/man6/zorvane.6.gz /usr/share/man/man1/zorvane-render.1.gz /usr/share/man/man1/zorvane-gallery.1.gz; do
    [ -f "$page" ] || fail "manual page $page missing"
done

# The menu entry starts an installed program and shows an installed icon.
entry=/usr/share/applications/$(basename "$desktop")
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$(command -v "$program")" = /usr/bin/zorvane ] || fail "desktop entry runs '$program', not /usr/bin/zorvane"
ls /usr/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 || fail "desktop entry's icon '$icon' is not installed"

dpkg -r zorvane >/dev/null || fail "dpkg -r failed"
left=""
while IFS= read -r path; do
    # A link to a folder is the system's own (/lib to usr/lib on a merged /usr), not the package's.
    if [ -f "$path" ] || { [ -L "$path" ] && [ ! -d "$path" ]; }; then left="$left $path"; fi
    case "$path" in */zorvane | */zorvane/*) [ -d "$path" ] && left="$left $path" ;; esac
done <<<"$installed"
[ -z "$left" ] || fail "left behind after dpkg -r:$left"

if [ "$failures" -eq 0 ]; then echo "package: installed, used and removed"; fi
exit $((failures > 0))
