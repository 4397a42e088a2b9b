// What a reader sees of the code an editor holds after a paste, read from
// the editor's DOM: the text as laid out (innerText), and for every
// non-blank character its colour, weight, background and whether its font
// is monospaced. Loaded into the editor's page; kestrinScore(root) returns
// plain data for the Python side to judge.
(() => {
  const canvas = document.createElement("canvas").getContext("2d");
  const monospaceByFont = new Map();

  // Whether the font the browser picks for this style has one width for all
  // characters: a narrow and a wide letter measured in the same font.
  function isMonospace(style) {
    const font = `${style.fontStyle} ${style.fontWeight} 20px ${style.fontFamily}`;
    if (!monospaceByFont.has(font)) {
      canvas.font = font;
      const narrow = canvas.measureText("iiiiiiiiii").width;
      const wide = canvas.measureText("MMMMMMMMMM").width;
      monospaceByFont.set(font, Math.abs(narrow - wide) < 0.5);
    }
    return monospaceByFont.get(font);
  }

  function rgba(text) {
    const m = text.match(/rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/);
    if (!m) return null;
    return [Number(m[1]), Number(m[2]), Number(m[3]), m[4] === undefined ? 1 : Number(m[4])];
  }

  // The first opaque background behind an element, up to the page's own
  // (white when nothing sets one): what the reader sees behind its text.
  function backgroundOf(element) {
    for (let e = element; e; e = e.parentElement || (e.ownerDocument.defaultView.frameElement ?? null)) {
      const color = rgba(getComputedStyle(e).backgroundColor);
      if (color && color[3] > 0.5) return color.slice(0, 3);
    }
    return [255, 255, 255];
  }

  function hidden(element) {
    for (let e = element; e; e = e.parentElement) {
      const style = getComputedStyle(e);
      if (style.display === "none" || style.visibility === "hidden") return true;
    }
    return false;
  }

  // The text as laid out on screen: the characters that take room, line by
  // line as they stand, with as many empty lines between two lines as fit in
  // the gap between them. (innerText would tell the markup's breaks, not
  // what the reader sees: a paragraph's margin or an empty block's br
  // counts there whether or not it shows.)
  function textAsSeen(root) {
    const doc = root.ownerDocument;
    const view = doc.defaultView;
    const range = doc.createRange();
    const lines = [];
    const walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      if (!node.parentElement || hidden(node.parentElement)) continue;
      const style = view.getComputedStyle(node.parentElement);
      const pitch = parseFloat(style.lineHeight) || 1.2 * parseFloat(style.fontSize);
      for (let i = 0; i < node.data.length; ++i) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const box = [...range.getClientRects()].find((r) => r.width > 0);
        if (!box) continue;  // collapsed white space, a line feed
        const middle = (box.top + box.bottom) / 2;
        const line = lines[lines.length - 1];
        if (line && Math.abs(middle - line.middle) < pitch / 2 && box.left >= line.right - 1) {
          line.text += node.data[i];
          line.right = box.right;
        } else {
          lines.push({ text: node.data[i], middle, right: box.right, pitch });
        }
      }
    }
    let text = "";
    lines.forEach((line, k) => {
      if (k > 0) {
        const gap = line.middle - lines[k - 1].middle;
        text += "\n".repeat(Math.max(1, Math.round(gap / Math.max(line.pitch, lines[k - 1].pitch))));
      }
      text += line.text;
    });
    return text;
  }

  window.kestrinScore = (root) => {
    const doc = root.ownerDocument;
    const chars = [];
    const styles = new Map();  // element -> its style entry, shared by its characters
    const walker = doc.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      const element = node.parentElement;
      if (!element || hidden(element)) continue;
      if (!styles.has(element)) {
        const style = element.ownerDocument.defaultView.getComputedStyle(element);
        styles.set(element, {
          color: rgba(style.color).slice(0, 3),
          bold: Number(style.fontWeight) >= 600,
          monospace: isMonospace(style),
          family: style.fontFamily,
          background: backgroundOf(element),
          unselectable: style.userSelect === "none",
        });
      }
      const entry = styles.get(element);
      for (const c of node.data) {
        if (/\s/.test(c)) continue;
        chars.push([c, entry]);
      }
    }
    const entries = [...new Set(chars.map(([, e]) => e))];
    const text = textAsSeen(root);
    const index = new Map(entries.map((e, i) => [e, i]));
    return {
      text,
      html: root.innerHTML,
      styles: entries,
      chars: chars.map(([c, e]) => [c, index.get(e)]),
    };
  };
})();
