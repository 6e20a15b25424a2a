#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite twice: once in a normal build and once
# with AddressSanitizer and UndefinedBehaviorSanitizer; installs the normal build and builds small
# hosts against it; runs the tests that use threads under ThreadSanitizer; then runs each fuzz target
# for a few seconds.
# Ends with CTest's summary of each build.
set -uo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
status=0

echo "== layout =="
python3 scripts/check-floors.py . || status=1
bash scripts/check-format.sh || status=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=ON "$@" >/dev/null || return 1
  cmake --build "$dir" -j "$jobs" || return 1
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== normal build =="
run_suite build || status=1
echo "== floors of the calls in the normal build =="
python3 scripts/check-floors.py . build || status=1
echo "== consumer test: install, then build hosts with find_package and pkg-config =="
bash scripts/consumer-test.sh build || status=1
echo "== sanitizer build (address, undefined) =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF || status=1

echo "== thread sanitizer: the export's worker pool, its page server, roots on separate threads =="
# Only what runs threads: the export tests (its pool runs libxslt on several threads, its page
# server answers on threads of its own) and the test of the library's thread contract.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=ON -DVESK_BUILD_BENCH=OFF \
  -DVESK_SANITIZE_THREAD=ON >/dev/null &&
  cmake --build build-tsan -j "$jobs" --target exporthtml_tests objectmodel_tests &&
  (cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/../scripts/tsan-suppressions.txt \
    ctest --output-on-failure -j "$jobs" -R '^(ExportAllClasses|Headless|AnalysisDocument|ServedFolder|ThreadContract)\.') ||
  status=1

echo "== fuzz targets, a few seconds each =="
bash scripts/fuzz.sh 5 || status=1

if [ $status -ne 0 ]; then echo "test.sh: FAILED" >&2; else echo "test.sh: all suites passed"; fi
exit $status
