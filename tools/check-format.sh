#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || tools/setup-deps.sh format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
