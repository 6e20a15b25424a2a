// The script of a class page: choosing runners, the comparison chart, ordering by a leg and the
// time behind the leader. It reads its figures in seconds from the lines of the split cells, which
// show every time to the second. The build joins it into Analysis.xsl (JoinStyleSheet.cmake),
// refusing a text that would end its embedding.
(function () {
  "use strict";
  var doc = document;
  // While the race runs the page reloads itself; the address keeps the reader's view.
  var refresh = Number(doc.documentElement.getAttribute("data-refresh"));
  if (refresh > 0) setTimeout(function () { location.reload(); }, refresh * 1000);
  var results = doc.getElementById("results");
  var splits = doc.getElementById("splits");
  var compare = doc.getElementById("compare");
  var lossChart = doc.querySelector("#chart svg");
  var texts = doc.getElementById("page-texts");
  if (!results || !splits || !compare || !lossChart || !texts) return;
  var T = texts.dataset;
  var SVG = "http://www.w3.org/2000/svg";
  // The chosen runners' colours: none a red, which marks the leg that cost the class the most.
  var COLORS = ["#00798c", "#6a4c93", "#e09f3e", "#30638e", "#3d9970", "#5f0f40", "#8c6d1f", "#0b6e4f"];
  // The runners' rows come in groups (tbody.runners) that the browser lays out only in view.
  var groups = Array.prototype.slice.call(splits.querySelectorAll("tbody.runners"));
  var groupSizes = groups.map(function (group) { return group.rows.length; });
  var resultGroups = Array.prototype.slice.call(results.tBodies);
  var legHeads = Array.prototype.slice.call(splits.querySelectorAll("thead th.leg"));
  var legs = legHeads.length;

  function two(n) { return (n < 10 ? "0" : "") + n; }
  // Text for comparing: case and accents do not count ("Jorg" finds "Jörg").
  function fold(text) { return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase(); }
  function clock(s) {
    var sign = s < 0 ? "-" : "";
    s = Math.round(Math.abs(s));
    var h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60;
    return sign + (h ? h + ":" + two(m) : m) + ":" + two(s % 60);
  }
  function make(name, attrs, text, svg) {
    var node = svg ? doc.createElementNS(SVG, name) : doc.createElement(name);
    for (var k in attrs) node.setAttribute(k, attrs[k]);
    if (text != null) node.textContent = text;
    return node;
  }
  function controlName(j) { return j === 0 ? T.start : j === legs ? T.finish : String(j); }

  // A time as the cells show it (m:ss or h:mm:ss, to the second) in whole seconds; null for a
  // mark ("-", ">", "X").
  function seconds(text) {
    var m = /^\+?(?:(\d+):)?(\d+):(\d\d)$/.exec(text.trim());
    return m ? (Number(m[1] || 0) * 60 + Number(m[2])) * 60 + Number(m[3]) : null;
  }
  // The lines of a split cell: its first text is the split with its rank in parentheses where
  // the analysis ranked it, up to a line break; the lap with its rank follows the break, or stands
  // in em when it is among the three best; the time lost, where there is some, is in u or s.
  function firstLine(cell) {
    var first = cell.firstChild, text = first && first.nodeType === 3 ? first.nodeValue : "";
    var end = text.indexOf("\n");
    return end < 0 ? text : text.slice(0, end);
  }
  function splitOf(cell) { return seconds(firstLine(cell).split(" (")[0]); }
  function lapOf(cell) {
    var text = null;
    for (var node = cell.firstChild; node && text === null; node = node.nextSibling) {
      if (node.nodeType === 1 && node.tagName === "EM") text = node.textContent;
      else if (node.nodeType === 3 && node.nodeValue.indexOf("\n") >= 0) text = node.nodeValue.slice(node.nodeValue.indexOf("\n") + 1);
    }
    return text === null ? null : seconds(text.split(" (")[0]);
  }
  function lostOf(cell) {
    var line = cell.querySelector("u, s");
    return line ? seconds(line.textContent) || 0 : 0;
  }
  // One figure for every leg of a split row, read from its cells by one of the readers above.
  function figures(row, read) {
    var out = [];
    for (var j = 1; j <= legs; j++) out.push(read(row.cells[j]));
    return out;
  }

  // Every runner of the split table: the split at each control (0 at the start), and, read when
  // first needed, the lap and the time lost on each leg, in seconds. A split counts for the leader
  // only when the analysis ranked it, which its cell shows with the rank.
  function laps(r) {
    if (!r.lap) r.lap = [null].concat(figures(r.row, lapOf));
    return r.lap;
  }
  function losses(r) {
    if (!r.lost) r.lost = [0].concat(figures(r.row, lostOf));
    return r.lost;
  }
  var runners = Array.prototype.map.call(splits.querySelectorAll("tbody.runners > tr"), function (row, index) {
    var r = { id: row.getAttribute("data-r"), index: index, row: row, ranked: [true],
              split: [0].concat(figures(row, splitOf)), lap: null, lost: null };
    r.resultRow = doc.getElementById(r.id);
    r.name = row.querySelector(".runner").textContent;
    for (var j = 1; j <= legs; j++) {
      r.ranked.push(firstLine(row.cells[j]).indexOf(" (") >= 0);
    }
    return r;
  });
  var byId = {};
  runners.forEach(function (r) { byId[r.id] = r; });
  // A runner's key in the address: the name folded, which stays when the page is made again with
  // other runners before this one (a runner's place would not); a second runner of one name gets
  // "~2".
  var byKey = {};
  runners.forEach(function (r) {
    var base = fold(r.name).replace(/[^\p{L}\p{N}]+/gu, "-").replace(/^-+|-+$/g, "") || r.id;
    var key = base;
    for (var n = 2; byKey[key]; n++) key = base + "~" + n;
    r.key = key;
    byKey[key] = r;
  });

  // The leader at each control (the "ideal" race) and the winner: the first runner in result
  // order whose every split is ranked.
  var leader = [0];
  for (var j = 1; j <= legs; j++) {
    var best = null;
    runners.forEach(function (r) {
      if (r.ranked[j] && r.split[j] != null && (best == null || r.split[j] < best)) best = r.split[j];
    });
    leader.push(best);
  }
  var winner = runners.filter(function (r) {
    return r.ranked.every(Boolean) && r.split.every(function (s) { return s != null; });
  })[0];

  var chosen = [];
  var reference = "winner";

  // Names become buttons that choose the runner.
  function pickButton(r, holder) {
    var name = holder.firstChild;
    if (!name || name.nodeType !== 3) name = holder.insertBefore(doc.createTextNode(r.id), name);
    var button = make("button", { type: "button", "class": "pick", "aria-pressed": "false",
                                  "data-r": r.id, title: T.choose + r.name });
    holder.insertBefore(button, name);
    button.appendChild(name);
    return button;
  }
  runners.forEach(function (r) {
    r.buttons = [pickButton(r, r.row.querySelector(".runner"))];
    if (r.resultRow) r.buttons.push(pickButton(r, r.resultRow.querySelector("th.name")));
  });
  doc.addEventListener("click", function (event) {
    var button = event.target.closest && event.target.closest("button.pick");
    if (button) toggle(byId[button.getAttribute("data-r")]);
  });

  // A sparkline gets its title, every leg's time lost, when a pointer first comes over it.
  results.addEventListener("mouseover", function (event) {
    var spark = event.target.closest && event.target.closest("svg.sparkline");
    var row = spark && spark.closest("tr");
    var r = row && byId[row.id];
    if (!r || spark.querySelector("title")) return;
    var parts = [];
    losses(r).forEach(function (lost, leg) { if (lost > 0) parts.push(leg + " " + clock(lost)); });
    spark.insertBefore(make("title", {}, T.lostPerLeg + ": " + parts.join(", "), true), spark.firstChild);
  });

  var hint = make("p", { "class": "tools hint" }, T.chooseHint);
  results.parentNode.parentNode.insertBefore(hint, results.parentNode);

  // The comparison: the reference, the chosen runners and the chart of their time behind.
  var tools = make("p", { "class": "tools" });
  var label = make("label", {}, T.reference);
  var select = make("select", { id: "reference" });
  label.appendChild(select);
  var clear = make("button", { type: "button", id: "clear-choice" }, T.clear);
  // What the chart shows: the time behind the reference, the percent behind it on each leg, the
  // position at each control, or, where the start times are known, the race by the clock.
  var kindLabel = make("label", {}, T.chartKind);
  var kindSelect = make("select", { id: "chart-kind" });
  var kinds = { behind: T.timeBehind, percent: T.chartPercent, position: T.chartPosition };
  var withStarts = splits.querySelector("tbody.runners > tr[data-start]") !== null;
  if (withStarts) kinds.race = T.chartRace;
  Object.keys(kinds).forEach(function (k) { kindSelect.appendChild(make("option", { value: k }, kinds[k])); });
  kindLabel.appendChild(kindSelect);
  var kind = "behind";
  tools.appendChild(label);
  tools.appendChild(kindLabel);
  tools.appendChild(clear);
  var list = make("ul", { "class": "chosen-list" });
  var figure = make("figure", { "class": "chart", id: "behind" });
  var behindChart = make("svg", { role: "img", "aria-labelledby": "behind-caption" }, null, true);
  figure.appendChild(behindChart);
  var caption = make("figcaption", { id: "behind-caption" }, T.timeBehind);
  figure.appendChild(caption);
  compare.appendChild(tools);
  compare.appendChild(list);
  compare.appendChild(figure);
  select.addEventListener("change", function () { reference = select.value; draw(); writeAddress(); });
  kindSelect.addEventListener("change", function () { kind = kindSelect.value; draw(); writeAddress(); });
  clear.addEventListener("click", function () { chosen = []; update(true); });

  function toggle(r) {
    var at = chosen.indexOf(r);
    if (at >= 0) chosen.splice(at, 1); else chosen.push(r);
    update(true);
  }

  // The runners marked as chosen now: only their rows change when the choice does, so that a
  // click in a class of thousands touches a few rows.
  var marked = [];
  function update(keepInAddress) {
    marked.forEach(function (r) { if (chosen.indexOf(r) < 0) mark(r, false); });
    chosen.forEach(function (r, i) {
      var color = COLORS[i % COLORS.length];
      if (marked.indexOf(r) < 0 || r.color !== color) { r.color = color; mark(r, true); }
    });
    marked = chosen.slice();
    if (reference !== "winner" && reference !== "ideal" && chosen.indexOf(byId[reference]) < 0) {
      reference = "winner";
    }
    if (keepInAddress) writeAddress();
    compare.hidden = chosen.length === 0;
    list.textContent = "";
    select.textContent = "";
    select.appendChild(make("option", { value: "winner" }, T.winner + (winner ? " (" + winner.name + ")" : "")));
    select.appendChild(make("option", { value: "ideal" }, T.ideal));
    chosen.forEach(function (r) {
      var item = make("li", { style: "--c:" + r.color }, r.name);
      list.appendChild(item);
      select.appendChild(make("option", { value: r.id }, r.name));
    });
    select.value = reference;
    draw();
  }

  function mark(r, on) {
    [r.row, r.resultRow].forEach(function (row) {
      if (!row) return;
      row.classList.toggle("chosen", on);
      if (on) row.style.setProperty("--c", r.color); else row.style.removeProperty("--c");
    });
    r.buttons.forEach(function (b) { b.setAttribute("aria-pressed", on ? "true" : "false"); });
  }

  function referenceSplits() {
    if (reference === "ideal") return leader;
    var r = reference === "winner" ? winner : byId[reference];
    return r ? r.split : leader;
  }

  function draw() {
    drawBehind();
    drawLost();
  }

  // The legs across the chart are spaced by their length where the course data gives it, else by
  // the reference's lap on each (a hard leg looks long), so that a line's slope reads as pace.
  var legMetres = (compare.getAttribute("data-leg-metres") || "").split(" ").map(Number);
  function legSpacing(ref) {
    var weights = [];
    for (var j = 1; j <= legs; j++) {
      var w = legMetres.length === legs && legMetres[j - 1] > 0 ? legMetres[j - 1]
            : ref[j] != null && ref[j - 1] != null ? ref[j] - ref[j - 1] : null;
      weights.push(w != null && w > 0 ? w : null);
    }
    var known = weights.filter(function (w) { return w != null; });
    var mean = known.length ? known.reduce(function (a, b) { return a + b; }, 0) / known.length : 1;
    weights = weights.map(function (w) { return w == null ? mean : w; });
    var total = weights.reduce(function (a, b) { return a + b; }, 0);
    // Every leg keeps room for its label; the rest is shared by the weights.
    var room = legs * 28, least = 12, free = room - least * legs;
    var xs = [0];
    weights.forEach(function (w) { xs.push(xs[xs.length - 1] + least + free * w / total); });
    return xs;
  }
  function bestLaps() {
    if (!bestLaps.cache) {
      bestLaps.cache = [0];
      for (var j = 1; j <= legs; j++) {
        var best = null;
        runners.forEach(function (r) { var p = laps(r)[j]; if (p != null && (best == null || p < best)) best = p; });
        bestLaps.cache.push(best);
      }
    }
    return bestLaps.cache;
  }
  function splitRank(r, j) {
    var m = / \((\d+)\)/.exec(firstLine(r.row.cells[j]));
    return m ? Number(m[1]) : null;
  }
  // One figure per control (index 0 the start) for runner r, as the chart's kind has it.
  function seriesOf(r, ref) {
    if (kind === "percent") {
      var refLaps = reference === "ideal" ? bestLaps() : ref.map(function (s, j) {
        return j > 0 && s != null && ref[j - 1] != null ? s - ref[j - 1] : null;
      });
      return laps(r).map(function (p, j) {
        return j > 0 && p != null && refLaps[j] > 0 ? Math.round((p - refLaps[j]) / refLaps[j] * 1000) / 10 : null;
      });
    }
    if (kind === "position") {
      return r.split.map(function (s, j) { return j > 0 ? splitRank(r, j) : null; });
    }
    if (kind === "race") {
      var start = Number(r.row.getAttribute("data-start"));
      return r.split.map(function (s) { return r.row.hasAttribute("data-start") && s != null ? start + s : null; });
    }
    return r.split.map(function (s, j) { return s != null && ref[j] != null ? s - ref[j] : null; });
  }
  function tickText(v) {
    if (kind === "percent") return (v > 0 ? "+" : "") + v + " %";
    if (kind === "position") return String(v);
    if (kind === "race") { var d = ((v % 86400) + 86400) % 86400; return Math.floor(d / 3600) + ":" + two(Math.floor(d / 60) % 60); }
    return (v > 0 ? "+" : "") + clock(v);
  }
  function pointText(v) {
    if (kind === "race") { var d = ((v % 86400) + 86400) % 86400; return Math.floor(d / 3600) + ":" + two(Math.floor(d / 60) % 60) + ":" + two(d % 60); }
    return kind === "behind" ? (v > 0 ? "+" : "") + clock(v) : tickText(v);
  }
  var STEPS = {
    behind: [10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200],
    race: [60, 120, 300, 600, 900, 1800, 3600, 7200],
    percent: [5, 10, 20, 25, 50, 100, 200, 500, 1000],
    position: [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000]
  };

  // The chosen runners' lines: more time behind, a later clock or a lower position is lower. A
  // control without a figure breaks the line.
  function drawBehind() {
    behindChart.textContent = "";
    caption.textContent = kinds[kind];
    if (!chosen.length) return;
    var ref = referenceSplits();
    var series = chosen.map(function (r) { return seriesOf(r, ref); });
    var values = kind === "behind" || kind === "percent" ? [0] : [];
    series.forEach(function (v) { v.forEach(function (x) { if (x != null) values.push(x); }); });
    if (!values.length) values.push(kind === "position" ? 1 : 0);
    var low = Math.min.apply(null, values), high = Math.max.apply(null, values);
    var steps = STEPS[kind];
    var step = steps.filter(function (s) { return (high - low) / s <= 8; })[0] || steps[steps.length - 1] * 2;
    low = kind === "position" ? Math.max(1, Math.floor(low / step) * step) : Math.floor(low / step) * step;
    high = Math.max(low + step, Math.ceil(high / step) * step);
    var xs = legSpacing(referenceSplits());
    var left = 56, top = 12, plot = 220, width = left + xs[legs] + 20;
    var x = function (j) { return left + xs[j]; };
    var y = function (v) { return top + (v - low) / (high - low) * plot; };
    behindChart.setAttribute("viewBox", "0 0 " + width + " " + (top + plot + 28));
    behindChart.setAttribute("width", width);
    behindChart.setAttribute("height", top + plot + 28);
    behindChart.setAttribute("data-kind", kind);
    for (var v = low; v <= high; v += step) {
      var zero = kind === "behind" || kind === "percent" ? v === 0 : false;
      behindChart.appendChild(make("line", { x1: left, x2: x(legs), y1: y(v), y2: y(v), "class": zero ? "axis" : "grid" }, null, true));
      behindChart.appendChild(make("text", { x: left - 6, y: y(v) + 4, "class": "tick", "text-anchor": "end" }, tickText(v), true));
    }
    for (var j = 0; j <= legs; j++) {
      behindChart.appendChild(make("text", { x: x(j), y: top + plot + 20, "class": "leg-label", "text-anchor": "middle" }, controlName(j), true));
    }
    series.forEach(function (points, i) {
      var r = chosen[i], path = "", pen = "M";
      points.forEach(function (v, j) {
        if (v == null) { pen = "M"; return; }
        path += pen + x(j).toFixed(1) + " " + y(v).toFixed(1) + " ";
        pen = "L";
      });
      var line = make("path", { d: path.trim(), "class": "runner", stroke: r.color, "data-r": r.id,
                                "data-values": points.map(function (v) { return v == null ? "-" : v; }).join(" ") }, null, true);
      line.appendChild(make("title", {}, r.name, true));
      behindChart.appendChild(line);
      points.forEach(function (v, j) {
        if (v == null) return;
        var dot = make("circle", { cx: x(j).toFixed(1), cy: y(v).toFixed(1), r: 3, fill: r.color }, null, true);
        dot.appendChild(make("title", {}, r.name + ", " + controlName(j) + ": " + pointText(v), true));
        behindChart.appendChild(dot);
      });
    });
  }

  // The chosen runners' time lost on each leg, beside the class average and on its scale.
  function drawLost() {
    Array.prototype.forEach.call(lossChart.querySelectorAll(".runner-bar"), function (n) { n.remove(); });
    var scaleTop = Number(lossChart.getAttribute("data-scale-top")) || 60;
    Array.prototype.forEach.call(lossChart.querySelectorAll("g[data-leg]"), function (group) {
      var leg = Number(group.getAttribute("data-leg"));
      var average = group.querySelector("rect.bar");
      var x = Number(average.getAttribute("x"));
      average.setAttribute("width", chosen.length ? 8 : 20);
      var width = 12 / Math.max(1, chosen.length);
      chosen.forEach(function (r, i) {
        var lost = losses(r)[leg], h = Math.min(150, 150 * lost / scaleTop);
        var bar = make("rect", { x: x + 8 + i * width, y: 170 - h, width: width, height: h, fill: r.color,
                                 "class": "runner-bar", "data-r": r.id, "data-lost": lost }, null, true);
        bar.appendChild(make("title", {}, r.name + ", " + T.leg + leg + ": " + clock(lost) + T.lostOnLeg, true));
        group.appendChild(bar);
        // A loss beyond the class's scale is drawn to its top and says its figure there.
        if (lost > scaleTop) {
          group.appendChild(make("text", { x: x + 8 + (i + 0.5) * width, y: 16, "class": "runner-bar over",
                                           "text-anchor": "middle", fill: r.color, "data-r": r.id },
                                 clock(lost), true));
        }
      });
    });
  }

  // A group of rows with no row shown takes no room.
  function hideEmptyGroups() {
    groups.concat(resultGroups).forEach(function (group) {
      var empty = !Array.prototype.some.call(group.rows, function (row) { return !row.hidden; });
      if (group.hidden !== empty) group.hidden = empty;
    });
  }

  // Ordering by a leg's lap: runners without a lap go last; the same header again gives the
  // result order back.
  var orderedBy = 0;
  legHeads.forEach(function (th, i) {
    var button = make("button", { type: "button", title: T.sortLeg });
    th.insertBefore(button, th.firstChild);
    button.appendChild(button.nextSibling);
    button.addEventListener("click", function () {
      orderBy(orderedBy === i + 1 ? 0 : i + 1);
      writeAddress();
    });
  });
  var fastest = make("aside", { id: "leg-fastest", "class": "leg-fastest", hidden: "" });
  function showFastest(leg) {
    fastest.textContent = "";
    fastest.hidden = !leg;
    if (!leg) return;
    var ranked = runners.filter(function (r) { return laps(r)[leg] != null; }).sort(function (a, b) {
      return laps(a)[leg] - laps(b)[leg] || a.index - b.index;
    }).slice(0, 10);
    fastest.appendChild(make("h3", {}, T.legFastest + leg + " (" + controlName(leg - 1) + "–" + controlName(leg) + ")"));
    var list = make("ol", {});
    ranked.forEach(function (r) {
      var gap = laps(r)[leg] - laps(ranked[0])[leg];
      var item = make("li", { "data-r": r.id });
      // The name chooses the runner, as names do in the tables.
      item.appendChild(make("button", { type: "button", "class": "pick", "data-r": r.id, title: T.choose + r.name }, r.name));
      item.appendChild(doc.createTextNode(" " + clock(laps(r)[leg])));
      if (gap > 0) item.appendChild(make("span", { "class": "gap" }, " +" + clock(gap)));
      list.appendChild(item);
    });
    fastest.appendChild(list);
  }
  function orderBy(leg) {
    orderedBy = leg;
    showFastest(leg);
    var order = runners.slice();
    if (leg) {
      order.sort(function (a, b) {
        var p = laps(a)[leg], q = laps(b)[leg];
        if (p == null || q == null) return (p == null) - (q == null) || a.index - b.index;
        return p - q || a.index - b.index;
      });
    }
    // Each group keeps its number of rows, so that only the groups in view are laid out again.
    var at = 0;
    groups.forEach(function (group, g) {
      var fragment = doc.createDocumentFragment();
      for (var n = groupSizes[g]; n > 0 && at < order.length; n--) fragment.appendChild(order[at++].row);
      group.appendChild(fragment);
    });
    hideEmptyGroups();
    legHeads.forEach(function (th, i) {
      if (i + 1 === leg) th.setAttribute("aria-sort", "ascending"); else th.removeAttribute("aria-sort");
    });
  }

  // The split cells show either the split rank or the time behind the leader at that control.
  var view = make("p", { "class": "tools", role: "group" });
  var showRanks = make("button", { type: "button", id: "show-ranks", "aria-pressed": "true" }, T.splitRanks);
  var showBehind = make("button", { type: "button", id: "show-behind", "aria-pressed": "false" }, T.behindLeader);
  view.appendChild(showRanks);
  view.appendChild(showBehind);
  splits.parentNode.parentNode.insertBefore(view, splits.parentNode);
  splits.parentNode.parentNode.insertBefore(fastest, splits.parentNode);
  var leaderShown = false;
  var rankChars = Number(getComputedStyle(splits).getPropertyValue("--rank-chars")) || 4;
  function showLeader(on) {
    if (on === leaderShown) return;
    leaderShown = on;
    showRanks.setAttribute("aria-pressed", on ? "false" : "true");
    showBehind.setAttribute("aria-pressed", on ? "true" : "false");
    // The split's rank gives its place to the time behind (i), and takes it back.
    var widest = 0;
    runners.forEach(function (r) {
      for (var j = 1; j <= legs; j++) {
        if (!r.ranked[j] || r.split[j] == null || leader[j] == null) continue;
        var cell = r.row.cells[j], text = cell.firstChild;
        if (on) {
          var line = text.nodeValue, rank = line.indexOf(" ("), end = line.indexOf("\n");
          var behind = make("i", { "class": "behind-leader" }, "+" + clock(r.split[j] - leader[j]));
          behind.setAttribute("data-line", line);
          text.nodeValue = line.slice(0, rank);
          cell.insertBefore(behind, text.nextSibling);
          if (end >= 0) cell.insertBefore(doc.createTextNode(line.slice(end)), behind.nextSibling);
          widest = Math.max(widest, behind.textContent.length);
        } else {
          var shown = text.nextSibling;
          if (!shown || shown.nodeName !== "I") continue;
          var saved = shown.getAttribute("data-line");
          if (saved.indexOf("\n") >= 0) cell.removeChild(shown.nextSibling);
          cell.removeChild(shown);
          text.nodeValue = saved;
        }
      }
    });
    // The columns are as wide as their widest figure: the time behind may be wider than a rank.
    if (on) splits.style.setProperty("--rank-chars", Math.max(widest, rankChars));
    else splits.style.setProperty("--rank-chars", rankChars);
  }
  showRanks.addEventListener("click", function () { showLeader(false); writeAddress(); });
  showBehind.addEventListener("click", function () { showLeader(true); writeAddress(); });

  // Finding oneself: a box over the names and clubs narrows both tables as one types. Case and
  // accents do not count; the rows' own text is read, so no name is ever part of the script.
  var filterBox = make("p", { "class": "tools filter" });
  var filter = make("input", { type: "search", id: "filter", autocomplete: "off", enterkeyhint: "search",
                               placeholder: T.filter, "aria-label": T.filter });
  filterBox.appendChild(filter);
  results.parentNode.parentNode.insertBefore(filterBox, results.parentNode);
  filter.addEventListener("input", function () {
    var wanted = fold(filter.value.trim());
    runners.forEach(function (r) {
      if (r.folded == null) {
        var name = r.resultRow && r.resultRow.querySelector("th.name");
        r.folded = fold(name ? name.textContent : r.row.cells[0].textContent);
      }
      var hide = wanted !== "" && r.folded.indexOf(wanted) < 0;
      if (r.row.hidden !== hide) r.row.hidden = hide;
      if (r.resultRow && r.resultRow.hidden !== hide) r.resultRow.hidden = hide;
    });
    hideEmptyGroups();
  });

  // Print: a split table wider than the paper continues in blocks of legs one below the other,
  // each with the names and its legs' heads, so that every leg reaches paper at a legible size.
  // The blocks are copies made just before printing and dropped after it; the first block is the
  // table itself, whose later legs print does not show.
  var LEGS_PER_BLOCK = 11;
  doc.documentElement.classList.add("print-blocks");
  var printBlocks = [];
  function keepLegs(table, first, last) {
    Array.prototype.forEach.call(table.rows, function (row) {
      if (row.cells.length < 2) return;  // the printed title spans the table
      for (var c = row.cells.length - 1; c >= 1; c--) {
        if (c < first || c > last) row.deleteCell(c);
      }
    });
  }
  window.addEventListener("beforeprint", function () {
    if (legs <= LEGS_PER_BLOCK || printBlocks.length) return;
    var after = splits.parentNode;
    for (var first = LEGS_PER_BLOCK + 1; first <= legs; first += LEGS_PER_BLOCK) {
      var copy = splits.cloneNode(true);
      copy.removeAttribute("id");
      copy.classList.add("print-block");
      keepLegs(copy, first, Math.min(legs, first + LEGS_PER_BLOCK - 1));
      var holder = make("div", { "class": "scroll print-only" });
      holder.appendChild(copy);
      after.parentNode.insertBefore(holder, after.nextSibling);
      after = holder;
      printBlocks.push(holder);
    }
    splits.classList.add("first-print-block");
  });
  window.addEventListener("afterprint", function () {
    printBlocks.forEach(function (holder) { holder.remove(); });
    printBlocks = [];
    splits.classList.remove("first-print-block");
  });

  // The address holds the whole view: the chosen runners by their places and their keys, then
  // what differs from the view a page opens with: #r-3,r-7&k=anna-alm,bo-berg&ref=ideal&order=5&behind=1.
  // The keys win over the places, so that an address still names its runners once the page is made
  // again; an address of places alone (#r-3) names the row, as without script.
  function writeAddress() {
    var base = location.href.split("#")[0];
    var parts = [];
    if (chosen.length) {
      parts.push(chosen.map(function (r) { return r.id; }).join(","));
      parts.push("k=" + chosen.map(function (r) { return encodeURIComponent(r.key); }).join(","));
    }
    if (reference !== "winner") {
      parts.push("ref=" + (reference === "ideal" ? "ideal" : encodeURIComponent(byId[reference].key)));
    }
    if (kind !== "behind") parts.push("chart=" + kind);
    if (orderedBy) parts.push("order=" + orderedBy);
    if (leaderShown) parts.push("behind=1");
    history.replaceState(null, "", parts.length ? base + "#" + parts.join("&") : base);
  }
  function fromAddress() {
    var ids = [], params = {};
    location.hash.slice(1).split("&").forEach(function (part) {
      var eq = part.indexOf("=");
      if (eq < 0) { if (part) ids = decodeURIComponent(part).split(","); }
      else params[part.slice(0, eq)] = part.slice(eq + 1);
    });
    var named = params.k != null
      ? params.k.split(",").map(function (k) { return byKey[decodeURIComponent(k)]; })
      : ids.map(function (id) { return byId[id]; });
    chosen = [];
    named.forEach(function (r) { if (r && chosen.indexOf(r) < 0) chosen.push(r); });
    var ref = params.ref ? decodeURIComponent(params.ref) : "winner";
    reference = ref === "ideal" || ref === "winner" ? ref : byKey[ref] ? byKey[ref].id : "winner";
    kind = kinds[params.chart] ? params.chart : "behind";
    kindSelect.value = kind;
    var leg = Number(params.order);
    leg = leg >= 1 && leg <= legs && leg % 1 === 0 ? leg : 0;
    if (leg !== orderedBy) orderBy(leg);
    showLeader(params.behind === "1");
    update(false);
  }
  window.addEventListener("hashchange", fromAddress);
  fromAddress();
  if (chosen.length > 1) compare.scrollIntoView();
})();
