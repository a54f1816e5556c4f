#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every check headless:
#   0. every C++ file as .clang-format lays it out;
#   1. the test suite in a release build, then the Debian package built,
#      validated and its file list compared (tools/package.sh --check);
#   2. the same suite built with AddressSanitizer (leak checking included)
#      and UndefinedBehaviorSanitizer, where any report fails the run;
#   3. each fuzz target for a short while (tools/fuzz.sh).
# QD_QUICK=1 runs the first step only.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every stage's tools are checked here, so a missing one stops the run before
# the first build, not at its stage.
stages=(format package)
[ "${QD_QUICK:-0}" = 1 ] || stages+=(fuzz)
tools/setup-deps.sh "${stages[@]}"
export QT_QPA_PLATFORM=offscreen

echo "== formatting"
tools/check-format.sh

echo "== release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2 --timeout 600

echo "== package"
tools/package.sh --check
[ "${QD_QUICK:-0}" = 1 ] && exit 0

echo "== sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_SANITIZE=ON \
  -DQD_BUILD_BENCH=OFF
cmake --build build-asan -j2
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2 --timeout 900

echo "== fuzzing"
QD_FUZZ_JOBS=2 tools/fuzz.sh 20
