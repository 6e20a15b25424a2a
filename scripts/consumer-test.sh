#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as a host would: builds the example
# (examples/) with find_package(VeskSystem), and the same source with plain g++ and pkg-config, and
# runs both on the sample event; then runs the installed export program, which must find its style
# sheet from its installed place. Checks that nothing installed names the build or source tree.
# Usage: scripts/consumer-test.sh [BUILD_DIR]   (default: build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
sample=$root/samples/venotte2020.tvx

work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-consumer-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "consumer-test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

# What the hosts must print, read from the sample itself: the class count, every class with its
# number of runners, and the number of courses that two or more classes run.
expected=$(python3 - "$sample" <<'PY'
import sys
import xml.etree.ElementTree as ET
classes = ET.parse(sys.argv[1]).getroot().find("classes").findall("class")
print(f"classes: {len(classes)}")
for c in classes:
    print(f"{c.get('name')}: {len(c.findall('runner'))} runners")
courses = [c.get("course") for c in classes if c.get("course")]
print(f"courses shared by classes: {len({n for n in courses if courses.count(n) > 1})}")
PY
)

check_output() {
  local host=$1 output=$2
  [ "$(printf '%s\n' "$output" | sed 1d)" = "$expected" ] ||
    fail "$host printed:"$'\n'"$output"$'\n'"expected after the library line:"$'\n'"$expected"
  echo "consumer-test: $host: $(printf '%s\n' "$output" | sed -n 2,3p | paste -sd ' ')"
}

# Nothing installed may point into the build or the source tree.
if grep -rIl -e "$build" -e "$root" "$prefix" >/dev/null; then
  fail "installed files name the build or source tree: $(grep -rIl -e "$build" -e "$root" "$prefix" | paste -sd ' ')"
fi

# A CMake host. It sets no C++ standard: the target brings the one its headers need.
cmake -S examples -B "$work/cmake-host" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  >/dev/null || fail "configuring the find_package host failed"
cmake --build "$work/cmake-host" >/dev/null || fail "building the find_package host failed"
output=$("$work/cmake-host/EventSummary" "$sample") || fail "the find_package host failed on the sample"
check_output "find_package host" "$output"

# A pkg-config host; the file must name the prefix the library was installed into.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
[ -f "$prefix/lib/pkgconfig/VeskSystem.pc" ] || fail "no pkg-config file in $prefix/lib/pkgconfig"
pc_prefix=$(realpath -m "$(pkg-config --variable=prefix VeskSystem)")
[ "$pc_prefix" = "$(realpath "$prefix")" ] || fail "pkg-config names the prefix $pc_prefix, not $prefix"
libdir=$(pkg-config --variable=libdir VeskSystem)
# shellcheck disable=SC2046  # the flags are words
g++ -std=c++20 examples/EventSummary.cpp $(pkg-config --cflags --libs VeskSystem) \
  -Wl,-rpath,"$libdir" -o "$work/pkgconfig-host" || fail "building the pkg-config host failed"
output=$("$work/pkgconfig-host" "$sample") || fail "the pkg-config host failed on the sample"
check_output "pkg-config host" "$output"

# The installed programs, and the export program's style sheet found from its installed place.
version=$(pkg-config --modversion VeskSystem)
for program in VeskExportHtml VeskWinSplits VeskConvert; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed in $prefix/bin"
  [ "$("$prefix/bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version does not give $version"
done
LANG=en_US.UTF-8 "$prefix/bin/VeskExportHtml" "$sample" "$work/pages" >"$work/pages.txt" 2>"$work/export.log" ||
  fail "the installed VeskExportHtml failed: $(cat "$work/export.log")"
pages=$(wc -l <"$work/pages.txt")
classes=$(printf '%s\n' "$expected" | sed -n 's/^classes: //p')
# A page per class, one per course that several classes run, and the event's index.
courses=$(grep -c '/course-[0-9]*\.htm$' "$work/pages.txt" || true)
[ "$pages" -eq "$((classes + courses + 1))" ] && [ "$courses" -gt 0 ] ||
  fail "the installed VeskExportHtml wrote $pages pages for $classes classes and $courses shared courses"
echo "consumer-test: installed VeskExportHtml wrote $pages pages with $(find "$prefix" -name Analysis.xsl -printf '%P')"
echo "consumer-test: passed"
