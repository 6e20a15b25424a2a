#!/usr/bin/env python3
"""Lints a style sheet that is joined into a page's style element: every brace outside comments
and strings is matched, no comment or string is left open, and no "</style" stands anywhere (it
would end the element). Prints FILE:LINE: what for each finding; exit 1 when there is one.
Usage: scripts/check-css.py FILE..."""
import sys


def findings(text):
    opened = []  # the lines of the braces not yet closed
    line, at = 1, 0
    lowered = text.lower()
    found = lowered.find("</style")
    while found >= 0:
        yield text.count("\n", 0, found) + 1, '"</style" would end the page\'s style'
        found = lowered.find("</style", found + 1)
    while at < len(text):
        c = text[at]
        if text.startswith("/*", at):
            end = text.find("*/", at + 2)
            if end < 0:
                yield line, "a comment is not closed"
                return
            line += text.count("\n", at, end)
            at = end + 2
            continue
        if c in "\"'":
            end = at + 1
            while end < len(text) and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            if end >= len(text) or text[end] != c:
                yield line, "a string is not closed"
                return
            at = end + 1
            continue
        if c == "{":
            opened.append(line)
        elif c == "}":
            if not opened:
                yield line, '"}" closes no "{"'
            else:
                opened.pop()
        elif c == "\n":
            line += 1
        at += 1
    for start in opened:
        yield start, '"{" is never closed'


def main(paths):
    count = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for line, what in findings(f.read()):
                print(f"{path}:{line}: {what}")
                count += 1
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]) if len(sys.argv) > 1 else "usage: check-css.py FILE...")
