#!/usr/bin/env python3
"""Fails when a source file includes a header from a floor above its own, or when, in a build, the
code of a floor calls what a floor above it defines.

The library is built in floors, lowest first; a file may include headers of its own folder and of
the folders listed for it below, never the other way. The public headers (include/vesk) include
nothing of the library's internals. Given a build folder, the same table holds for the calls: each
symbol an object file of VeskCore uses must be defined in its own folder or one it may include
from (nm reads the objects). Usage: scripts/check-floors.py [ROOT [BUILD]]
"""
import collections
import pathlib
import re
import subprocess
import sys

LIBRARY = ["text", "time", "platform", "foundation", "resources", "objectmodel", "lapfile",
           "import", "analysis", "system"]
# Folder -> the folders it may include from, besides itself.
ALLOWED = {
    "text": [],
    "time": ["text"],
    "platform": ["text", "time"],
    "resources": ["text", "time", "platform"],
    "foundation": ["text", "time", "platform", "resources"],
    "objectmodel": ["text", "time", "platform", "resources", "foundation"],
    # The file manager hands published result files to their readers on the same floor.
    "lapfile": ["text", "time", "platform", "resources", "foundation", "objectmodel", "import"],
    "import": ["text", "time", "platform", "resources", "foundation", "objectmodel", "lapfile"],
    "analysis": ["text", "time", "platform", "resources", "foundation", "objectmodel"],
    # The top of the library: the factories of the root, which put the floors together.
    "system": ["text", "time", "platform", "resources", "foundation", "objectmodel", "lapfile",
               "import", "analysis"],
    "include": [],
    "tools": LIBRARY + ["tools"],
    "tests": LIBRARY + ["tools", "tests"],
    "bench": LIBRARY + ["tools", "bench"],
    "fuzz": LIBRARY + ["tools", "fuzz"],
    "examples": [],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def symbols(objects, *options):
    """The symbols nm lists for the object files, one set per file."""
    found = {}
    for obj in objects:
        out = subprocess.run(["nm", "--format=posix", *options, str(obj)], capture_output=True,
                             text=True, check=True).stdout
        found[obj] = {line.split(" ")[0] for line in out.splitlines() if line}
    return found


def call_faults(build):
    """Calls of an object of VeskCore into a folder it may not use."""
    core = build / "CMakeFiles" / "VeskCore.dir"
    objects = sorted(core.rglob("*.o"))
    folder_of = {obj: obj.relative_to(core).parts[0] for obj in objects}
    # Strong definitions only: inline functions and templates are defined weakly wherever used.
    defined_in = collections.defaultdict(set)
    for obj in objects:
        out = subprocess.run(["nm", "--format=posix", "--defined-only", str(obj)],
                             capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            name, kind = line.split(" ")[:2]
            if kind in "TDBR":
                defined_in[name].add(folder_of[obj])
    faults = []
    for obj, used in symbols(objects, "--undefined-only").items():
        floor = folder_of[obj]
        allowed = set(ALLOWED.get(floor, [])) | {floor}
        for name in sorted(used):
            for home in sorted(defined_in.get(name, ())):
                if home not in allowed:
                    faults.append(f"{obj.relative_to(core)}: calls {demangled(name)}, "
                                  f"defined in {home}, which is not below {floor}")
    return faults


def demangled(name):
    return subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    build = pathlib.Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root)
        floor = relative.parts[0]
        if floor not in ALLOWED:
            continue
        allowed = set(ALLOWED[floor]) | {floor}
        for included in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            target = included.split("/")[0]
            if "/" not in included:
                continue  # a header beside the file
            if target not in allowed:
                faults.append(f"{relative}: includes {included} ({target} is not below {floor})")
    calls = call_faults(build) if build else []
    for fault in faults + calls:
        print(f"check-floors: {fault}", file=sys.stderr)
    if faults or calls:
        print(f"check-floors: {len(faults)} include(s) and {len(calls)} call(s) point upward",
              file=sys.stderr)
        return 1
    print("check-floors: every include" + (" and every call" if build else "") +
          " points to its own floor or a lower one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
