#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need, and the browser
# test's npm packages. Idempotent: packages already present are left alone, apt-get runs only when
# something is missing, and npm ci only when the lock file is newer than what it installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libicu-dev libxml2-dev libxslt1-dev libxml2-utils xsltproc
  # the export program's allocator
  libmimalloc-dev
  # the export program's --serve (the tests' fake services use cpp-httplib too)
  libcpp-httplib-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libcurl4-openssl-dev python3
  fonts-noto-cjk fonts-dejavu-core
  # the fuzz targets (clang's libFuzzer) and the format check
  clang-14 libclang-rt-14-dev clang-format-14
  # the browser test of the exported pages
  chromium
)
# Node and npm for the browser test, from Debian unless the machine has them already.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# puppeteer-core for the browser test, exactly as the lock file names it; it drives Debian's
# chromium, so no browser is downloaded.
browser_test="$(cd "$(dirname "$0")/.." && pwd)/tests/tools/exporthtml"
installed="$browser_test/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$browser_test/package-lock.json" -nt "$installed" ]; then
  echo "setup: npm ci in $browser_test" >&2
  (cd "$browser_test" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts)
fi
