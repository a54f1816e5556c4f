#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/setup-deps.sh against fake id, dpkg-query, sudo and apt-get: what it
# installs as root or through a sudo that asks no password, and what it says
# and how it fails without either. No package is touched, no network used.
#   test_setup_deps.sh PATH/TO/setup-deps.sh
set -uo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The few real tools the script may run; everything else comes from fakes.
mkdir -p "$work/tools"
for tool in bash env grep cat; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool"
done

# $1: the user id; $2: "none", "password" or "free"; $3: installed packages.
make_fakes() {
  local bin=$work/bin
  rm -rf "$bin" "$work/apt.log"
  mkdir -p "$bin"
  echo $3 >"$work/installed"
  # Under the fake sudo, FAKE_ROOT makes every later id say root.
  printf '#!/bin/bash\n[ -n "${FAKE_ROOT:-}" ] && echo 0 || echo %s\n' "$1" >"$bin/id"
  cat >"$bin/dpkg-query" <<EOF
#!/bin/bash
read -r -a installed <"$work/installed"
for p in "\${installed[@]}"; do
  [ "\${@: -1}" = "\$p" ] && { echo -n "install ok installed"; exit 0; }
done
echo "dpkg-query: no packages found matching \${@: -1}" >&2
exit 1
EOF
  cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "\$(id -u) \${DEBIAN_FRONTEND:-} \$*" >>"$work/apt.log"
EOF
  case $2 in
  password)
    printf '#!/bin/bash\necho "sudo: a password is required" >&2\nexit 1\n' >"$bin/sudo"
    ;;
  free)
    printf '#!/bin/bash\n[ "$1" = -n ] && shift\nFAKE_ROOT=1 "$@"\n' >"$bin/sudo"
    ;;
  esac
  chmod +x "$bin"/*
}

# Runs the script with the fakes; sets status, out and err.
run() {
  DEBIAN_FRONTEND= PATH=$work/bin:$work/tools bash "$script" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

check() { # name, condition
  if ! eval "$2"; then
    echo "FAIL $1: $2" >&2
    echo "  exit $status; stdout: $out" >&2
    echo "  stderr: $err" >&2
    [ -f "$work/apt.log" ] && echo "  apt-get: $(cat "$work/apt.log")" >&2
    failures=$((failures + 1))
  fi
}

all_build="g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
  fonts-wine fonts-liberation2 fonts-dejavu-core libcadical-dev qt6-svg-dev"
all_installed="$all_build clang-format dpkg-dev lintian desktop-file-utils appstream clang
  libclang-rt-14-dev"

# Without root and without sudo: the missing packages and the command, no install.
for sudo in none password; do
  make_fakes 1000 $sudo "${all_build/libcadical-dev/}"
  run fuzz
  name="user, sudo $sudo"
  check "$name: fails" '[ "$status" -ne 0 ] && [ "$status" -ne 127 ]'
  check "$name: names them" '[[ $err == *"Missing packages: libcadical-dev clang libclang-rt-14-dev"* ]]'
  check "$name: nothing installed" '[ ! -f "$work/apt.log" ]'
done
make_fakes 1000 password "$all_build"
run format package
check "with sudo: the command" \
  '[[ $err == *"sudo apt-get install -y -q --no-install-recommends clang-format dpkg-dev lintian desktop-file-utils appstream"* ]]'
make_fakes 1000 none "$all_build"
run xvfb
check "without sudo: the command as root" '[[ $err == *"su -c "?"apt-get install"*" xvfb"?* ]]'

# With root, or a sudo that needs no password: installed as before.
for way in "0 none" "1000 free"; do
  read -r uid sudo <<<"$way"
  make_fakes "$uid" "$sudo" "${all_build/qt6-svg-dev/}"
  run
  name="uid $uid, sudo $sudo"
  check "$name: succeeds" '[ "$status" -eq 0 ]'
  check "$name: updates as root" 'grep -qx "0  update -q" "$work/apt.log"'
  check "$name: installs as root" \
    'grep -qx "0 noninteractive install -y -q --no-install-recommends qt6-svg-dev" "$work/apt.log"'
done

# Nothing missing: nothing to do, even for a plain user.
make_fakes 1000 none "$all_installed"
run format package fuzz
check "all installed: succeeds" '[ "$status" -eq 0 ] && [ -z "$err" ]'
check "all installed: nothing installed" '[ ! -f "$work/apt.log" ]'

[ "$failures" -eq 0 ] && echo "setup-deps: all cases passed"
exit $((failures > 0))
