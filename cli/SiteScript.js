// Hover, uses and search for a cross-referenced site. Without it every page
// still reads and every link works; it only adds. Data comes as scripts
// (kestrin.symbols, kestrin.uses) so that pages opened from the disk need no
// server and make no request outside the site.
(function () {
  "use strict";
  var script = document.currentScript;
  var assets = new URL(".", script.src).href;
  var top = new URL("..", assets).href;
  var data = null, waiting = [], usesOf = {}, loading = {};
  var byPlace = null;

  function load(name) {
    if (loading[name]) return;
    loading[name] = true;
    var s = document.createElement("script");
    s.src = assets + name;
    document.head.appendChild(s);
  }
  function withSymbols(then) {
    if (data) { then(); return; }
    waiting.push(then);
    load("symbols.js");
  }
  window.kestrin = {
    symbols: function (d) {
      data = d;
      byPlace = new Map();
      d.symbols.forEach(function (s, i) { byPlace.set(s[2] + ":" + s[3] + ":" + s[0], i); });
      d.lower = d.symbols.map(function (s) { return s[0].toLowerCase(); });
      waiting.splice(0).forEach(function (f) { f(); });
    },
    uses: function (file, uses, lines) {
      usesOf[file] = { uses: uses, lines: lines };
      var pending = usesOf["wait" + file];
      if (pending) pending();
    }
  };

  // Where a link leads, as the site's file index, line and page.
  function target(a) {
    var href = a.href;
    if (href.indexOf(top) !== 0) return null;
    var rest = href.slice(top.length), hash = rest.indexOf("#");
    var page = decodeURIComponent(hash < 0 ? rest : rest.slice(0, hash));
    var line = hash < 0 ? 0 : parseInt(rest.slice(hash + 2), 10);
    return { page: page, line: line };
  }
  function fileIndex(page) {
    return data.files.indexOf(page.replace(/\.html$/, ""));
  }
  function symbolOf(a) {
    var t = target(a);
    if (!t || !t.line) return -1;
    var i = byPlace.get(fileIndex(t.page) + ":" + t.line + ":" + a.textContent);
    return i === undefined ? -1 : i;
  }
  function here() { return target({ href: location.href.split("#")[0] }).page; }
  function lineOf(a) {
    var l = a.closest(".l");
    return l ? parseInt(l.id.slice(1), 10) : 0;
  }
  function isName(el) {
    return el && el.tagName === "A" && !el.classList.contains("n") && el.closest("pre.xr");
  }

  // --- hover: kind and declaration ---
  var tip = document.createElement("div");
  tip.id = "tip"; tip.className = "tip"; tip.setAttribute("role", "tooltip"); tip.hidden = true;
  function showTip(a) {
    withSymbols(function () {
      var i = symbolOf(a);
      if (i < 0) return;
      var s = data.symbols[i];
      tip.textContent = "";
      var kind = document.createElement("span"); kind.className = "kind"; kind.textContent = data.kinds[s[1]];
      var decl = document.createElement("code"); decl.textContent = s[4];
      tip.appendChild(kind); tip.appendChild(decl);
      var t = target(a);
      if (t.page === here() && t.line === lineOf(a)) {
        var hint = document.createElement("span"); hint.className = "hint"; hint.textContent = "Enter or click: its uses";
        tip.appendChild(hint);
      }
      var r = a.getBoundingClientRect();
      tip.style.left = (window.scrollX + r.left) + "px";
      tip.style.top = (window.scrollY + r.bottom + 4) + "px";
      tip.hidden = false;
      a.setAttribute("aria-describedby", "tip");
    });
  }
  function hideTip(a) {
    tip.hidden = true;
    if (a) a.removeAttribute("aria-describedby");
  }

  // --- uses of a definition, grouped by file ---
  var panel = document.createElement("aside");
  panel.className = "uses"; panel.hidden = true; panel.setAttribute("aria-label", "Uses"); panel.tabIndex = -1;
  function showUses(a) {
    withSymbols(function () {
      var i = symbolOf(a);
      if (i < 0) return;
      var s = data.symbols[i], file = s[2];
      var render = function () {
        var got = usesOf[file], list = got && got.uses[s[3] + ":" + s[0]] || [];
        panel.textContent = "";
        var h = document.createElement("h2");
        h.textContent = "Uses of " + s[0] + " (" + list.length + ")";
        var close = document.createElement("button");
        close.type = "button"; close.textContent = "Close"; close.className = "close";
        close.addEventListener("click", function () { panel.hidden = true; a.focus(); });
        panel.appendChild(close); panel.appendChild(h);
        var group = -1, ul = null;
        list.forEach(function (u) {
          if (u[0] !== group) {
            group = u[0];
            var h3 = document.createElement("h3"); h3.textContent = data.files[group];
            ul = document.createElement("ul");
            panel.appendChild(h3); panel.appendChild(ul);
          }
          var li = document.createElement("li"), link = document.createElement("a");
          var page = new URL(encodeURI(data.files[u[0]]) + ".html#L" + u[1], top).href;
          link.href = page;
          var n = document.createElement("span"); n.className = "at"; n.textContent = u[1];
          var code = document.createElement("code");
          code.textContent = ((got.lines[u[0]] || {})[u[1]] || "").trim();
          link.appendChild(n); link.appendChild(code);
          li.appendChild(link); ul.appendChild(li);
        });
        if (!list.length) { var p = document.createElement("p"); p.textContent = "No uses in the tree."; panel.appendChild(p); }
        panel.hidden = false;
        panel.focus();
      };
      if (usesOf[file]) { render(); return; }
      usesOf["wait" + file] = render;
      var s2 = document.createElement("script");
      s2.src = assets + "uses/" + file + ".js";
      s2.onerror = function () { usesOf[file] = { uses: {}, lines: {} }; render(); };
      document.head.appendChild(s2);
    });
  }

  // --- search as you type ---
  function search(input, found) {
    var q = input.value.trim().toLowerCase();
    if (!q) { found.hidden = true; found.textContent = ""; return; }
    withSymbols(function () {
      var hits = [], seen = 0, limit = 50;
      data.files.forEach(function (f, i) {
        if (hits.length < limit && f.toLowerCase().indexOf(q) >= 0) hits.push({ file: i });
      });
      var starts = [], contains = [];
      for (var i = 0; i < data.lower.length && starts.length < limit; i++) {
        if (data.symbols[i][5]) continue;
        var at = data.lower[i].indexOf(q);
        if (at === 0) starts.push(i); else if (at > 0 && contains.length < limit) contains.push(i);
      }
      starts.concat(contains).slice(0, limit - hits.length).forEach(function (i) { hits.push({ symbol: i }); });
      found.textContent = "";
      var ul = document.createElement("ul");
      hits.forEach(function (h) {
        var li = document.createElement("li"), a = document.createElement("a");
        if (h.file !== undefined) {
          a.href = new URL(encodeURI(data.files[h.file]) + ".html", top).href;
          a.textContent = data.files[h.file];
          li.className = "file";
        } else {
          var s = data.symbols[h.symbol];
          a.href = new URL(encodeURI(data.files[s[2]]) + ".html#L" + s[3], top).href;
          var name = document.createElement("span"); name.className = "name"; name.textContent = s[0];
          var kind = document.createElement("span"); kind.className = "kind"; kind.textContent = data.kinds[s[1]];
          var where = document.createElement("span"); where.className = "where"; where.textContent = data.files[s[2]] + ":" + s[3];
          a.appendChild(name); a.appendChild(kind); a.appendChild(where);
        }
        li.appendChild(a); ul.appendChild(li);
      });
      var count = document.createElement("p");
      count.textContent = hits.length ? hits.length + (hits.length === limit ? "+" : "") + " found" : "Nothing found";
      found.appendChild(count); found.appendChild(ul);
      found.hidden = false;
    });
  }

  // --- light and dark ---
  function theme(button) {
    var saved = null;
    try { saved = localStorage.getItem("kestrin-theme"); } catch (e) { /* storage may be off for file:// */ }
    var dark = saved ? saved === "dark" : matchMedia("(prefers-color-scheme: dark)").matches;
    var apply = function () {
      document.documentElement.classList.toggle("dark", dark);
      document.documentElement.classList.toggle("light", !dark);
      button.textContent = dark ? "Light" : "Dark";
      button.setAttribute("aria-label", dark ? "Light theme" : "Dark theme");
    };
    button.hidden = false;
    apply();
    button.addEventListener("click", function () {
      dark = !dark; apply();
      try { localStorage.setItem("kestrin-theme", dark ? "dark" : "light"); } catch (e) { /* not kept */ }
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    document.body.appendChild(tip);
    document.body.appendChild(panel);
    var button = document.querySelector("button.theme");
    if (button) theme(button);
    var input = document.getElementById("q"), found = document.getElementById("found");
    if (input && found) {
      input.form.addEventListener("submit", function (e) {
        e.preventDefault();
        var first = found.querySelector("a");
        if (first) first.focus();
      });
      input.addEventListener("input", function () { search(input, found); });
      input.addEventListener("keydown", function (e) {
        if (e.key === "Escape") { input.value = ""; search(input, found); }
      });
      var asked = new URLSearchParams(location.search).get("q");
      if (asked) { input.value = asked; search(input, found); }
    }
    var pre = document.querySelector("pre.xr");
    if (!pre) return;
    pre.addEventListener("mouseover", function (e) { if (isName(e.target)) showTip(e.target); });
    pre.addEventListener("mouseout", function (e) { if (isName(e.target)) hideTip(e.target); });
    pre.addEventListener("focusin", function (e) { if (isName(e.target)) showTip(e.target); });
    pre.addEventListener("focusout", function (e) { if (isName(e.target)) hideTip(e.target); });
    pre.addEventListener("click", function (e) {
      var a = e.target;
      if (!isName(a)) return;
      var t = target(a);
      if (t && t.page === here() && t.line === lineOf(a)) { e.preventDefault(); showUses(a); }
    });
  });
})();
