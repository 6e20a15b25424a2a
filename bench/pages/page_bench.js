#!/usr/bin/env node
// The speed of a class page in headless Chromium (Debian's, driven by puppeteer-core from the
// browser test's folder):
//
//   node page_bench.js PAGE.htm [--runs N] [--slowdown RATE] [--chromium BIN]
//
// Reports the page's bytes (and gzipped), its elements, the time until it is ready
// (DOMContentLoaded, which follows the page's script) and until it has loaded, and the median of N
// runs (default 7) of three interactions, each timed from the event to the frame that shows it:
// choosing a runner by a click on their name, filtering by a typed name (and clearing the box),
// and ordering the split table by a leg. With --slowdown the CPU is slowed that many times, as
// on a phone (Chromium's own throttling); the figures come once unslowed and once slowed.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { pathToFileURL } = require("url");

function argument(name, fallback) {
  const at = process.argv.indexOf("--" + name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const pagePath = path.resolve(process.argv[2] || "");
const runs = Number(argument("runs", "7"));
const slowdown = Number(argument("slowdown", "4"));
const chromium = argument("chromium", "/usr/bin/chromium");

let puppeteer;
try {
  puppeteer = require(path.join(__dirname, "../../tests/tools/exporthtml/node_modules/puppeteer-core"));
} catch (e) {
  console.error("page_bench: puppeteer-core is missing; scripts/setup.sh installs it");
  process.exit(77);
}
if (!fs.existsSync(pagePath)) {
  console.error("page_bench: no page " + pagePath);
  process.exit(2);
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Times Action (a function run in the page) from its call to the frame after it.
async function timed(page, action, argument) {
  return page.evaluate(
    (code, arg) =>
      new Promise((resolve) => {
        const start = performance.now();
        new Function("arg", code)(arg);
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start), 0));
      }),
    action,
    argument);
}

async function measure(browser, rate) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1366, height: 900 });
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: "load", timeout: 120000 });
  const load = await page.evaluate(() => {
    const n = performance.getEntriesByType("navigation")[0];
    return { ready: n.domContentLoadedEventEnd, loaded: n.loadEventEnd,
             elements: document.getElementsByTagName("*").length,
             names: document.querySelectorAll("#splits button.pick").length,
             legs: document.querySelectorAll("#splits thead th.leg button").length };
  });
  const choose = [], filter = [], order = [];
  for (let i = 0; i < runs; i++) {
    const k = Math.floor((i + 1) * load.names / (runs + 1));
    choose.push(await timed(page, "document.querySelectorAll('#splits button.pick')[arg].click();", k));
    choose.push(await timed(page, "document.querySelectorAll('#splits button.pick')[arg].click();", k));
    const name = await page.evaluate(
        (k) => document.querySelectorAll("#splits .runner")[k].textContent, k);
    filter.push(await timed(page,
        "var f = document.getElementById('filter'); f.value = arg; " +
        "f.dispatchEvent(new Event('input', { bubbles: true }));", name));
    filter.push(await timed(page,
        "var f = document.getElementById('filter'); f.value = ''; " +
        "f.dispatchEvent(new Event('input', { bubbles: true }));", ""));
    const leg = 1 + (i * 7) % load.legs;
    order.push(await timed(page,
        "document.querySelectorAll('#splits thead th.leg button')[arg].click();", leg - 1));
  }
  await page.close();
  return Object.assign(load, { choose: median(choose), filter: median(filter), order: median(order) });
}

(async () => {
  const html = fs.readFileSync(pagePath);
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                           args: ["--no-sandbox", "--allow-file-access-from-files"] });
  try {
    console.log(path.basename(pagePath) + ": " + (html.length / 1e6).toFixed(2) + " MB, " +
                (zlib.gzipSync(html).length / 1e3).toFixed(0) + " kB gzipped");
    for (const rate of slowdown > 1 ? [1, slowdown] : [1]) {
      const m = await measure(browser, rate);
      console.log("  CPU " + (rate === 1 ? "unslowed" : "slowed " + rate + "x") + ": " +
                  m.elements + " elements; ready " + (m.ready / 1000).toFixed(2) + " s, loaded " +
                  (m.loaded / 1000).toFixed(2) + " s; median of " + runs + ": choose " +
                  m.choose.toFixed(0) + " ms, filter " + m.filter.toFixed(0) + " ms, order by a leg " +
                  m.order.toFixed(0) + " ms");
    }
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error("page_bench: " + e.message);
  process.exit(1);
});
