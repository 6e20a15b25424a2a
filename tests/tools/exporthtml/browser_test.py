#!/usr/bin/env python3
"""Opens an exported class page in headless Chromium and checks what a reader sees.

    browser_test.py --chromium BIN --page PAGE.htm --analysis DOC.xml --artifacts DIR

The analysis document the page was made from (written by VeskExportHtml --xml) says what the page
must show: one results row and one split row per runner, in the document's order, a split cell
for every leg and a chart bar for every leg. The page must load without a console message, use no
script and fetch nothing, and its class links must lead to pages that exist. A screenshot of the
page is kept in DIR. Exit status 0 when every check holds, 1 otherwise, 77 when Chromium is missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from urllib.parse import unquote
from html.parser import HTMLParser

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-extensions", "--hide-scrollbars", "--mute-audio",
]


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children, self.text = tag, dict(attrs), parent, [], []

    def classes(self):
        return self.attrs.get("class", "").split()

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find_all(self, tag=None, cls=None):
        return [n for n in self.walk() if (tag is None or n.tag == tag)
                and (cls is None or cls in n.classes())]

    def find(self, tag=None, cls=None, id_=None):
        for n in self.walk():
            if (tag is None or n.tag == tag) and (cls is None or cls in n.classes()) \
                    and (id_ is None or n.attrs.get("id") == id_):
                return n
        return None

    def children_named(self, *tags):
        return [c for c in self.children if c.tag in tags]

    def text_content(self):
        return "".join(self.text_parts()).strip()

    def text_parts(self):
        for part in self.text:
            if isinstance(part, Node):
                yield from part.text_parts()
            else:
                yield part


VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}


class TreeBuilder(HTMLParser):
    """A small DOM of Chromium's serialised document, which is well-formed."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        self.current.text.append(node)
        if tag not in VOID:
            self.current = node

    def handle_startendtag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        self.current.text.append(node)

    def handle_endtag(self, tag):
        node = self.current
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.current = node.parent

    def handle_data(self, data):
        self.current.text.append(data)


def run_chromium(chromium, url, profile, extra, timeout=120):
    command = [chromium, *CHROMIUM_FLAGS, "--user-data-dir=" + profile,
               "--enable-logging=stderr", "--v=0", *extra, url]
    return subprocess.run(command, capture_output=True, text=True, timeout=timeout)


def console_lines(log):
    return [line for line in log.splitlines() if ":CONSOLE" in line]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--page", required=True)
    parser.add_argument("--analysis", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    chromium = shutil.which(args.chromium)
    if chromium is None:
        print("browser_test: chromium not found; scripts/setup.sh installs it", file=sys.stderr)
        return 77

    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)
        return condition

    document = ET.parse(args.analysis).getroot()
    runners = document.findall("runner")
    legs = int(document.get("controls")) + 1
    page = os.path.abspath(args.page)
    url = "file://" + page

    os.makedirs(args.artifacts, exist_ok=True)
    screenshot = os.path.join(args.artifacts, os.path.splitext(os.path.basename(page))[0] + ".png")
    if os.path.exists(screenshot):
        os.remove(screenshot)
    with tempfile.TemporaryDirectory(prefix="vesk-chromium-") as profile:
        dumped = run_chromium(chromium, url, profile, ["--dump-dom"])
        shot = run_chromium(chromium, url, profile,
                            ["--window-size=1280,2000", "--screenshot=" + screenshot])

    check(dumped.returncode == 0, "chromium --dump-dom ended with %d" % dumped.returncode)
    check(shot.returncode == 0, "chromium --screenshot ended with %d" % shot.returncode)
    for line in console_lines(dumped.stderr + shot.stderr):
        failures.append("console message while loading the page: " + line.split("] ", 1)[-1])
    check(os.path.exists(screenshot) and os.path.getsize(screenshot) > 1000,
          "no screenshot was written to " + screenshot)

    tree = TreeBuilder()
    tree.feed(dumped.stdout)
    dom = tree.root

    # The page is static: no script, and nothing to fetch.
    check(not dom.find_all("script"), "the page holds a script element")
    for node in dom.walk():
        if "src" in node.attrs:
            failures.append("the page fetches %s" % node.attrs["src"])
        if node.tag == "link" and node.attrs.get("href"):
            failures.append("the page links %s" % node.attrs["href"])

    title = dom.find("title")
    check(title is not None and document.get("data-set-name") in title.text_content(),
          "the title does not name the class")
    h1 = dom.find("h1")
    check(h1 is not None and h1.text_content() == document.get("data-set-name"),
          "the heading is not the class name")
    if document.get("event-name"):
        check(document.get("event-name") in dom.text_content(), "the event name is not shown")

    # Links to every class page, each leading to a page that exists.
    links = [a for a in dom.find_all("a") if a.attrs.get("href", "").endswith(".htm")]
    check(len(links) == len(document.findall("class")),
          "%d class links for %d classes" % (len(links), len(document.findall("class"))))
    folder = os.path.dirname(page)
    for a in links:
        check(os.path.exists(os.path.join(folder, unquote(a.attrs["href"]))),
              "the class link %s leads nowhere" % a.attrs["href"])

    # Results: one row per runner, in the document's order.
    results = dom.find("table", id_="results")
    if check(results is not None, "no results table"):
        body = results.find("tbody")
        rows = body.children_named("tr") if body else []
        check(len(rows) == len(runners),
              "the results table has %d rows for %d runners" % (len(rows), len(runners)))
        for row, runner in zip(rows, runners):
            name = row.find("th", cls="name")
            shown = name.text_content() if name else ""
            if not check(shown.startswith(runner.get("runner-name").strip()),
                         "results row shows %r where %r was expected"
                         % (shown, runner.get("runner-name"))):
                break

    # Splits: one row per runner, one cell per leg.
    splits = dom.find("table", id_="splits")
    if check(splits is not None, "no split table"):
        head = splits.find("thead")
        check(head is not None and len(head.find_all("th", cls="leg")) == legs,
              "the split table does not head %d legs" % legs)
        body = splits.find("tbody")
        rows = body.children_named("tr") if body else []
        check(len(rows) == len(runners),
              "the split table has %d rows for %d runners" % (len(rows), len(runners)))
        for index, row in enumerate(rows, start=1):
            cells = row.children_named("td")
            if not check(len(cells) == legs,
                         "split row %d has %d cells for %d legs" % (index, len(cells), legs)):
                break
        best_cells = [c for c in splits.find_all("td") if "best" in c.classes()]
        if any(lap.get("lap-rank") == "1" for r in runners for lap in r.findall("lap")):
            check(best_cells, "no best lap is marked")

    # The chart: an inline SVG with one bar per leg.
    chart = dom.find("figure", id_="chart")
    if check(chart is not None, "no chart"):
        svg = chart.find("svg")
        bars = svg.find_all("rect", cls="bar") if svg else []
        check(len(bars) == legs, "the chart has %d bars for %d legs" % (len(bars), legs))

    if failures:
        for failure in failures:
            print("browser_test: " + failure, file=sys.stderr)
        print("browser_test: %d checks failed; screenshot: %s" % (len(failures), screenshot),
              file=sys.stderr)
        return 1
    print("browser_test: %s: %d runners, %d legs, screenshot %s"
          % (os.path.basename(page), len(runners), legs, screenshot))
    return 0


if __name__ == "__main__":
    sys.exit(main())
