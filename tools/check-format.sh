#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C++ file differs from the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || tools/setup-deps.sh format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
tools/check-license.sh
