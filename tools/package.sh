#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into out/package/, validates its desktop entry and
# AppStream metainfo, runs lintian on it and lists its files.
#   tools/package.sh [--check] [BUILD_DIR]
# --check also fails when the package's file list differs from
# packaging/quendle.files. A new BUILD_DIR (default build-package) is set up
# with Debian's hardening flags and without tests and benchmarks; an existing
# one, such as the test build, is packaged as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
build=${1:-build-package}
tools/setup-deps.sh package

if [ ! -f "$build/CMakeCache.txt" ]; then
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  # CMake reads no CPPFLAGS; _FORTIFY_SOURCE lives there.
  CXXFLAGS="$CPPFLAGS $CXXFLAGS" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCH=OFF
fi
cmake --build "$build" -j2

out=$PWD/out/package
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
deb=$(echo "$out"/quendle_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" control

contents=$out/contents
dpkg-deb -x "$deb" "$contents"
echo "== desktop-file-validate"
# It exits 0 on warnings and hints, such as a missing main category; any remark fails here.
remarks=$(desktop-file-validate "$contents"/usr/share/applications/*.desktop 2>&1) || true
if [ -n "$remarks" ]; then
  echo "$remarks"
  exit 1
fi
echo "== appstreamcli validate"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
echo "== one identity"
# The entry's name, StartupWMClass and Icon, the component's id and launchable
# and the icons' names: one name, which tests/test_application.cpp holds the
# program's application and desktop file name to.
entry=$(echo "$contents"/usr/share/applications/*.desktop)
id=$(basename "$entry" .desktop)
metainfo=$contents/usr/share/metainfo/$id.metainfo.xml
names=$(grep -E '^(StartupWMClass|Icon)=' "$entry" | sort
  grep -oE '<(id|launchable)[^>]*>[^<]*' "$metainfo" | sed -E 's/<(id|launchable)[^>]*>/\1=/'
  find "$contents/usr/share/icons" -type f -printf 'icon=%f\n' | sed -E 's/\.(png|svg)$//' | sort -u)
expected=$(printf 'Icon=%s\nStartupWMClass=%s\nid=%s\nlaunchable=%s.desktop\nicon=%s' \
  "$id" "$id" "$id" "$id" "$id")
if [ "$names" != "$expected" ]; then
  diff -u <(echo "$expected") <(echo "$names")
  exit 1
fi
echo "$id"
echo "== lintian"
lintian --fail-on error,warning "$deb"

echo "== files"
# Directories are left out: they follow from the files.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort \
  >"$out/files"
cat "$out/files"
if [ "$check" = 1 ]; then
  diff -u packaging/quendle.files "$out/files"
  echo "== the file list matches packaging/quendle.files"
fi
