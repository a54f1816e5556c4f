#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Logic Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for a while on a copy of
# its seed corpus, so that the corpus in the repository stays as it is.
#
#   tools/fuzz.sh [seconds-per-target]     (default 20)
#
# Environment: QD_FUZZ_BUILD_DIR (default build-fuzz), QD_FUZZ_JOBS (build
# jobs, default all cores), QD_FUZZ_TARGETS (default "parse eval combiner analysis proof").
# Inputs that fail are kept in <build dir>/artifacts/<target>/, the logs (with
# libFuzzer's per-function coverage) in <build dir>/logs/, the grown corpora in
# <build dir>/corpus/. Exits non-zero if any target crashes, hangs or fails a
# check.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi
build=${QD_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${QD_FUZZ_JOBS:-$(nproc)}
read -r -a targets <<<"${QD_FUZZ_TARGETS:-parse eval combiner analysis proof}"

tools/setup-deps.sh fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQD_FUZZ=ON -DQD_BUILD_BENCH=OFF >/dev/null
# The fuzz folder is configured only with the tests; only its targets are built.
cmake --build "$build" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/logs" "$build/corpus"

failed=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/fuzz_$target"
  corpus="$work/$target"
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  cp -r "fuzz/corpus/$target" "$corpus"
  mkdir -p "$artifacts"
  echo "== fuzz_$target: seeds, then $seconds s"
  status=0
  {
    # Every seed once at its full size: the deep-nesting texts are larger than
    # the fuzzing below allows, and the saved crashes must fail here.
    "$binary" -runs=0 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" &&
      # Small inputs keep thousands of runs a second (a 20 KB text costs a
      # tenth of a second under the sanitizers); the corpus grows in the copy.
      "$binary" "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -print_coverage=1 \
        -artifact_prefix="$artifacts/"
  } >"$log" 2>&1 || status=$?
  # The grown corpus, kept out of the repository for the next look at it.
  rm -rf "$build/corpus/$target"
  cp -r "$corpus" "$build/corpus/$target"
  # libFuzzer's own summary: coverage when done, then "Done N runs in S second(s)".
  grep -E '[[:space:]]DONE |^Done [0-9]+ runs' "$log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target FAILED (exit $status); log: $log" >&2
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran clean"
