#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page documents exactly the options that `quendle --help` lists:
# an option added to the program without its entry on a page fails here, and
# so does a page entry for an option the program no longer has.
#   test_man_pages.sh PATH/TO/quendle PAGE...
set -uo pipefail

quendle=$1
shift
failures=0

# The options of the help text: its option lines start with two spaces and a
# dash, e.g. "  -h, --help" or "  --picture <view>".
help_options() {
  "$quendle" --help | grep -E '^  -' | sed -E 's/^  ([^ ].*[^ ]|[^ ]) {2,}.*$/\1/; s/^  //' |
    grep -oE '(^|[ ,])--?[A-Za-z?][A-Za-z0-9-]*' | tr -d ' ,' | sort -u
}

# The options a page documents: the tag lines of the .TP items in its
# options section, OPTIONS or ПАРАМЕТРЫ.
page_options() {
  awk '
    /^\.SH/ { options = $0 ~ /OPTIONS|ПАРАМЕТРЫ/ }
    options && previous ~ /^\.TP/ { print }
    { previous = $0 }
  ' "$1" | sed 's/\\-/-/g' | grep -oE '(^|[ "])--?[A-Za-z?][A-Za-z0-9-]*' | tr -d ' "' | sort -u
}

program=$(help_options)
if [ -z "$program" ]; then
  echo "FAIL: no options read from $quendle --help" >&2
  exit 1
fi
for page in "$@"; do
  documented=$(page_options "$page")
  missing=$(comm -23 <(echo "$program") <(echo "$documented"))
  extra=$(comm -13 <(echo "$program") <(echo "$documented"))
  if [ -n "$missing" ]; then
    echo "FAIL $page: options in --help that the page does not document:" $missing >&2
    failures=$((failures + 1))
  fi
  if [ -n "$extra" ]; then
    echo "FAIL $page: options the page documents that --help does not list:" $extra >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "man pages: every option of --help is on each of $# pages"
exit $((failures > 0))
