#!/usr/bin/env python3
"""Fails when a source file includes a header from a floor above its own.

The library is built in floors, lowest first; a file may include headers of its own folder and of
the folders listed for it below, never the other way. The public headers (include/vesk) include
nothing of the library's internals. Usage: scripts/check-floors.py [ROOT]
"""
import pathlib
import re
import sys

LIBRARY = ["text", "time", "platform", "foundation", "resources", "objectmodel", "lapfile",
           "import", "analysis"]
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
    "include": [],
    "tools": LIBRARY + ["tools"],
    "tests": LIBRARY + ["tools", "tests"],
    "bench": LIBRARY + ["tools", "bench"],
    "fuzz": LIBRARY + ["tools", "fuzz"],
    "examples": [],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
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
    for fault in faults:
        print(f"check-floors: {fault}", file=sys.stderr)
    if faults:
        print(f"check-floors: {len(faults)} include(s) point upward", file=sys.stderr)
        return 1
    print("check-floors: every include points to its own floor or a lower one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
