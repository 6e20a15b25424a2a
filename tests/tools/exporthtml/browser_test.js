#!/usr/bin/env node
// Opens an exported class page in headless Chromium (Debian's, driven by puppeteer-core) and uses
// it as a reader would, checking what it shows against the analysis document the page was made
// from (written by VeskExportHtml --xml):
//
//   node browser_test.js --page PAGE.htm --analysis DOC.xml --artifacts DIR [--chromium BIN]
//
// With script off every table and the chart are there, one row per runner. With script on:
// choosing two runners marks their rows in both tables and draws their lines of time behind the
// winner, the fastest splits or one of them, with the document's figures; the address keeps the
// whole view (the runners by place and by a key that outlives a new export, the reference, the
// ordering, the time behind the leader) and opening it restores it; a leg header orders the rows by that leg's lap and back; the
// switch shows the time behind the leader; the filter box narrows both tables to the runners whose
// name or club holds what is typed. No console message, no request beyond the page itself,
// no sideways scroll at 390 px; print names the class on every page and uses no text under 8 pt.
// The event's index beside the page lists every runner without script, and with script finds one
// of this class by a typed name and leads to their row; the page links back to it.
// Screenshots are kept in DIR. Exit status 0 when every check holds, 1 otherwise, 77 when Chromium
// or puppeteer-core (scripts/setup.sh installs both) is missing.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { pathToFileURL } = require("url");

function argument(name, fallback) {
  const at = process.argv.indexOf("--" + name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const pagePath = path.resolve(argument("page"));
// A class page comes with its analysis document; a relay's page (--relay) stands alone.
const relayMode = process.argv.includes("--relay");
const analysisPath = relayMode ? "" : path.resolve(argument("analysis"));
const artifacts = path.resolve(argument("artifacts", "."));
const chromium = argument("chromium", "/usr/bin/chromium");
const pageName = path.basename(pagePath, ".htm");
const pageUrl = pathToFileURL(pagePath).href;

let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  console.error("browser_test: puppeteer-core is missing; scripts/setup.sh installs it");
  process.exit(77);
}
if (!fs.existsSync(chromium)) {
  console.error("browser_test: " + chromium + " not found; scripts/setup.sh installs it");
  process.exit(77);
}

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}
function same(actual, expected, message) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  return check(a === e, message + ": got " + a + ", expected " + e);
}

// The figures of the analysis document, read by the browser's own XML parser.
function readDocument(xml) {
  const seconds = (text) => {
    if (!/^\d+:\d\d:\d\d$/.test(text || "")) return null;
    const [h, m, s] = text.split(":").map(Number);
    return h * 3600 + m * 60 + s;
  };
  const root = new DOMParser().parseFromString(xml, "application/xml").documentElement;
  const runners = Array.from(root.getElementsByTagName("runner")).map((runner) => {
    const laps = Array.from(runner.getElementsByTagName("lap"));
    return {
      name: runner.getAttribute("runner-name"),
      split: [0].concat(laps.map((l) => seconds(l.getAttribute("split-time")))),
      ranked: [true].concat(laps.map((l) => /^\d+$/.test(l.getAttribute("split-rank")))),
      lap: [null].concat(laps.map((l) => seconds(l.getAttribute("lap-time")))),
      lapRank: [null].concat(laps.map((l) => l.getAttribute("lap-rank"))),
      lost: [0].concat(laps.map((l) => seconds(l.getAttribute("miss-time")) || 0)),
      skipped: [false].concat(laps.map((l) => l.getAttribute("lap-time") === ">")),
      splitRank: [null].concat(laps.map((l) => (/^\d+$/.test(l.getAttribute("split-rank")) ? Number(l.getAttribute("split-rank")) : "-"))),
      className: runner.getAttribute("class-name"),
      start: runner.hasAttribute("start-seconds") ? Number(runner.getAttribute("start-seconds")) : null,
      ranWith: Array.from(runner.getElementsByTagName("ran-with"), (w) => w.getAttribute("runner-name")),
      withAt: laps.map((l) => l.getAttribute("ran-with") === "yes"),
      paces: laps.filter((l) => l.hasAttribute("pace-seconds")).length,
    };
  });
  return {
    name: root.getAttribute("data-set-name"),
    event: root.getAttribute("event-name"),
    language: root.getAttribute("language"),
    classes: root.getElementsByTagName("class").length,
    legs: Number(root.getAttribute("controls")) + 1,
    legMetres: root.hasAttribute("leg-metres") ? root.getAttribute("leg-metres").split(" ").map(Number) : null,
    runners,
  };
}

