#!/usr/bin/env bash
# Builds the Debian package from a staged install, as dpkg-buildpackage would lay it out: the
# programs built with Debian's hardening flags and stripped, manual pages compressed, the copyright
# and changelog under /usr/share/doc, and dependencies read off the binaries by dpkg-shlibdeps. The
# window module's libraries (SDL2) are recommended, not required: without them the module does not
# load and the program uses the terminal.
#
# Usage: tools/make_package.sh OUT-DIR [JOBS]   (writes OUT-DIR/zorvane_VERSION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${2:-$(nproc)}
build=build/package-build
stage=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$stage" "$scratch"' EXIT

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-architecture; do
    command -v "$tool" >/dev/null || { echo "make package needs $tool (Debian's dpkg-dev)" >&2; exit 1; }
done

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
targets="zorvane zorvane-render zorvane-gallery"
grep -q '^ZORVANE_HTTPLIB_FOUND:INTERNAL=1' "$build/CMakeCache.txt" || {
    echo "make package needs the gallery server: install libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev" >&2
    exit 1
}
grep -q '^ZORVANE_SDL_FOUND:INTERNAL=1' "$build/CMakeCache.txt" && targets="$targets zorvane_window"
cmake --build "$build" -j "$jobs" --target $targets >/dev/null
DESTDIR="$stage" cmake --install "$build" --strip >/dev/null
# What dh_strip also takes out: the compilers' notes, which nothing at run time reads.
find "$stage/usr/bin" "$stage/usr/lib" -type f -exec objcopy --remove-section=.comment --remove-section=.note {} \;

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
module=$(find "$stage/usr/lib" -name zorvane-window.so)
[ -n "$module" ] || { echo "make package needs the window display: install libsdl2-dev and libsdl2-ttf-dev" >&2; exit 1; }

# The gallery's systemd unit, which nothing enables: the package installs no maintainer scripts.
install -D -m 0644 docs/zorvane-gallery.service "$stage/lib/systemd/system/zorvane-gallery.service"

# Debian's layout: compressed manual pages, the copyright and a changelog beside them.
find "$stage/usr/share/man" -type f -exec gzip -9n {} +
doc="$stage/usr/share/doc/zorvane"
mkdir -p "$doc"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: zorvane"
    echo
    echo "Files: *"
    echo "Copyright: 2026 The Zorvane developers"
    echo "License: Expat"
    sed -n '/^Permission/,$p' LICENSE | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"
{
    echo "zorvane ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- The Zorvane developers <zorvane@zorvane.org>  $(date -R -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n >"$doc/changelog.gz"

# Dependencies from the binaries: the programs' libraries are required, the module's recommended.
mkdir -p "$scratch/debian"
printf 'Source: zorvane\n\nPackage: zorvane\nArchitecture: any\n' >"$scratch/debian/control"
shlibs=$(cd "$scratch" && dpkg-shlibdeps -O -e"$stage/usr/bin/zorvane" -e"$stage/usr/bin/zorvane-render" -e"$stage/usr/bin/zorvane-gallery" \
    -dRecommends -e"$module" 2>/dev/null)
depends=$(echo "$shlibs" | sed -n 's/^shlibs:Depends=//p')
recommends=$(echo "$shlibs" | sed -n 's/^shlibs:Recommends=//p')
recommends="${recommends:+$recommends, }fonts-dejavu-core"

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/"*
mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr lib -type f -exec md5sum {} + | sort -k2) >"$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: zorvane
Version: $version
Architecture: $arch
Maintainer: The Zorvane developers <zorvane@zorvane.org>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: $recommends
Section: graphics
Priority: optional
Description: breed pictures from random expressions of X and Y
 Zorvane grows random integer expressions over X and Y and shows each as a
 256-colour picture, nine at a time in a keypad grid. Pick one and breed eight
 mutants of it, or let the pictures evolve by themselves until a key is
 pressed. Trees are saved as text and pictures exported as Targa images;
 zorvane-render draws saved trees in colour at any size as PNG, and
 zorvane-gallery serves published pictures with their lineage (a systemd unit,
 disabled until enabled).
 .
 It runs in a window (SDL2), in a terminal (sixel, kitty graphics or half
 blocks) or from piped keys, and is reproducible from its seed.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
rm -f "$out"/zorvane_*_"$arch".deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/zorvane_${version}_${arch}.deb" >/dev/null
echo "$out/zorvane_${version}_${arch}.deb"
