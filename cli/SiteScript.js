// Hover, uses and search for a cross-referenced site. Without it every page
// still reads and every link works; it only adds. Data comes as scripts
// (kestrin.declarations, kestrin.uses, kestrin.search) so that pages opened from
// the disk need no server and make no request outside the site. Names and
// lines from the sources are only ever text here, never markup.
(function () {
  "use strict";
  var script = document.currentScript;
  var assets = new URL(".", script.src).href;
  var top = new URL("..", assets).href;
  var declared = {}, usesOf = {}, linesOf = {}, loading = {}, waiting = {};
  var index = null;

  // Loads _kestrin/NAME once, then runs then() (or failed() if it cannot load).
  function load(name, ready, then, failed) {
    if (ready()) { then(); return; }
    (waiting[name] = waiting[name] || []).push(then);
    if (loading[name]) return;
    loading[name] = true;
    var s = document.createElement("script");
    s.src = assets + name;
    s.onerror = function () { loading[name] = false; waiting[name] = []; if (failed) failed(); };
    document.head.appendChild(s);
  }
  function loaded(name) { (waiting[name] || []).splice(0).forEach(function (f) { f(); }); }
  // The declarations of the names a file defines, by the file's path.
  function declarationsScript(path) { return "declarations/" + encodedPath(path) + ".js"; }

  // The JSON a data script carries, deflated and in base64, to then(value);
  // to then(empty) where the browser cannot inflate it.
  function unpack(packed, empty, then) {
    try {
      var bytes = Uint8Array.from(atob(packed), function (c) { return c.charCodeAt(0); });
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
      new Response(stream).text().then(function (json) { then(JSON.parse(json)); },
                                        function () { then(empty); });
    } catch (e) {
      then(empty);
    }
  }

  window.kestrin = {
    declarations: function (path, file, packed) {
      unpack(packed, [[], {}], function (d) {
        declared[path] = { file: file, kinds: d[0], names: d[1] };
        loaded(declarationsScript(path));
      });
    },
    uses: function (file, packed) {
      unpack(packed, [{}, {}], function (d) {
        usesOf[file] = { uses: d[0], paths: d[1] };
        loaded("uses/" + file + ".js");
      });
    },
    lines: function (file, packed) {
      unpack(packed, {}, function (lines) {
        linesOf[file] = lines;
        loaded("lines/" + file + ".js");
      });
    },
    search: function (d) {
      index = { kinds: d.kinds, files: d.files, at: d.at, widths: d.widths, names: listOf(d.names),
                paths: listOf(d.files.join("\n")) };
      loaded("search.js");
    }
  };

  function encodedPath(path) { return path.split("/").map(encodeURIComponent).join("/"); }
  function pageHref(file, line) {
    return new URL(encodedPath(file) + ".html" + (line ? "#L" + line : ""), top).href;
  }
  // Where a link leads, as the site's page and line.
  function target(a) {
    var href = a.href;
    if (href.indexOf(top) !== 0) return null;
    var rest = href.slice(top.length), hash = rest.indexOf("#");
    var page = decodeURIComponent(hash < 0 ? rest : rest.slice(0, hash));
    var line = hash < 0 ? 0 : parseInt(rest.slice(hash + 2), 10);
    return { page: page, line: line };
  }
  // Calls then(symbol) with what the name a link is on leads to: its name,
  // kind, declaration, and the file that defines it (by index and path);
  // not at all for a link to a file or where its data cannot load.
  function withSymbol(a, then) {
    var t = target(a);
    if (!t || !t.line) return;
    var path = t.page.replace(/\.html$/, ""), name = a.textContent;
    var found = function () {
      var d = declared[path], s = d.names[t.line + ":" + name];
      if (s) then({ name: name, line: t.line, kind: d.kinds[s[0]], declaration: s[1], file: d.file, path: path });
    };
    load(declarationsScript(path), function () { return declared[path]; }, found);
  }
  function here() { return target({ href: location.href.split("#")[0] }).page; }
  // The line a name is on: that of the last line anchor before it.
  function lineOf(a) {
    var pre = a.closest("pre"), walk = pre && document.createTreeWalker(pre, NodeFilter.SHOW_ELEMENT);
    if (!walk) return 0;
    walk.currentNode = a;
    for (var e = walk.previousNode(); e; e = walk.previousNode())
      if (e.tagName === "A" && e.id) return parseInt(e.id.slice(1), 10);
    return 0;
  }
  // The name link an event happened on, if any (a link may hold colour spans).
  function nameAt(el) {
    return el && el.closest ? el.closest("pre.xr a:not([id])") : null;
  }
  // A name at the place it is defined: its link leads to its own line.
  function isDefinition(a) {
    var t = target(a);
    return t && t.page === here() && t.line === lineOf(a);
  }
  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // --- hover and focus: kind and declaration ---
  var tip = element("div", "tip");
  tip.id = "tip"; tip.setAttribute("role", "tooltip"); tip.hidden = true;
  var tipFor = null;
  function showTip(a) {
    tipFor = a;
    withSymbol(a, function (s) {
      if (tipFor !== a) return;
      tip.textContent = "";
      tip.appendChild(element("span", "kind", s.kind));
      tip.appendChild(element("code", "", s.declaration));
      if (isDefinition(a)) tip.appendChild(element("span", "hint", "Enter or click: its uses"));
      var r = a.getBoundingClientRect();
      tip.hidden = false;
      // Below the name, or above it where the window ends first.
      var below = r.bottom + 4 + tip.offsetHeight <= window.innerHeight || r.top < tip.offsetHeight + 4;
      tip.style.left = Math.max(0, window.scrollX + Math.min(r.left, window.innerWidth - tip.offsetWidth - 4)) + "px";
      tip.style.top = (window.scrollY + (below ? r.bottom + 4 : r.top - tip.offsetHeight - 4)) + "px";
      a.setAttribute("aria-describedby", "tip");
    });
  }
  function hideTip() {
    if (tipFor) tipFor.removeAttribute("aria-describedby");
    tipFor = null;
    tip.hidden = true;
  }

  // --- uses of a definition, grouped by file ---
  var panel = element("aside", "uses");
  panel.id = "uses"; panel.hidden = true; panel.tabIndex = -1;
  panel.setAttribute("aria-labelledby", "uses-title");
  var usesFor = null;
  function closeUses() {
    panel.hidden = true;
    if (usesFor) usesFor.focus();
    usesFor = null;
  }
  // Loads the texts of the lines of each of files, then runs then().
  function withLines(files, then) {
    var left = files.length + 1;
    var done = function () { if (--left === 0) then(); };
    files.forEach(function (f) {
      load("lines/" + f + ".js", function () { return linesOf[f]; }, done, function () { linesOf[f] = {}; done(); });
    });
    done();
  }
  function showUses(a) {
    withSymbol(a, function (s) {
      var file = s.file, groups;
      var render = function () {
        var got = usesOf[file], count = 0;
        groups.forEach(function (g) { count += g.length - 1; });
        hideTip();
        usesFor = a;
        panel.textContent = "";
        var close = element("button", "close", "Close");
        close.type = "button";
        close.setAttribute("aria-label", "Close the uses");
        close.addEventListener("click", closeUses);
        var h = element("h2", "", "Uses of " + s.name + " (" + count + ")");
        h.id = "uses-title";
        panel.appendChild(close); panel.appendChild(h);
        panel.appendChild(element("p", "decl", s.declaration));
        // Each group: a file, then the lines of its uses.
        groups.forEach(function (g) {
          var path = got.paths[g[0]], ul = element("ul");
          panel.appendChild(element("h3", "", path));
          panel.appendChild(ul);
          g.slice(1).forEach(function (line) {
            var li = element("li"), link = element("a");
            link.href = pageHref(path, line);
            link.appendChild(element("span", "at", String(line)));
            link.appendChild(element("code", "", linesOf[g[0]][line] || ""));
            li.appendChild(link); ul.appendChild(li);
          });
        });
        if (!count) panel.appendChild(element("p", "", "No uses in the tree."));
        var bar = document.querySelector(".bar");
        panel.style.top = (bar ? Math.max(0, bar.getBoundingClientRect().bottom) : 0) + "px";
        panel.hidden = false;
        panel.focus();
      };
      var listed = function () {
        groups = usesOf[file].uses[s.line + ":" + s.name] || [];
        withLines(groups.map(function (g) { return g[0]; }), render);
      };
      load("uses/" + file + ".js", function () { return usesOf[file]; }, listed, function () {
        usesOf[file] = { uses: {}, paths: {} };
        listed();
      });
    });
  }

  // --- search: names sorted by their folded form, one string, folded once ---
  function fold(text) {
    return /[^\x00-\x7f]/.test(text) ? text.replace(/[A-Z]+/g, function (m) { return m.toLowerCase(); })
                                     : text.toLowerCase();
  }
  // Newline-separated entries: the text folded, and where each entry starts.
  function listOf(joined) {
    var starts = [0];
    for (var at = joined.indexOf("\n"); at >= 0; at = joined.indexOf("\n", at + 1)) starts.push(at + 1);
    starts.push(joined.length + 1);
    return { text: joined, folded: fold(joined), starts: starts, count: starts.length - 1 };
  }
  function entry(list, i) { return list.folded.slice(list.starts[i], list.starts[i + 1] - 1); }
  // The entry a position of the folded text is in.
  function entryAt(list, position) {
    var lo = 0, hi = list.count - 1;
    while (lo < hi) {
      var mid = (lo + hi + 1) >> 1;
      if (list.starts[mid] <= position) lo = mid; else hi = mid - 1;
    }
    return lo;
  }
  // Up to limit entries that hold q, not in skip, each once, from the start.
  function containing(list, q, limit, skip) {
    var found = [];
    for (var at = list.folded.indexOf(q); at >= 0 && found.length < limit;) {
      var i = entryAt(list, at);
      if (!skip || !skip(i, at)) found.push(i);
      at = list.folded.indexOf(q, list.starts[i + 1]);
    }
    return found;
  }
  // The names that start with q, by one binary search over the sorted names.
  function startingWith(list, q, limit) {
    var lo = 0, hi = list.count;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (entry(list, mid) < q) lo = mid + 1; else hi = mid;
    }
    var found = [];
    for (var i = lo; i < list.count && found.length < limit && entry(list, i).lastIndexOf(q, 0) === 0; i++)
      found.push(i);
    return found;
  }
  var LIMIT = 50, FILE_LIMIT = 10;
  function find(q) {
    var files = containing(index.paths, q, FILE_LIMIT);
    var names = startingWith(index.names, q, LIMIT);
    if (names.length < LIMIT) {
      var more = containing(index.names, q, LIMIT - names.length, function (i, at) {
        return at === index.names.starts[i];  // starts with q: found already
      });
      names = names.concat(more);
    }
    return { files: files, names: names };
  }

  function searchResult(href, parts) {
    var li = element("li"), a = element("a");
    a.href = href;
    parts.forEach(function (p) { a.appendChild(element("span", p[0], p[1])); });
    li.appendChild(a);
    return li;
  }
  function showFound(input, found, q) {
    var hits = find(q), list = element("ul");
    hits.files.forEach(function (f) {
      var path = index.files[f], slash = path.lastIndexOf("/");
      list.appendChild(searchResult(pageHref(path, 0), [["name", path.slice(slash + 1)], ["kind", "file"],
                                                        ["where", path.slice(0, slash + 1)]]));
    });
    var fileWidth = index.widths[0], lineWidth = index.widths[1], width = 1 + fileWidth + lineWidth;
    hits.names.forEach(function (n) {
      var at = index.at.substr(n * width, width);
      var kind = parseInt(at.charAt(0), 36), file = index.files[parseInt(at.substr(1, fileWidth), 36)];
      var line = parseInt(at.substr(1 + fileWidth), 36);
      var names = index.names, name = names.text.slice(names.starts[n], names.starts[n + 1] - 1);
      list.appendChild(searchResult(pageHref(file, line), [["name", name], ["kind", index.kinds[kind]],
                                                           ["where", file + ":" + line]]));
    });
    var shown = hits.files.length + hits.names.length;
    var full = hits.files.length === FILE_LIMIT || hits.names.length === LIMIT;
    var count = element("p", "count", shown ? (full ? "The first " + shown + " found: type more to narrow"
                                                    : shown + " found") : "Nothing found");
    count.setAttribute("role", "status");
    found.textContent = "";
    found.appendChild(count);
    if (shown) found.appendChild(list);
    found.hidden = false;
    var r = input.getBoundingClientRect();
    found.style.top = (r.bottom + 4) + "px";
    found.style.left = Math.max(8, Math.min(r.left, window.innerWidth - found.offsetWidth - 8)) + "px";
  }
  function closeFound(input, found) {
    found.hidden = true;
    found.textContent = "";
  }
  function search(input, found) {
    var q = fold(input.value.trim());
    if (!q) { closeFound(input, found); return; }
    load("search.js", function () { return index; }, function () {
      if (fold(input.value.trim()) === q) showFound(input, found, q);  // the latest only
    }, function () {
      found.textContent = "";
      found.appendChild(element("p", "count", "The search index could not be loaded."));
      found.hidden = false;
    });
  }
  // Arrows move through the results; Escape goes back to the box.
  function resultKeys(input, found, e) {
    var links = Array.prototype.slice.call(found.querySelectorAll("a"));
    var at = links.indexOf(document.activeElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      var next = at + (e.key === "ArrowDown" ? 1 : -1);
      if (next < 0) input.focus();
      else if (next < links.length) links[next].focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      closeFound(input, found);
      input.focus();
    }
  }

  // --- light and dark ---
  function theme(button) {
    var saved = null;
    try { saved = localStorage.getItem("kestrin-theme"); } catch (e) { /* storage may be off for file:// */ }
    var dark = saved ? saved === "dark" : matchMedia("(prefers-color-scheme: dark)").matches;
    var apply = function () {
      document.documentElement.classList.toggle("dark", dark);
      document.documentElement.classList.toggle("light", !dark);
      button.textContent = dark ? "Light theme" : "Dark theme";
    };
    apply();
    button.addEventListener("click", function () {
      dark = !dark; apply();
      try { localStorage.setItem("kestrin-theme", dark ? "dark" : "light"); } catch (e) { /* not kept */ }
    });
  }

  function typing(el) {
    return el && (el.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(el.tagName));
  }

  // The search box, the theme button and the results' region: they work by
  // script only, so the script makes them (each page is the lighter for it).
  function addControls(bar) {
    var form = element("form", "search"), label = element("label", "", "Search"), input = element("input");
    form.setAttribute("role", "search");
    form.action = top + "index.html";
    label.htmlFor = "q";
    input.id = input.name = "q";
    input.type = "search";
    input.autocomplete = "off";
    input.placeholder = "Files and symbols ( / )";
    input.setAttribute("aria-controls", "found");
    form.appendChild(label); form.appendChild(document.createTextNode(" ")); form.appendChild(input);
    var button = element("button", "theme");
    button.type = "button";
    bar.appendChild(form); bar.appendChild(button);
    var found = element("div", "found");
    found.id = "found"; found.hidden = true;
    found.setAttribute("role", "region"); found.setAttribute("aria-label", "Search results");
    bar.parentNode.insertBefore(found, bar.nextSibling);
  }

  document.addEventListener("DOMContentLoaded", function () {
    (document.querySelector("main") || document.body).appendChild(tip);
    document.body.appendChild(panel);
    var bar = document.querySelector("header.bar");
    if (bar) addControls(bar);
    var button = document.querySelector("button.theme");
    if (button) theme(button);
    var input = document.getElementById("q"), found = document.getElementById("found");
    if (input && found) {
      input.setAttribute("aria-keyshortcuts", "/ s");
      input.form.addEventListener("submit", function (e) {
        e.preventDefault();
        var first = found.querySelector("a");
        if (first) first.focus();
      });
      input.addEventListener("input", function () { search(input, found); });
      // The index loads while the reader starts to type.
      input.addEventListener("focus", function () { load("search.js", function () { return index; }, function () {}); });
      input.addEventListener("keydown", function (e) {
        if (e.key === "Escape") {
          e.preventDefault();
          input.value = "";
          closeFound(input, found);
        } else if (e.key === "ArrowDown") {
          var first = found.querySelector("a");
          if (first) { e.preventDefault(); first.focus(); }
        }
      });
      found.addEventListener("keydown", function (e) { resultKeys(input, found, e); });
      // "/" or "s" anywhere but in a text field: to the search box, as on code hosts.
      document.addEventListener("keydown", function (e) {
        if ((e.key === "/" || e.key === "s") && !e.ctrlKey && !e.metaKey && !e.altKey && !typing(e.target)) {
          e.preventDefault();
          input.focus();
          input.select();
        }
      });
      // A click outside the results closes them.
      document.addEventListener("click", function (e) {
        if (!found.hidden && !found.contains(e.target) && e.target !== input) closeFound(input, found);
      });
      var asked = new URLSearchParams(location.search).get("q");
      if (asked) { input.value = asked; search(input, found); }
    }
    panel.addEventListener("keydown", function (e) {
      if (e.key === "Escape") { e.preventDefault(); closeUses(); }
    });
    document.addEventListener("keydown", function (e) {
      if (e.key === "Escape" && !tip.hidden) hideTip();
    });
    var pre = document.querySelector("pre.xr");
    if (!pre) return;
    var over = function (e) { var a = nameAt(e.target); if (a && a !== tipFor) showTip(a); };
    var out = function (e) { var a = nameAt(e.target); if (a && !a.contains(e.relatedTarget)) hideTip(); };
    pre.addEventListener("mouseover", over);
    pre.addEventListener("mouseout", out);
    pre.addEventListener("focusin", over);
    pre.addEventListener("focusout", out);
    pre.addEventListener("click", function (e) {
      var a = nameAt(e.target);
      if (!a || !isDefinition(a)) return;
      e.preventDefault();
      showUses(a);
    });
  });
})();