function clock(s) {
  const sign = s < 0 ? "-" : "";
  s = Math.round(Math.abs(s));
  const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, two = (n) => String(n).padStart(2, "0");
  return sign + (h ? h + ":" + two(m) : m) + ":" + two(s % 60);
}

// Watches a page for console messages, script errors and requests beyond the page file.
function watch(page, label) {
  page.on("console", (m) => failures.push(label + ": console " + m.type() + ": " + m.text()));
  page.on("pageerror", (e) => failures.push(label + ": script error: " + e.message));
  page.on("request", (r) => {
    if (r.url().split("#")[0] !== pageUrl) failures.push(label + ": request for " + r.url());
  });
}

async function withoutScript(browser, doc) {
  const page = await browser.newPage();
  watch(page, "script off");
  await page.setJavaScriptEnabled(false);
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pageUrl, { waitUntil: "load" });
  const seen = await page.evaluate(() => ({
    title: document.title,
    h1: document.querySelector("h1") && document.querySelector("h1").textContent,
    lang: document.documentElement.lang,
    text: document.body.textContent,
    results: Array.from(document.querySelectorAll("#results tbody tr"), (tr) => ({
      id: tr.id, name: tr.querySelector("th.name").firstChild.nodeValue })),
    splitRows: Array.from(document.querySelectorAll("#splits tbody.runners tr"), (tr) => tr.cells.length - 1),
    largeCells: Array.from(document.querySelectorAll("#splits tbody.runners tr"), (tr) =>
      Array.from(tr.querySelectorAll("td"), (td) => td.classList.contains("large"))),
    legHeads: document.querySelectorAll("#splits thead th.leg").length,
    leaders: Array.from(document.querySelectorAll("#splits tbody.leaders td"), (td) => {
      const lap = td.querySelector(".lap");
      return lap ? lap.textContent : null;
    }),
    bars: document.querySelectorAll("#chart rect.bar").length,
    // The sticky head of the names stays above the names that scroll under it.
    headAbove: ["#results", "#splits"].every((t) => {
      const head = document.querySelector(t + " thead th.name");
      const name = document.querySelector(t + " tbody.runners th.name, " + t + " tbody th.name");
      return !head || !name ||
        Number(getComputedStyle(head).zIndex) > Number(getComputedStyle(name).zIndex);
    }),
    untitled: Array.from(document.querySelectorAll("#splits tbody.leaders .who"))
      .filter((w) => w.getAttribute("title") !== w.textContent).length,
    compareShown: !document.getElementById("compare").hidden,
    // The links to the classes; the first item of the list leads to the event's index.
    links: Array.from(document.querySelectorAll("nav.classes li:not(.index) a"),
                      (a) => a.getAttribute("href")),
  }));
  check(seen.title.includes(doc.name), "the title does not name the class");
  same(seen.h1, doc.name, "the heading");
  same(seen.lang, doc.language, "the page's language");
  if (doc.event) check(seen.text.includes(doc.event), "the event name is not shown");
  same(seen.results.map((r) => r.name.trim()), doc.runners.map((r) => r.name.trim()), "results rows");
  same(seen.results.map((r) => r.id), doc.runners.map((r, i) => "r-" + (i + 1)), "runner anchors");
  same(seen.splitRows, doc.runners.map(() => doc.legs), "split cells per row");
  // The lap after a skipped control runs two legs or more: never a large miss of one leg.
  const spans = [];
  doc.runners.forEach((r, i) => {
    for (let j = 2; j <= doc.legs; j++) {
      if (r.skipped[j - 1] && seen.largeCells[i][j - 1]) spans.push(r.name + " leg " + j);
    }
  });
  same(spans, [], "laps after a skipped control marked as large misses");
  same(seen.legHeads, doc.legs, "leg headers");
  // With the legs' lengths, every head says its length and every lap with a pace shows it.
  const lengths = await page.evaluate(() => ({
    heads: Array.from(document.querySelectorAll("#splits thead th.leg .metres"), (m) => m.textContent),
    paces: document.querySelectorAll("#splits tbody.runners td > small").length,
  }));
  same(lengths.heads, doc.legMetres ? doc.legMetres.map((m) => (m / 1000).toFixed(2) + " km") : [],
       "the legs' lengths in their heads");
  same(lengths.paces, doc.runners.reduce((n, r) => n + r.paces, 0), "paces per km in the split cells");
  same(seen.bars, doc.legs, "bars of the time-lost chart");
  check(seen.headAbove, "names scrolling under a table's head are painted over it");
  same(seen.untitled, 0, "leg winners' names without their whole name as a title");
  check(!seen.compareShown, "the comparison shows without script");
  // The leg winners row: the best lap of every leg.
  const best = [];
  for (let j = 1; j <= doc.legs; j++) {
    const laps = doc.runners.filter((r) => r.lapRank[j] === "1").map((r) => r.lap[j]);
    best.push(laps.length ? clock(laps[0]) : null);
  }
  same(seen.leaders, best, "the row of leg winners");
  same(seen.links.length, doc.classes, "class links");
  for (const href of seen.links) {
    check(fs.existsSync(path.join(path.dirname(pagePath), decodeURIComponent(href))),
          "the class link " + href + " leads nowhere");
  }
  await page.screenshot({ path: path.join(artifacts, pageName + "-noscript.png"), fullPage: true });

  // A link to one runner marks that runner's row without any script.
  await page.goto(pageUrl + "#r-2", { waitUntil: "load" });
  const marked = await page.evaluate(() =>
    getComputedStyle(document.querySelector("#r-2 > th")).backgroundColor !==
    getComputedStyle(document.querySelector("#r-3 > th")).backgroundColor &&
    document.querySelector("#r-2:target") !== null);
  check(marked, "a link to #r-2 does not mark the runner without script");
  await page.close();
}

