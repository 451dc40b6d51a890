#!/usr/bin/env bash
# The program as a desktop gets it, from the build in build/, checked without touching the system:
# `cmake --install` into a temporary folder puts the program, its desktop entry, icon, AppStream file,
# font aliases and copyright file in their standard places; the Debian package is built, its control
# fields read and its files unpacked into a temporary root, where the desktop entry and the AppStream
# file validate, the package depends on every library dpkg-shlibdeps finds its binaries need and on
# what the program loads by name, and the unpacked program shows its window on an Xvfb of its own.
# Nothing is installed, and nothing is left behind.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
app_id=io.cuewright.Cuewright
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop-check: $*" >&2; exit 1; }
files=(bin/cuewright lib/cuewright/libcuewright-audio.so share/applications/$app_id.desktop
       share/icons/hicolor/scalable/apps/$app_id.svg share/metainfo/$app_id.metainfo.xml
       share/cuewright/cuewright-fonts.conf share/doc/cuewright/copyright)

cmake --install "$build" --prefix "$work/stage/usr" >/dev/null
for file in "${files[@]}"; do
  [ -f "$work/stage/usr/$file" ] || fail "cmake --install did not put usr/$file"
done
# --version answers on the terminal, without a display.
version=$(env -u DISPLAY "$work/stage/usr/bin/cuewright" --version)
[ "${version%% *}" = Cuewright ] || fail "--version answered: $version"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(echo "$work"/package/cuewright_*.deb)
[ -f "$deb" ] || fail "cpack made no .deb"
dpkg-deb -I "$deb" >/dev/null || fail "dpkg-deb cannot read the package's control archive"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cuewright ] || fail "the package is named $(field Package)"
[ "$(field Version)" = "${version#* }" ] || fail "the package's version $(field Version) is not the program's ${version#* }"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for $(field Architecture)"

# Unpacked where dpkg-shlibdeps expects a package's files: debian/PACKAGE under a source folder.
unpacked="$work/source/debian/cuewright"
mkdir -p "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -e "$deb" "$work/control"
(cd "$unpacked" && md5sum --quiet -c "$work/control/md5sums") || fail "a file differs from the package's md5sums"
for file in "${files[@]}"; do
  [ -f "$unpacked/usr/$file" ] || fail "the package holds no usr/$file"
done
desktop-file-validate "$unpacked/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$app_id.metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream file names no project licence"

# Every dependency dpkg-shlibdeps reads off the unpacked binaries, version included, and what the
# program loads by name: libmpv, Qt's SVG icon engine, Qt's translations and the look-alike fonts.
printf 'Source: cuewright\n\nPackage: cuewright\nArchitecture: any\n' >"$work/source/debian/control"
shlibs=$(cd "$work/source" && dpkg-shlibdeps -O "$unpacked/usr/bin/cuewright" \
           "$unpacked/usr/lib/cuewright/libcuewright-audio.so")
shlibs=${shlibs#shlibs:Depends=}
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no libraries"
depends=", $(field Depends),"
IFS=',' read -ra needed <<<"$shlibs, libmpv2, libqt6svg6, qt6-translations-l10n, fonts-urw-base35, \
fonts-arphic-ukai, fonts-arphic-uming, fonts-wqy-microhei"
for pkg in "${needed[@]}"; do
  pkg=$(sed "s/^ *//; s/ *$//" <<<"$pkg")
  [[ $depends == *", $pkg,"* ]] || fail "the package does not depend on $pkg: $(field Depends)"
done

# The unpacked program shows its window, having read the font aliases beside it (fontconfig names
# every file it loads when FC_DEBUG asks for its configuration). Settings and the single-instance lock
# are its own, so a Cuewright the user runs neither stands in for it nor sees it.
mkdir -m 700 "$work/runtime"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" FC_DEBUG=1024 \
  PROGRAM="$unpacked/usr/bin/cuewright" LOG="$work/app.log" "$root/scripts/own-display.sh" bash -c '
  "$PROGRAM" >"$LOG" 2>&1 & pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
  timeout 60 xdotool search --sync --onlyvisible --name "^Subwright$" >/dev/null
' || fail "the unpacked program showed no window: $(tail -5 "$work/app.log")"
grep -q "Loading config file from $unpacked/usr/share/cuewright/cuewright-fonts.conf" "$work/app.log" ||
  fail "the unpacked program did not load its font aliases"
echo "desktop-check: installed files valid; package built, unpacked, its dependencies complete, its program started"
