#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks that it holds exactly the expected files,
# that the manual pages format without warnings, that the installed program starts and quits
# from piped keys, and that the installed renderer renders a tree file that the program wrote.
#
# Usage: tools/check_install.sh BUILD-DIR window|terminal
set -u
build=$1
kind=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$root" cmake --install "$build" --prefix /usr/local >/dev/null || { echo "FAIL: install"; exit 1; }

expected="usr/local/bin/zorvane
usr/local/bin/zorvane-render
usr/local/share/man/man1/zorvane-render.1
usr/local/share/man/man6/zorvane.6"
pages="man6/zorvane.6 man1/zorvane-render.1"
# The gallery server, when its libraries were found.
if [ -x "$build/src/gallery/zorvane-gallery" ]; then
    expected="$expected
usr/local/bin/zorvane-gallery
usr/local/share/man/man1/zorvane-gallery.1"
    pages="$pages man1/zorvane-gallery.1"
fi
if [ "$kind" = window ]; then
    expected="$expected
usr/local/lib/zorvane/zorvane-window.so
usr/local/share/applications/org.zorvane.Zorvane.desktop
usr/local/share/metainfo/org.zorvane.Zorvane.metainfo.xml
usr/local/share/icons/hicolor/128x128/apps/zorvane.png"
fi
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$actual" = "$(echo "$expected" | sort)" ] || fail "installed files differ: got
$actual"

if command -v man >/dev/null; then
    for page in $pages; do
        warnings=$(man --warnings -l "$root/usr/local/share/man/$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "manual page $page warnings: $warnings"
    done
fi
if [ "$kind" = window ]; then
    grep -q '^Terminal=false$' "$root/usr/local/share/applications/org.zorvane.Zorvane.desktop" || fail "desktop entry runs in a terminal"
    head -c 8 "$root/usr/local/share/icons/hicolor/128x128/apps/zorvane.png" | od -An -c | grep -q 'P   N   G' || fail "icon is not a PNG"
fi

transcript=$(cd "$root" && printf ' q' | env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/local/bin/zorvane" 2>&1)
status=$?
[ "$status" = 1 ] || fail "installed program exited with $status"
echo "$transcript" | grep -q "Thanks for using Zorvn." || fail "installed program did not say goodbye"

work=$(mktemp -d)
(cd "$work" && printf ' gwq' | env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/local/bin/zorvane" >/dev/null 2>&1)
(cd "$work" && "$root/usr/local/bin/zorvane-render" -o again.tga OutPut.pt) || fail "installed renderer failed"
cmp -s "$work/OutPut.tga" "$work/again.tga" || fail "installed renderer's Targa differs from the program's export"
rm -rf "$work"

# The window module is loaded from the install tree when a desktop announces itself (SDL's dummy
# driver opens no window, so the program goes on without one), and SDL is not loaded at all without.
loaded() { (cd "$root" && printf ' q' | env -u DISPLAY -u WAYLAND_DISPLAY "$@" LD_DEBUG=files "$root/usr/local/bin/zorvane" 2>&1 >/dev/null); }
if loaded | grep -q 'libSDL2'; then fail "SDL loaded without a desktop"; fi
if [ "$kind" = window ]; then
    loaded SDL_VIDEODRIVER=dummy | grep -q "file=$root/usr/local/bin/../lib/zorvane/zorvane-window.so" ||
        fail "window module not loaded from the install tree"
fi

if [ "$failures" -eq 0 ]; then echo "install tree: passed"; fi
exit $((failures > 0))
