#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/check-license.sh on a copy of the tracked files in a git repository of
# its own: the tree as it is passes; a new file without its licence passes
# only where REUSE.toml covers it, and a failure names the file.
#   test_check_license.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-license: $source_dir is no git repository; skipped"
  exit 77
fi
repo=$work/repo
mkdir -p "$repo"
git -C "$source_dir" ls-files -z | tar -C "$source_dir" --null -T - -cf - | tar -C "$repo" -xf -
git -C "$repo" init -q
git -C "$repo" add -A

run() {
  "$repo/tools/check-license.sh" >"$work/out" 2>"$work/err"
  status=$?
  err=$(cat "$work/err")
}

check() { # name, condition
  if ! eval "$2"; then
    echo "FAIL $1: $2" >&2
    echo "  exit $status; stderr: $(head -n 5 <<<"$err")" >&2
    failures=$((failures + 1))
  fi
}

run
check "the tree as it is" '[ "$status" -eq 0 ] && [ -z "$err" ]'

spdx='SPDX-FileCopyrightText: 2026 Logic Calculator developers
SPDX-License-Identifier: GPL-3.0-or-later'
filler=$'one\ntwo\nthree\nfour\nfive'
other=MIT
# Each case: a name, the file added, its text, and whether the check passes.
cases=(
  "source without the lines|core/QdNew.cpp|int x;|fails"
  "source with the lines|core/QdNew.cpp|$(sed 's|^|// |' <<<"$spdx")|passes"
  "source with two copyright holders|core/QdNew.cpp|// SPDX-FileCopyrightText: 2026 Someone
$(sed 's|^|// |' <<<"$spdx")|passes"
  "source without the copyright line|core/QdNew.cpp|// SPDX-License-Identifier: GPL-3.0-or-later|fails"
  "source under another licence|core/QdNew.h|// SPDX-FileCopyrightText: 2026 Someone
// SPDX-License-Identifier: $other|fails"
  "source with the lines past its top|core/QdNew.cpp|$filler
$(sed 's|^|// |' <<<"$spdx")|fails"
  "script with the lines after a shebang|tools/new.sh|#!/bin/sh
$(sed 's|^|# |' <<<"$spdx")|passes"
  "CMake file without the lines|newlib/CMakeLists.txt|add_library(x)|fails"
  "data file under a folder REUSE.toml covers|fuzz/corpus/parse/new-case|a & b|passes"
  "data file REUSE.toml does not cover|NOTES.txt|notes|fails"
  "data file with lines of its own|NOTES.md|<!-- $(head -n 1 <<<"$spdx") -->
<!-- SPDX-License-Identifier: CC0-1.0 -->|passes"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  rest=${entry#*|}
  file=${rest%%|*}
  rest=${rest#*|}
  text=${rest%|*}
  expected=${rest##*|}
  mkdir -p "$repo/$(dirname "$file")"
  printf '%s\n' "$text" >"$repo/$file"
  git -C "$repo" add "$file"
  run
  if [ "$expected" = passes ]; then
    check "$name" '[ "$status" -eq 0 ] && [ -z "$err" ]'
  else
    check "$name: fails" '[ "$status" -ne 0 ]'
    check "$name: names the file" '[[ $err == "$file: "* ]] && [ "$(wc -l <<<"$err")" -eq 1 ]'
  fi
  git -C "$repo" rm -qf "$file"
done

# A file that is not tracked is no part of the tree.
printf 'int x;\n' >"$repo/core/Untracked.cpp"
run
check "an untracked file" '[ "$status" -eq 0 ]'

[ "$failures" -eq 0 ] && echo "check-license: all cases passed"
exit $((failures > 0))
