// The script of a relay's page: choosing teams by their names and the chart of their time behind
// the leading team after each leg. It reads everything from the page's tables, so that no name is
// ever part of the script; the address keeps the chosen teams.
(function () {
  "use strict";
  var doc = document;
  var svgNs = "http://www.w3.org/2000/svg";
  var colours = ["#0b57d0", "#d14d00", "#138a36", "#8e24aa", "#00838f", "#6d4c41", "#c2185b", "#455a64"];
  var figure = doc.getElementById("chart");
  var after = doc.querySelector("table.after");
  if (!figure || !after) return;
  var T = doc.getElementById("page-texts").dataset;

  function make(name, attrs, text, svg) {
    var node = svg ? doc.createElementNS(svgNs, name) : doc.createElement(name);
    Object.keys(attrs || {}).forEach(function (key) { node.setAttribute(key, attrs[key]); });
    if (text != null) node.textContent = text;
    return node;
  }
  function clock(s) {
    var m = Math.floor(s / 60), h = Math.floor(m / 60);
    return (h > 0 ? h + ":" + (m % 60 < 10 ? "0" : "") + (m % 60) : m) + ":" + (s % 60 < 10 ? "0" : "") + s % 60;
  }

  // Every team: its rows in both tables and its time behind after each leg (null after its last).
  var teams = Array.prototype.map.call(after.querySelectorAll("tbody tr"), function (row) {
    var id = row.getAttribute("data-t");
    return {
      id: id,
      row: row,
      resultRow: doc.getElementById(id),
      name: row.querySelector("th").textContent,
      behind: Array.prototype.map.call(row.querySelectorAll("td"), function (cell) {
        var value = cell.getAttribute("data-behind");
        return value == null ? null : Number(value);
      })
    };
  });
  var byId = {};
  teams.forEach(function (t) { byId[t.id] = t; });
  var legs = after.querySelectorAll("thead th").length - 1;
  var chosen = [];

  teams.forEach(function (t) {
    var cell = t.resultRow && t.resultRow.querySelector("th.team .name");
    if (!cell) return;
    var button = make("button", { type: "button", "class": "pick", "aria-pressed": "false",
                                  title: T.choose + t.name }, t.name);
    cell.textContent = "";
    cell.appendChild(button);
    button.addEventListener("click", function () { toggle(t); });
    t.button = button;
  });

  function toggle(t) {
    var at = chosen.indexOf(t);
    if (at >= 0) chosen.splice(at, 1); else chosen.push(t);
    update();
    var ids = chosen.map(function (c) { return c.id; }).join(",");
    history.replaceState(null, "", ids ? "#" + ids : location.pathname + location.search);
  }

  function update() {
    teams.forEach(function (t) {
      var on = chosen.indexOf(t) >= 0;
      [t.row, t.resultRow].forEach(function (row) { if (row) row.classList.toggle("chosen", on); });
      if (t.button) t.button.setAttribute("aria-pressed", on ? "true" : "false");
    });
    draw();
  }

  // The chart: legs across, the time behind the leading team downwards.
  function draw() {
    var svg = figure.querySelector("svg");
    var key = figure.querySelector(".key");
    svg.textContent = "";
    key.textContent = "";
    figure.hidden = chosen.length === 0;
    if (!chosen.length) return;
    var high = 60;
    chosen.forEach(function (t) { t.behind.forEach(function (b) { if (b != null && b > high) high = b; }); });
    var left = 52, top = 12, width = 560, plot = 220;
    var x = function (leg) { return left + leg * (width / Math.max(legs, 1)); };
    var y = function (b) { return top + b / high * plot; };
    svg.setAttribute("viewBox", "0 0 " + (left + width + 16) + " " + (top + plot + 30));
    var step = [30, 60, 120, 300, 600, 900, 1800, 3600, 7200].filter(function (s) { return high / s <= 6; })[0] || 7200;
    for (var b = 0; b <= high; b += step) {
      svg.appendChild(make("line", { "class": "axis", x1: left, x2: left + width, y1: y(b), y2: y(b) }, null, true));
      svg.appendChild(make("text", { x: left - 6, y: y(b) + 4, "text-anchor": "end" }, (b ? "+" : "") + clock(b), true));
    }
    for (var leg = 0; leg <= legs; leg++) {
      svg.appendChild(make("text", { x: x(leg), y: top + plot + 22, "text-anchor": "middle" },
                           leg === 0 ? T.start : String(leg), true));
    }
    chosen.forEach(function (t, i) {
      var colour = colours[i % colours.length];
      var d = "M" + x(0) + " " + y(0);
      t.behind.forEach(function (b, j) { if (b != null) d += "L" + x(j + 1) + " " + y(b); });
      svg.appendChild(make("path", { "class": "team", d: d, stroke: colour }, null, true));
      var item = make("li", {});
      item.appendChild(make("span", { style: "background:" + colour }));
      item.appendChild(doc.createTextNode(t.name));
      key.appendChild(item);
    });
  }

  var hint = doc.querySelector(".hint");
  if (hint) hint.hidden = false;
  // An address naming teams chooses them; one team alone marks its row as a link does.
  location.hash.slice(1).split(",").forEach(function (id) {
    if (byId[id] && chosen.indexOf(byId[id]) < 0) chosen.push(byId[id]);
  });
  update();
})();
