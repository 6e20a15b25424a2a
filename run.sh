#!/usr/bin/env bash
# Sets up, builds, and runs the main job of the project.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target vesk_demo
./build/vesk_demo