// The ids of two runners whose every split is ranked, after the winner, to choose.
function twoRunners(doc) {
  const full = doc.runners.map((r, i) => ({ r, id: "r-" + (i + 1) }))
    .filter(({ r }) => r.ranked.every(Boolean) && r.split.every((s) => s != null));
  return full.length >= 3 ? [full[1], full[full.length - 1]] : full.slice(0, 2);
}

function expectedBehind(runner, reference) {
  return runner.split.map((s, j) => (s != null && reference[j] != null ? s - reference[j] : "-"));
}

async function readChart(page) {
  return page.evaluate(() => ({
    lines: Array.from(document.querySelectorAll("#behind path.runner"), (p) => ({
      id: p.getAttribute("data-r"),
      behind: p.getAttribute("data-values").split(" ").map((v) => (v === "-" ? v : Number(v))),
    })),
    chosenResults: Array.from(document.querySelectorAll("#results tr.chosen"), (tr) => tr.id),
    chosenSplits: Array.from(document.querySelectorAll("#splits tr.chosen"), (tr) => tr.getAttribute("data-r")),
    lost: Array.from(document.querySelectorAll("#chart rect.runner-bar"), (b) => ({
      id: b.getAttribute("data-r"), lost: Number(b.getAttribute("data-lost")) })),
    over: Array.from(document.querySelectorAll("#chart text.over"), (t) => t.textContent),
    scaleTop: Number(document.querySelector("#chart svg").getAttribute("data-scale-top")),
    hash: location.hash,
    shown: !document.getElementById("compare").hidden,
  }));
}

// The chart's other kinds, each opened from an address and then switched to: the percent behind
// the winner on each leg, the position at each control, and the race by the clock where the start
// times are known. And who ran with whom, marked in the split table and named in the row.
async function chartKinds(browser, doc, picks, keys) {
  const page = await browser.newPage();
  watch(page, "chart kinds");
  await page.goto(pageUrl + "#" + picks.map((p) => p.id).join(",") + "&" + keys + "&chart=percent",
                  { waitUntil: "load" });
  const winner = doc.runners.find((r) => r.ranked.every(Boolean) && r.split.every((s) => s != null));
  const winnerLaps = winner.split.map((s, j) => (j > 0 ? s - winner.split[j - 1] : null));
  const percent = (r) => r.lap.map((p, j) => (j > 0 && p != null && winnerLaps[j] > 0
    ? Math.round((p - winnerLaps[j]) / winnerLaps[j] * 1000) / 10 : "-"));
  let chart = await readChart(page);
  same(await page.$eval("#chart-kind", (s) => s.value), "percent", "the chart kind of an address");
  same(chart.lines.map((l) => l.behind), picks.map((p) => percent(p.r)), "lines of percent behind the winner");
  await page.select("#chart-kind", "position");
  chart = await readChart(page);
  same(chart.lines.map((l) => l.behind), picks.map((p) => p.r.splitRank.map((k, j) => (j > 0 ? k : "-"))),
       "lines of the position at each control");
  check(chart.hash.includes("chart=position"), "the address keeps the chart kind: " + chart.hash);
  const starts = picks.every((p) => p.r.start != null);
  same(await page.$$eval("#chart-kind option[value=race]", (o) => o.length), doc.runners.some((r) => r.start != null) ? 1 : 0,
       "the race by the clock offered where start times are known");
  if (starts) {
    await page.select("#chart-kind", "race");
    chart = await readChart(page);
    same(chart.lines.map((l) => l.behind), picks.map((p) => p.r.split.map((s) => (s == null ? "-" : p.r.start + s))),
         "lines of the race by the clock");
  }
  // The legs are spaced by their lengths where the course data gives them, else by the winner's
  // laps: a longer leg, a wider step.
  const xs = await page.$$eval("#behind path.runner", (paths) =>
    paths[0].getAttribute("d").split(/[ML]/).filter(Boolean).map((p) => Number(p.trim().split(" ")[0])));
  const laps = doc.legMetres || winnerLaps.slice(1);
  const longest = laps.indexOf(Math.max(...laps)), shortest = laps.indexOf(Math.min(...laps));
  if (xs.length === doc.legs + 1 && laps[longest] > laps[shortest]) {
    check(xs[longest + 1] - xs[longest] > xs[shortest + 1] - xs[shortest],
          "the longest leg is not wider than the shortest: " + xs.join(","));
  }
  const withs = await page.evaluate(() => Array.from(document.querySelectorAll("#splits tbody.runners tr"), (tr) => ({
    names: Array.from(tr.querySelectorAll(".ran-with"), (s) => s.textContent),
    marks: Array.from(tr.cells).slice(1).map((td) => td.querySelector("b.w") !== null),
  })));
  same(withs.map((w) => w.names.length), doc.runners.map((r) => r.ranWith.length), "runs with others named in the rows");
  same(withs.map((w) => w.marks), doc.runners.map((r) => r.withAt), "controls passed with others marked");
  withs.forEach((w, i) => w.names.forEach((text, k) => check(text.includes(doc.runners[i].ranWith[k]),
    "a run with " + doc.runners[i].ranWith[k] + " reads " + text)));
  await page.close();
}

