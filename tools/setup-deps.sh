#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, only those still missing.
#   tools/setup-deps.sh [GROUP | PACKAGE]...
# The build's packages are always checked; a group adds the tools of a later
# stage, so that a run can check everything before it builds anything:
#   format   clang-format            package  the Debian package's checkers
#   fuzz     clang and libFuzzer
# As root, or with a sudo that asks no password, it installs what is missing.
# Otherwise it installs nothing: it names the missing packages and the command
# that installs them, and fails.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
          fonts-wine fonts-liberation2 fonts-dejavu-core libcadical-dev qt6-svg-dev)
for wanted in "$@"; do
  case $wanted in
  format) packages+=(clang-format) ;;
  package) packages+=(dpkg-dev lintian desktop-file-utils appstream) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  *) packages+=("$wanted") ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages: ${missing[*]}" >&2
  if command -v sudo >/dev/null; then
    echo "Install them with: sudo ${install[*]}" >&2
  else
    echo "Install them as root with: su -c '${install[*]}'" >&2
  fi
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
# sudo clears the environment; env sets the variable past it.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
