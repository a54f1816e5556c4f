#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when a tracked source, script or CMake file lacks the licence lines
# in its first lines, so a new file cannot arrive without them; and when any
# other tracked file has neither such lines nor an entry in REUSE.toml.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=('*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run')

# Prints each file (read from standard input, one a line) that does not have
# both SPDX lines, the licence matching $1, within its first five lines.
without_lines() {
  xargs -r -d '\n' awk -v licence="$1" '
    FNR <= 5 && index($0, "SPDX-FileCopyrightText: ") { copyright[FILENAME] = 1 }
    FNR <= 5 && index($0, "SPDX-License-Identifier: " licence) { licensed[FILENAME] = 1 }
    FNR == 5 { nextfile }
    END { for (i = 1; i < ARGC; i++) if (!copyright[ARGV[i]] || !licensed[ARGV[i]]) print ARGV[i] }
  '
}

# The path globs of REUSE.toml as anchored regular expressions: "**" crosses
# folders, "*" does not.
reuse_patterns() {
  awk '/^path *=/ { inside = 1 } inside { print } inside && /]|^path *= *"/ { inside = 0 }' \
    REUSE.toml | grep -oE '"[^"]*"' | tr -d '"' |
    sed -E 's/[.+^$(){}|]/\\&/g; s/\*\*/\x01/g; s/\*/[^\/]*/g; s/\?/[^\/]/g; s/\x01/.*/g; s/.*/^&$/'
}

bad_sources=$(git ls-files "${sources[@]}" | without_lines GPL-3.0-or-later)
# Any licence will do for the rest; LICENSE is the licence itself.
excluded=()
for pattern in "${sources[@]}" LICENSE; do
  excluded+=(":!:$pattern")
done
bad_others=$(git ls-files "${excluded[@]}" | without_lines "" |
  grep -vE -f <(reuse_patterns) || true)

[ -n "$bad_sources" ] &&
  sed 's/$/: no SPDX-FileCopyrightText\/SPDX-License-Identifier: GPL-3.0-or-later lines at the top/' \
    <<<"$bad_sources" >&2
[ -n "$bad_others" ] && sed 's/$/: no SPDX lines at the top and no entry in REUSE.toml/' \
  <<<"$bad_others" >&2
[ -z "$bad_sources" ] && [ -z "$bad_others" ]
