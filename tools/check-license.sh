#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fails when a tracked source, script or CMake file lacks the licence lines
# in its first lines, so a new file cannot arrive without them.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r file; do
    if ! head -n 4 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' ||
        ! head -n 4 "$file" | grep -q 'SPDX-FileCopyrightText: '; then
        echo "$file: no SPDX-FileCopyrightText/SPDX-License-Identifier lines at the top" >&2
        missing=1
    fi
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '.ci/run')
exit "$missing"
