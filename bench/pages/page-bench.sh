#!/usr/bin/env bash
# The speed of the class pages in headless Chromium: builds the export program (Release, in
# build-rel), exports a generated class of 1,700 runners on 24 controls (25 legs, the size of one
# leg of the largest relay) and the sample event, and runs page_bench.js on the generated class's
# page and on the sample's largest class page, unslowed and with the CPU slowed 4x.
#
#   bench/pages/page-bench.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-rel
runs=${1:-7}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target VeskExportHtml GeneratedEventFile -j2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/GeneratedEventFile" 1 1700 24 "$work/large.tvx"
LANG=en_US.UTF-8 "$build/tools/exporthtml/VeskExportHtml" "$work/large.tvx" "$work/large" >/dev/null 2>&1
LANG=en_US.UTF-8 "$build/tools/exporthtml/VeskExportHtml" "$root/samples/venotte2020.tvx" "$work/sample" \
  >/dev/null 2>&1
node "$root/bench/pages/page_bench.js" "$work/large/class1.htm" --runs "$runs" --slowdown 4
largest=$(ls -S "$work"/sample/*.htm | grep -v '/index.htm$' | head -1)
node "$root/bench/pages/page_bench.js" "$largest" --runs "$runs" --slowdown 4
