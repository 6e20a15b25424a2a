#!/usr/bin/env bash
# Sets up, builds, and runs the main job of the project: the export program writes the pages of the
# sample event (samples/venotte2020.tvx), one per class, and the path of the first page is printed.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target VeskExportHtml
out="$PWD/build/sample-pages"
pages=$(./build/tools/exporthtml/VeskExportHtml samples/venotte2020.tvx "$out")
echo "Pages of the sample event in $out; the first one:"
echo "${pages%%$'\n'*}"