async function withScript(browser, doc) {
  const page = await browser.newPage();
  watch(page, "script on");
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(pageUrl, { waitUntil: "load" });
  const picks = twoRunners(doc);
  if (!check(picks.length === 2, "no two runners with every split to choose")) return page.close();
  const ids = picks.map((p) => p.id);

  // Choose two runners by their names, as a reader clicks them.
  await page.click("#results tr#" + ids[0] + " button.pick");
  // A reader scrolls to a row before clicking it: the groups of rows out of view are not laid out.
  const inSplits = "#splits tr[data-r='" + ids[1] + "'] button.pick";
  await page.evaluate((s) => document.querySelector(s).scrollIntoView({ block: "center" }), inSplits);
  await page.click(inSplits);
  let chart = await readChart(page);
  check(chart.shown, "the comparison does not show after choosing runners");
  same(chart.chosenResults, ids.slice().sort((a, b) => a.slice(2) - b.slice(2)), "marked results rows");
  same(chart.chosenSplits, ids.slice().sort((a, b) => a.slice(2) - b.slice(2)), "marked split rows");
  // The address names the runners by their places and by keys that outlive a new export.
  const addressParts = chart.hash.split("&");
  same(addressParts[0], "#" + ids.join(","), "the address");
  const keys = addressParts.find((part) => part.startsWith("k=")) || "";
  same(keys.slice(2).split(",").length, 2, "runners' keys in the address " + chart.hash);
  const winner = doc.runners.find((r) => r.ranked.every(Boolean) && r.split.every((s) => s != null));
  same(chart.lines, picks.map((p) => ({ id: p.id, behind: expectedBehind(p.r, winner.split) })),
       "lines behind the winner");
  const lostBars = [];
  picks.forEach((p) => { for (let j = 1; j <= doc.legs; j++) lostBars.push({ id: p.id, lost: p.r.lost[j] }); });
  same(chart.lost.slice().sort((a, b) => (a.id > b.id) - (a.id < b.id)),
       lostBars.sort((a, b) => (a.id > b.id) - (a.id < b.id)), "bars of time lost beside the average");
  // A loss beyond the chart's scale says its figure at the top of its bar.
  const over = [];
  picks.forEach((p) => { for (let j = 1; j <= doc.legs; j++) if (p.r.lost[j] > chart.scaleTop) over.push(clock(p.r.lost[j])); });
  same(chart.over.slice().sort(), over.sort(), "figures of the losses beyond the scale");
  await page.screenshot({ path: path.join(artifacts, pageName + "-chosen.png"), fullPage: true });

  // The reference: the fastest split at each control, then the first chosen runner.
  const leader = [0];
  for (let j = 1; j <= doc.legs; j++) {
    const splits = doc.runners.filter((r) => r.ranked[j] && r.split[j] != null).map((r) => r.split[j]);
    leader.push(splits.length ? Math.min(...splits) : null);
  }
  await page.select("#reference", "ideal");
  chart = await readChart(page);
  same(chart.lines, picks.map((p) => ({ id: p.id, behind: expectedBehind(p.r, leader) })),
       "lines behind the fastest splits");
  await page.select("#reference", ids[0]);
  chart = await readChart(page);
  same(chart.lines, picks.map((p) => ({ id: p.id, behind: expectedBehind(p.r, picks[0].r.split) })),
       "lines behind the first chosen runner");

  // The address keeps the choice: a new visit with it shows the same runners.
  const shared = await browser.newPage();
  watch(shared, "shared address");
  await shared.goto(pageUrl + "#" + ids.join(","), { waitUntil: "load" });
  const again = await readChart(shared);
  same(again.lines.map((l) => l.id), ids, "runners of a shared address");
  same(again.chosenResults.length, 2, "marked rows of a shared address");
  await shared.close();

  // The whole view comes back from the address: the runners by their keys even where the places
  // no longer fit (a page made again), the reference, the ordering and the time behind the leader.
  const view = await browser.newPage();
  watch(view, "view address");
  await view.goto(pageUrl + "#r-1,r-1&" + keys + "&ref=ideal&order=2&behind=1", { waitUntil: "load" });
  const restored = await readChart(view);
  same(restored.lines.map((l) => l.id), ids, "runners of an address by their keys");
  same(restored.lines, picks.map((p) => ({ id: p.id, behind: expectedBehind(p.r, leader) })),
       "the reference of an address");
  const viewState = await view.evaluate(() => ({
    ordered: document.querySelector("#splits thead th.leg[aria-sort]") &&
             document.querySelector("#splits thead th.leg[aria-sort]").getAttribute("data-leg"),
    behind: document.getElementById("show-behind").getAttribute("aria-pressed"),
    hash: location.hash,
  }));
  same(viewState.ordered, "2", "the ordering of an address");
  same(viewState.behind, "true", "the behind-the-leader switch of an address");
  await view.close();

  await chartKinds(browser, doc, picks, keys);

  // A click on a leg header orders the runners by that leg's lap; a second gives the result order.
  const leg = Math.min(3, doc.legs);
  const rowNames = () => page.evaluate(() =>
    Array.from(document.querySelectorAll("#splits tbody.runners .runner"), (s) => s.textContent));
  const byLap = doc.runners.map((r, i) => ({ r, i })).sort((a, b) => {
    const p = a.r.lap[leg], q = b.r.lap[leg];
    if (p == null || q == null) return (p == null) - (q == null) || a.i - b.i;
    return p - q || a.i - b.i;
  }).map((x) => x.r.name);
  await page.click("#splits thead th.leg[data-leg='" + leg + "'] button");
  same(await rowNames(), byLap, "rows ordered by the lap of leg " + leg);
  // Ordered by a leg, the ten fastest on it are listed with their gaps.
  const fastest = await page.evaluate(() => Array.from(document.querySelectorAll("#leg-fastest li"),
    (li) => li.textContent));
  const withLap = doc.runners.map((r, i) => ({ r, i })).filter((x) => x.r.lap[leg] != null)
    .sort((a, b) => a.r.lap[leg] - b.r.lap[leg] || a.i - b.i).slice(0, 10);
  same(fastest, withLap.map((x) => x.r.name + " " + clock(x.r.lap[leg]) +
    (x.r.lap[leg] > withLap[0].r.lap[leg] ? " +" + clock(x.r.lap[leg] - withLap[0].r.lap[leg]) : "")),
    "the ten fastest on leg " + leg);
  await page.click("#splits thead th.leg[data-leg='" + leg + "'] button");
  same(await rowNames(), doc.runners.map((r) => r.name), "rows back in result order");
  same(await page.evaluate(() => document.getElementById("leg-fastest").hidden), true,
       "the fastest list once the rows are back in result order");

  // The switch between split ranks and the time behind the leader at each control.
  const first = picks[0];
  const cellsOf = (what) => page.evaluate((id, what) =>
    Array.from(document.querySelectorAll("#splits tr[data-r='" + id + "'] " + what),
               (e) => what === "td" ? e.innerHTML : e.textContent), first.id, what);
  const cells = await cellsOf("td");
  await page.click("#show-behind");
  const behind = [];
  for (let j = 1; j <= doc.legs; j++) behind.push("+" + clock(first.r.split[j] - leader[j]));
  same(await cellsOf("td > i.behind-leader"), behind, "split cells behind the leader");
  await page.click("#show-ranks");
  same(await cellsOf("td"), cells, "split cells back to ranks");

  // The filter box narrows both tables to the runners whose name or club holds the typed text,
  // whatever its case; emptied, it shows every runner again.
  const someone = doc.runners[doc.runners.length - 1].name.trim();
  const part = someone.slice(0, Math.min(6, someone.length)).toUpperCase();
  const visible = () => page.evaluate(() => ({
    results: Array.from(document.querySelectorAll("#results tbody tr"))
      .filter((tr) => !tr.hidden).map((tr) => tr.querySelector("th.name").textContent),
    splits: Array.from(document.querySelectorAll("#splits tbody.runners tr"))
      .filter((tr) => !tr.hidden).length,
  }));
  await page.type("#filter", part);
  let shown = await visible();
  check(shown.results.some((n) => n.includes(someone)), "the filter hides " + someone);
  check(shown.results.every((n) => n.toUpperCase().includes(part)),
        "the filter \"" + part + "\" shows " + JSON.stringify(shown.results.slice(0, 3)));
  same(shown.splits, shown.results.length, "split rows left by the filter");
  check(shown.results.length < doc.runners.length || doc.runners.every((r) => r.name.toUpperCase().includes(part)),
        "the filter hides nobody");
  await page.click("#filter", { clickCount: 3 });
  await page.keyboard.press("Backspace");
  shown = await visible();
  same(shown.results.length, doc.runners.length, "runners shown once the filter is empty");

  // A pointer over a runner's sparkline shows every leg's time lost.
  const sparkRow = doc.runners.findIndex((r) => r.lost.some((l) => l > 0));
  if (sparkRow >= 0) {
    await page.hover("#results tr#r-" + (sparkRow + 1) + " svg.sparkline");
    const title = await page.evaluate((id) => {
      const t = document.querySelector("#results tr#" + id + " svg.sparkline title");
      return t ? t.textContent : null;
    }, "r-" + (sparkRow + 1));
    const legsLost = [];
    doc.runners[sparkRow].lost.forEach((l, j) => { if (l > 0) legsLost.push(j + " " + clock(l)); });
    check(title !== null && title.endsWith(": " + legsLost.join(", ")),
          "the sparkline's title: got " + JSON.stringify(title) + ", expected the legs " + legsLost.join(", "));
  }

  // Clearing the choice empties the address and hides the comparison.
  await page.click("#clear-choice");
  chart = await readChart(page);
  check(!chart.shown && chart.hash === "" && chart.chosenResults.length === 0, "clearing leaves a choice");
  await page.close();
}

