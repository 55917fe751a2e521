#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it as Debian's own tools and a
# user's machine would see it: lintian, its files and control data, the copyright file and the
# changelog, the installed program run from a throw-away root, the manual page, the AppStream data,
# the desktop entry, the file types, the completions, and the viewer as the default for drawings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cd "$build"
rm -f korvane-viewer_*.deb
cpack -G DEB >/dev/null
deb=$(ls korvane-viewer_*.deb)
fail() { echo "package: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
desktop=org.korvane.KorvaneViewer.desktop
metainfo=org.korvane.KorvaneViewer.metainfo.xml
for f in ./usr/bin/korvane-viewer ./usr/share/applications/$desktop ./usr/share/metainfo/$metainfo \
  ./usr/share/mime/packages/korvane-viewer.xml ./usr/share/man/man1/korvane-viewer.1.gz \
  ./usr/share/bash-completion/completions/korvane-viewer ./usr/share/zsh/vendor-completions/_korvane-viewer \
  ./usr/share/icons/hicolor/scalable/apps/korvane-viewer.svg ./usr/share/icons/hicolor/48x48/apps/korvane-viewer.png \
  ./usr/share/doc/korvane-viewer/folders.md ./usr/share/doc/korvane-viewer/copyright \
  ./usr/share/doc/korvane-viewer/changelog.gz ./usr/share/korvane-viewer/locale/de/LC_MESSAGES/default.mo \
  ./usr/share/korvane-viewer/locale/fr/LC_MESSAGES/default.mo; do
  grep -qxF "$f" <<<"$contents" || fail "$deb lacks $f"
done
# Nothing of the build or the tests goes into the package.
if grep -E '\.a$|/include/|test_|bench_' <<<"$contents"; then fail "$deb holds build files"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6pdf6 libzip4 libc6 fonts-liberation2; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = korvane-viewer ] || fail "wrong package name"

# Debian's own judgement: no error and no warning (overrides, each with its reason, are in
# desktop/lintian-overrides).
said=$(lintian --fail-on none --tag-display-limit 0 "$deb" 2>&1) || fail "lintian did not run: $said"
if grep -E '^[EW]: ' <<<"$said"; then fail "lintian finds errors or warnings in $deb"; fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg -x "$deb" "$tmp/root"
usr="$tmp/root/usr"
"$usr/bin/korvane-viewer" --version | grep -q '^korvane-viewer ' || fail "--version"
XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen \
  "$usr/bin/korvane-viewer" --render "$tmp/sample.png" --size 320x240 "$root/samples/pump-unit.kdf"
[ -s "$tmp/sample.png" ] || fail "--render wrote no picture"
# The installed program finds its catalogs: a user who chose German reads its messages in German.
mkdir -p "$tmp/config/QUAV/KorvaneViewer/Ini"
printf '[Main]\nLanguage=de\n' >"$tmp/config/QUAV/KorvaneViewer/Ini/korvane-viewer.ini"
said=$(XDG_CONFIG_HOME="$tmp/config" "$usr/bin/korvane-viewer" --dump "$tmp/missing.kdf" 2>&1 || true)
grep -q 'existiert nicht' <<<"$said" || fail "the installed program does not speak German: $said"

# The copyright file in the machine-readable format, with the licence of LICENSE; the changelog
# readable by Debian's tools, its newest entry the package's version.
doc="$usr/share/doc/korvane-viewer"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names no licence"
grep -qF "$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")" "$doc/copyright" || fail "the copyright file lacks LICENSE's holder"
zcat "$doc/changelog.gz" >"$tmp/changelog"
version=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version) || fail "dpkg-parsechangelog cannot read changelog.gz"
[ "$version" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the changelog is at $version, the package at $(dpkg-deb -f "$deb" Version)"

# Every library the program links carries a notice in the About box; a new one needs its notice
# there (src/shell/AboutBox.cpp) and here. The C and C++ runtimes are the system's own.
for lib in $(readelf -d "$usr/bin/korvane-viewer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  case $lib in
  libc.so.* | libm.so.* | libstdc++.so.* | libgcc_s.so.*) continue ;;
  libQt6*) notice='Qt 6' ;;
  libzip.so.*) notice=libzip ;;
  libcurl*) notice=libcurl ;;
  libcrypto.so.* | libssl.so.*) notice=OpenSSL ;;
  libpng*) notice=libpng ;;
  libjpeg.so.*) notice=libjpeg-turbo ;;
  libz.so.*) notice=zlib ;;
  *) fail "the program links $lib, which has no notice in the About box" ;;
  esac
  grep -qaF "$notice" "$usr/bin/korvane-viewer" || fail "the About box lacks the notice of $notice ($lib)"
done

# The manual page: each usage and each group mode on a line of its own, and the exit statuses.
page=$(zcat "$usr/share/man/man1/korvane-viewer.1.gz" | MANWIDTH=100 man -l - 2>/dev/null)
for line in 'korvane-viewer --render OUT' 'korvane-viewer --dump FILE' 'korvane-viewer --bom' \
  '--group-mode main' '--group-mode none1' '--group-mode sub' '--group-mode none2' 'EXIT STATUS'; do
  awk -v want="$line" '{ sub(/^ +/, "") } index($0, want) == 1 { found = 1 } END { exit !found }' <<<"$page" ||
    fail "the manual page has no line beginning with '$line'"
done

# The AppStream data as software centres read it, and beside the launcher it names (validate-tree
# finds a launchable whose desktop file the package lacks).
appstreamcli validate --no-net "$usr/share/metainfo/$metainfo" >"$tmp/appstream" 2>&1 ||
  fail "appstreamcli rejects $metainfo: $(cat "$tmp/appstream")"
appstreamcli validate-tree --no-net "$tmp/root" >"$tmp/appstream" 2>&1 ||
  fail "appstreamcli rejects the installed tree: $(cat "$tmp/appstream")"

desktop-file-validate "$usr/share/applications/$desktop"
xmllint --noout "$usr/share/mime/packages/korvane-viewer.xml"
mkdir -p "$tmp/share/mime/packages" "$tmp/share/applications"
cp "$usr/share/mime/packages/korvane-viewer.xml" "$tmp/share/mime/packages/"
XDG_DATA_DIRS="$tmp/share" update-mime-database "$tmp/share/mime"
[ -f "$tmp/share/mime/application/x-korvane-diagram.xml" ] || fail "the MIME database did not take the file types"
bash -n "$usr/share/bash-completion/completions/korvane-viewer"
zsh -n "$usr/share/zsh/vendor-completions/_korvane-viewer"

# A file manager asks the MIME database for the default application of a drawing.
cp "$usr/share/applications/$desktop" "$tmp/share/applications/"
update-desktop-database "$tmp/share/applications"
default=$(HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/share" XDG_DATA_DIRS="$tmp/share" \
  XDG_CURRENT_DESKTOP= xdg-mime query default application/x-korvane-diagram)
[ "$default" = "$desktop" ] || fail "the default for drawings is '$default'"
# File managers tell a file's type by the globs of the MIME database.
for glob in 'application/x-korvane-diagram:*.kdf' 'application/x-korvane-symbol:*.sym' \
  'application/x-korvane-packed-diagram:*.kdx'; do
  grep -qF ":$glob" "$tmp/share/mime/globs2" || fail "the MIME database lacks $glob"
done
echo "package: $deb installs, runs and opens drawings ($(du -h "$deb" | cut -f1))"
