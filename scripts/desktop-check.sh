#!/usr/bin/env bash
# The program as a desktop gets it, from the build in build/: `cmake --install` puts the program,
# its desktop entry, icon, AppStream file and font aliases in their standard places, and the
# entry and the AppStream file validate; the Debian package is built, its dependencies checked,
# installed, its program started under an Xvfb of its own until its window shows, and removed.
# Installing needs root (sudo otherwise); the package is removed again whatever happens.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
app_id=io.cuewright.Cuewright
work=$(mktemp -d)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
installed=0
cleanup() {
  [ "$installed" = 0 ] || "${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 cuewright >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "desktop-check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/stage/usr" >/dev/null
for file in bin/cuewright share/applications/$app_id.desktop share/icons/hicolor/scalable/apps/$app_id.svg \
            share/metainfo/$app_id.metainfo.xml share/cuewright/cuewright-fonts.conf lib/cuewright/libcuewright-audio.so \
            share/doc/cuewright/copyright; do
  [ -f "$work/stage/usr/$file" ] || fail "cmake --install did not put usr/$file"
done
desktop-file-validate "$work/stage/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$work/stage/usr/share/metainfo/$app_id.metainfo.xml"
# --version answers on the terminal, without a display.
[ "$(env -u DISPLAY "$work/stage/usr/bin/cuewright" --version)" = "Cuewright 6.0" ] || fail "--version"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(echo "$work"/package/cuewright_*.deb)
[ -f "$deb" ] || fail "cpack made no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libmpv2 libqt6widgets6 libqt6gui6 libxcb-keysyms1 libavformat59 libavcodec59 libswresample4 \
           libqt6svg6 qt6-translations-l10n fonts-urw-base35 fonts-arphic-ukai fonts-arphic-uming fonts-wqy-microhei; do
  [[ ", $depends," == *", $pkg"[\ ,]* ]] || fail "the package does not depend on $pkg: $depends"
done

# One package install at a time on this machine, even from several work trees.
exec 9>/tmp/cuewright-package.lock
flock 9
installed=1
# A run cut short may have left the package behind; apt would keep that one as "already installed".
if dpkg-query -W -f='${Status}' cuewright 2>/dev/null | grep -q 'ok installed'; then
  "${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 cuewright >/dev/null
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
for file in /usr/bin/cuewright /usr/share/applications/$app_id.desktop \
            /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/metainfo/$app_id.metainfo.xml; do
  dpkg -S "$file" >/dev/null || fail "the package did not install $file"
done

# The installed program shows its window, having read the installed font aliases (fontconfig
# names every file it loads when FC_DEBUG asks for its configuration).
XDG_CONFIG_HOME="$work/config" FC_DEBUG=1024 LOG="$work/app.log" "$root/scripts/own-display.sh" bash -c '
  /usr/bin/cuewright >"$LOG" 2>&1 & pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
  timeout 60 xdotool search --sync --onlyvisible --name "^Subwright$" >/dev/null
' || fail "the installed program showed no window"
grep -q "Loading config file from /usr/share/cuewright/cuewright-fonts.conf" "$work/app.log" ||
  fail "the installed program did not load its font aliases"

"${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 cuewright >/dev/null
installed=0
! dpkg-query -W -f='${Status}' cuewright 2>/dev/null | grep -q 'ok installed' || fail "cuewright is still installed"
echo "desktop-check: installed files valid; package built, installed, started, removed"