// The event's front door beside the page: without script every runner is listed with a link to
// their row and the search stays hidden; with script, typing part of a runner's name lists them
// with a link to their row on this page, and following it lands on that row.
async function frontDoor(browser, doc) {
  const indexPath = path.join(path.dirname(pagePath), "index.htm");
  if (!check(fs.existsSync(indexPath), "no index.htm beside the page")) return;
  const indexUrl = pathToFileURL(indexPath).href;
  const plain = await browser.newPage();
  await plain.setJavaScriptEnabled(false);
  await plain.goto(indexUrl, { waitUntil: "load" });
  const listed = await plain.evaluate(() => ({
    searchHidden: document.querySelector("form.find").hidden,
    runners: document.querySelectorAll("ul.runners li a").length,
  }));
  check(listed.searchHidden, "index without script: the search shows though it cannot work");
  check(listed.runners >= doc.runners.length,
        "index without script: " + listed.runners + " runners listed, the class alone has " +
        doc.runners.length);
  await plain.close();

  const page = await browser.newPage();
  page.on("pageerror", (e) => failures.push("index: script error: " + e.message));
  page.on("request", (r) => {
    const url = r.url().split("#")[0];
    if (url !== indexUrl && url !== pageUrl) failures.push("index: request for " + r.url());
  });
  await page.goto(indexUrl, { waitUntil: "load" });
  const wanted = doc.runners.findIndex((r) => r.name && r.name.length >= 3);
  if (wanted < 0) {
    await page.close();
    return;
  }
  // A course's page ranks runners whose rows the index gives on their classes' pages: the index
  // leads to the course's page itself.
  if (doc.runners[wanted].className) {
    same(await page.$$eval("a[href='./" + pageName + ".htm']", (a) => a.length), 1, "index: links to the course's page");
    await page.close();
    return;
  }
  const name = doc.runners[wanted].name;
  await page.type("#find", name.slice(0, Math.min(name.length, 12)));
  const found = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#found a")).map((a) => ({
      text: a.textContent, href: a.getAttribute("href") })));
  const hit = found.find((f) => f.text === name &&
                                decodeURIComponent(f.href).startsWith("./" + pageName + ".htm#r-"));
  if (check(hit, "index: typing \"" + name + "\" does not find them on " + pageName + ": " +
                 JSON.stringify(found.slice(0, 5)))) {
    await Promise.all([page.waitForNavigation({ waitUntil: "load" }), page.click("#found a[href='" +
                                                                              hit.href + "']")]);
    const row = await page.evaluate(() => {
      const target = document.getElementById(location.hash.slice(1));
      return target ? target.textContent : null;
    });
    check(row !== null && row.includes(name), "index: the link leads to " + JSON.stringify(row));
    const back = await page.evaluate(() =>
      Array.from(document.querySelectorAll("nav.classes a")).some((a) =>
        a.getAttribute("href") === "./index.htm"));
    check(back, "the class page has no link back to the index");
  }
  await page.close();
}

