#!/usr/bin/env bash
# Installs the build into a staging folder as a package would, checks the tree, and runs the installed
# program to show that it finds its template where it was installed, not in the build.
# Usage: check-install.sh SOURCE_DIR BUILD_DIR BUILD_PROGRAM APP_ID
set -euo pipefail
source=$1 build=$2 built_program=$3 app_id=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/usr"

expected=$(printf '%s\n' \
  bin/qlm \
  lib/systemd/user/qlm.service \
  share/applications/"$app_id".desktop \
  share/doc/qlm/README.md \
  share/doc/qlm/changelog.gz \
  share/doc/qlm/copyright \
  share/icons/hicolor/scalable/apps/qlm.svg \
  share/man/man1/qlm.1.gz \
  share/metainfo/"$app_id".metainfo.xml \
  share/qlm/QLM4.mdb | sort)
actual=$(cd "$usr" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
[ -x "$usr/bin/qlm" ] || fail "bin/qlm is not executable"
[ "$(find "$stage" -not -path "$usr*" -mindepth 1 | wc -l)" -eq 0 ] || fail "files outside the prefix"

# The installed program, away from any display: its version and the template it would copy.
export QT_QPA_PLATFORM=offscreen HOME="$stage/home" XDG_DATA_HOME="$stage/home/data"
version=$("$usr/bin/qlm" --version)
[[ $version =~ ^qlm\ [0-9]+\.[0-9]+ ]] || fail "--version printed: $version"
"$usr/bin/qlm" --help | grep -q -- '--template' || fail "--help names no --template"
template=$("$usr/bin/qlm" --template) || fail "the installed program finds no template"
[ "$template" = "$usr/share/qlm/QLM4.mdb" ] || fail "the installed program takes $template"
cmp -s "$template" "$build/data/QLM4.mdb" || fail "the installed template differs from the build's"
# The program in the build folder keeps taking the build's copy.
[ "$("$built_program" --template)" = "$build/data/QLM4.mdb" ] || fail "the built program lost its template"
# A build folder moved or copied elsewhere keeps finding its own copy: the program, the build's cache and
# its template in the same places relative to each other.
moved="$stage/moved-build"
relative=$(realpath --relative-to="$build" "$built_program")
mkdir -p "$moved/$(dirname "$relative")" "$moved/data"
cp "$built_program" "$moved/$relative"
cp "$build/CMakeCache.txt" "$moved/"
cp "$build/data/QLM4.mdb" "$moved/data/"
[ "$("$moved/$relative" --template)" = "$moved/data/QLM4.mdb" ] || fail "a moved build folder lost its template"
# With the installed template gone, the installed program reports it rather than reaching for the build's.
rm "$usr/share/qlm/QLM4.mdb"
if "$usr/bin/qlm" --template >/dev/null 2>&1; then fail "the installed program found a template elsewhere"; fi
[ ! -e "$stage/home" ] || fail "--version, --help or --template wrote into the home folder"

warnings=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/qlm.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings:"$'\n'"$warnings"
MANWIDTH=80 man -l "$usr/share/man/man1/qlm.1.gz" 2>/dev/null | grep -q 'LPT1=address' || fail "manual page text"

# Debian's machine-readable copyright file, naming the licence the metainfo states.
copyright=$usr/share/doc/qlm/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright file names no GPL-3+"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo states no project_license"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$source/LICENSE" || fail "no licence text at the root"

# Hints count too: the entry must validate with nothing to say.
said=$(desktop-file-validate "$usr/share/applications/$app_id.desktop" 2>&1) || fail "desktop entry: $said"
[ -z "$said" ] || fail "desktop entry: $said"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml")"
# The user unit, checked by systemd against the staged program and manual page: a copy whose ExecStart
# points into the staging folder, as systemd-analyze checks that the program is there and executable.
unit="$usr/lib/systemd/user/qlm.service"
grep -qx 'ExecStart=/usr/bin/qlm --headless' "$unit" || fail "the unit starts: $(grep ExecStart "$unit")"
grep -qx 'Restart=on-failure' "$unit" || fail "the unit does not restart on failure"
staged_unit="$stage/qlm.service"
sed "s#^ExecStart=/usr/bin/qlm#ExecStart=$usr/bin/qlm#" "$unit" >"$staged_unit"
verify=$(MANPATH="$usr/share/man" systemd-analyze verify "$staged_unit" 2>&1) || fail "systemd-analyze verify: $verify"
[ -z "$verify" ] || fail "systemd-analyze verify warns: $verify"
echo "installed tree, program, manual page, desktop entry, metainfo and user unit are sound"
