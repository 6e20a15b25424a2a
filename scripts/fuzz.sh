#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a few seconds over a scratch copy of its
# corpus: a short run in every test run, so that a finding on the seeds or close to them fails the
# tests. Longer runs: see fuzz/CMakeLists.txt. Usage: scripts/fuzz.sh [SECONDS] (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++-14 CC=clang-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVESK_BUILD_FUZZ=ON -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target wso_page_parser_fuzz lap_file_loader_fuzz result_file_fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in wso_page:wso_page_parser_fuzz lap_file:lap_file_loader_fuzz \
    result_file:result_file_fuzz; do
  corpus=${target%%:*}
  program=${target##*:}
  mkdir -p "$scratch/$corpus"
  cp fuzz/corpus/"$corpus"/* "$scratch/$corpus/"
  echo "fuzz: $program for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/"$program" -max_total_time="$seconds" \
      -rss_limit_mb=4096 -timeout=20 -dict=fuzz/"$corpus".dict -artifact_prefix="$scratch/" \
      "$scratch/$corpus" >"$scratch/$program.log" 2>&1; then
    tail -n 40 "$scratch/$program.log" >&2
    echo "fuzz: $program found a fault" >&2
    status=1
  fi
done
exit $status