// A relay's page: every member linked to their row on the leg page, without script; with it,
// teams chosen by their names draw their time behind the leading team, and the address keeps them;
// on a phone nothing runs past the screen.
async function relayPage(browser) {
  const plain = await browser.newPage();
  watch(plain, "relay without script");
  await plain.setJavaScriptEnabled(false);
  await plain.goto(pageUrl, { waitUntil: "load" });
  const members = await plain.$$eval("table.teams td.member a", (links) =>
    links.map((a) => ({ href: a.getAttribute("href"), name: a.textContent })));
  check(members.length > 0, "no team members on the relay's page");
  for (const m of members) {
    const [file, anchor] = decodeURIComponent(m.href).split("#");
    const leg = fs.readFileSync(path.join(path.dirname(pagePath), file), "utf8");
    const at = leg.indexOf("<tr id=\"" + anchor + "\"");
    check(at >= 0 && leg.slice(at, leg.indexOf("</tr>", at)).includes(m.name),
          "the member link " + m.href + " does not lead to " + m.name);
  }
  const teams = await plain.$$eval("table.teams tbody tr", (rows) => rows.map((r) => r.id));
  check(await plain.$eval("#chart", (f) => f.hidden), "the chart shows without script");
  await plain.close();

  const page = await browser.newPage();
  watch(page, "relay with script");
  await page.goto(pageUrl, { waitUntil: "load" });
  const chosen = teams.slice(0, 2);
  for (const id of chosen) await page.click("#" + id + " button.pick");
  const state = () => page.evaluate(() => ({
    lines: document.querySelectorAll("#chart path.team").length,
    shown: !document.getElementById("chart").hidden,
    marked: Array.from(document.querySelectorAll("table.teams tr.chosen"), (tr) => tr.id),
    hash: location.hash,
  }));
  same(await state(), { lines: chosen.length, shown: true, marked: chosen, hash: "#" + chosen.join(",") },
       "teams chosen by their names");
  await page.screenshot({ path: path.join(artifacts, pageName + "-chosen.png"), fullPage: true });
  const again = await browser.newPage();
  watch(again, "relay address");
  await again.goto(pageUrl + "#" + chosen.join(","), { waitUntil: "load" });
  same(await again.evaluate(() => document.querySelectorAll("#chart path.team").length), chosen.length,
       "teams of a shared address");
  await again.close();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await page.reload({ waitUntil: "load" });
  const wide = await page.evaluate(() => document.documentElement.scrollWidth);
  check(wide <= 390, "the relay's page is " + wide + " px wide on a 390 px phone");
  await page.screenshot({ path: path.join(artifacts, pageName + "-phone.png"), fullPage: true });
  await page.close();
}

async function onPhone(browser) {
  const page = await browser.newPage();
  watch(page, "phone");
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(pageUrl, { waitUntil: "load" });
  const sizes = await page.evaluate(() => {
    const results = document.querySelector("#results").parentNode;
    const label = document.querySelector("#chart text.leg-label");
    return {
      page: [document.documentElement.scrollWidth, document.documentElement.clientWidth],
      results: [results.scrollWidth, results.clientWidth],
      labelPx: label ? label.getBoundingClientRect().height : 0,
      // Every line of the split cells the legend names: the split, the lap, the time lost.
      hiddenLines: Array.from(document.querySelectorAll("#splits tbody.runners td :is(em, u, s)"))
        .filter((e) => getComputedStyle(e).display === "none").length,
      lines: document.querySelectorAll("#splits tbody.runners td :is(em, u, s)").length,
    };
  });
  check(sizes.lines > 0 && sizes.hiddenLines === 0,
        "on a phone " + sizes.hiddenLines + " of " + sizes.lines + " lines of the split cells are hidden");
  check(sizes.page[0] <= sizes.page[1], "the page scrolls sideways at 390 px: " + sizes.page);
  check(sizes.results[0] <= sizes.results[1], "the results scroll sideways at 390 px: " + sizes.results);
  check(sizes.labelPx >= 9, "the chart's labels shrink to " + sizes.labelPx + " px on a phone");
  await page.screenshot({ path: path.join(artifacts, pageName + "-phone.png"), fullPage: true });
  await page.close();
}

async function inPrint(browser, doc) {
  const page = await browser.newPage();
  watch(page, "print");
  // The printable width of A4 landscape with the page's 10 mm margins: 277 mm at 96 px an inch.
  const paper = Math.floor(277 / 25.4 * 96);
  await page.setViewport({ width: paper, height: 1200 });
  await page.goto(pageUrl, { waitUntil: "load" });
  await page.emulateMediaType("print");
  // As printing starts: the split table in blocks of legs, every leg on paper, every block within
  // the paper's width, every leg head with its number.
  const blocks = await page.evaluate((paperWidth) => {
    window.dispatchEvent(new Event("beforeprint"));
    const tables = Array.from(document.querySelectorAll("table.splits"))
      .filter((t) => t.getClientRects().length);
    const legsShown = [];
    let widest = 0;
    for (const t of tables) {
      widest = Math.max(widest, t.getBoundingClientRect().right);
      for (const th of t.querySelectorAll("thead th.leg")) {
        if (th.getClientRects().length && th.getBoundingClientRect().width > 0) {
          legsShown.push(th.textContent.trim().split(/\s+/)[0]);
        }
      }
    }
    return { tables: tables.length, legsShown, widest, paperWidth };
  }, paper);
  same(blocks.legsShown.length, doc.legs, "leg heads on paper (" + blocks.tables + " blocks)");
  check(blocks.widest <= paper + 1, "a printed split table is wider than the paper: " + blocks.widest + " px of " + paper);
  const seen = await page.evaluate(() => {
    const smallest = { px: Infinity, text: "" };
    for (const el of document.body.querySelectorAll("*")) {
      const own = Array.from(el.childNodes).some((n) => n.nodeType === 3 && n.nodeValue.trim());
      if (!own || !el.getClientRects().length) continue;
      const px = parseFloat(getComputedStyle(el).fontSize);
      if (px < smallest.px) { smallest.px = px; smallest.text = el.textContent.slice(0, 40); }
    }
    return {
      smallest,
      titles: Array.from(document.querySelectorAll("tr.print-title"), (tr) =>
        getComputedStyle(tr).display !== "none" ? tr.textContent : ""),
    };
  });
  // 8 pt is 10.67 CSS pixels.
  check(seen.smallest.px >= 10.6, "printed text under 8 pt: " + JSON.stringify(seen.smallest));
  // The results table, the split table and each further block of legs name the class.
  check(seen.titles.length === 1 + blocks.tables && seen.titles.every((t) => t.includes(doc.name)),
        "the printed tables do not name the class on every page");
  await page.pdf({ path: path.join(artifacts, pageName + ".pdf"), landscape: true, format: "A4" });

  // Without script every leg reaches paper too: the split table's rows wrap after the legs that fit.
  const plain = await browser.newPage();
  watch(plain, "print without script");
  await plain.setJavaScriptEnabled(false);
  await plain.setViewport({ width: paper, height: 1200 });
  await plain.goto(pageUrl, { waitUntil: "load" });
  await plain.emulateMediaType("print");
  const heads = await plain.evaluate(() => Array.from(document.querySelectorAll("#splits thead th.leg"),
    (th) => { const r = th.getBoundingClientRect(); return { shown: r.width > 0, right: r.right }; }));
  same(heads.filter((h) => h.shown).length, doc.legs, "leg heads on paper without script");
  check(heads.every((h) => h.right <= paper + 1),
        "a leg head beyond the paper without script: " + Math.max(...heads.map((h) => h.right)) + " px of " + paper);
  await plain.pdf({ path: path.join(artifacts, pageName + "-noscript.pdf"), landscape: true, format: "A4" });
  await plain.close();
  await page.evaluate(() => window.dispatchEvent(new Event("afterprint")));
  same(await page.evaluate(() => document.querySelectorAll("table.splits").length), 1,
       "split tables once printing has ended");
  await page.close();
}

(async () => {
  fs.mkdirSync(artifacts, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vesk-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    userDataDir: profile,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--disable-extensions", "--hide-scrollbars", "--mute-audio"],
  });
  try {
    if (relayMode) {
      await relayPage(browser);
    } else {
      const parser = await browser.newPage();
      const doc = await parser.evaluate(readDocument, fs.readFileSync(analysisPath, "utf8"));
      await parser.close();
      await withoutScript(browser, doc);
      await withScript(browser, doc);
      await onPhone(browser);
      await inPrint(browser, doc);
      await frontDoor(browser, doc);
    }
  } catch (e) {
    failures.push("the test stopped: " + (e && e.stack ? e.stack : e));
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    for (const f of failures) console.error("browser_test: " + pageName + ": " + f);
    console.error("browser_test: " + failures.length + " checks failed; artifacts in " + artifacts);
    process.exit(1);
  }
  console.log("browser_test: " + pageName + ": every check holds; artifacts in " + artifacts);
})();
