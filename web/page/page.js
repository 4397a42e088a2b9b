// The page: the window's three steps in a browser tab. kestrinBuilt (put
// before this script by web/build-site.py) holds the engine's lexers,
// formats and themes and the English of the window's texts; kestrinWorkerSource
// is the worker's code, started from a Blob so that it runs from file:// too.

const $ = (id) => document.getElementById(id);
const engineInfo = kestrinBuilt.engine;

// Sources up to this long convert on the page's thread (a few
// milliseconds), longer ones in the worker.
const longestConvertedHere = 256 * 1024;
// Sources longer than this get no picture, as in the window.
const longestPictureSource = 256 * 1024;
// The preview and the HTML view show at most this much of a result; copies
// and saves take all of it.
const longestShownResult = 512 * 1024;
// A source longer than this is kept out of the editor, which shows its
// beginning: a browser's text box takes a minute to lay out 20 MB.
const longestEditedSource = 1024 * 1024;
const shownSourceStart = 64 * 1024;
// Convert while typing waits this long after the last key, as the window does.
const typingPause = 300;

// --- texts -----------------------------------------------------------------

let language = 'ko';

// A text of the window's by its Korean source, in the page's language; %1,
// %2 replaced by the arguments.
function t(korean, ...args) {
  const text = language === 'ko' ? korean : (kestrinBuilt.texts[korean] ?? korean);
  return args.reduce((done, arg, i) => done.replaceAll(`%${i + 1}`, String(arg)), text);
}

// The texts of the elements under root that name theirs (data-text,
// data-label, data-title).
function applyTextsUnder(root) {
  for (const element of root.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
  for (const element of root.querySelectorAll('[data-label]')) element.setAttribute('aria-label', t(element.dataset.label));
  for (const element of root.querySelectorAll('[data-title]')) element.title = t(element.dataset.title);
}

function applyTexts() {
  document.documentElement.lang = language;
  applyTextsUnder(document);
  document.title = t("Kestrin v1.0 (Orvane's Code to HTML)");
  $('cbxCopyTheme').options[0].textContent = t('결과와 같게');
  $('RichEdit1').value = ["Kestrin v1.0 (Orvane's Code To HTML", 'Date : 2026-12-15', '제작 : Orvane (orvane@example.org)',
    '이 페이지는 아무것도 보내지 않습니다. 변환은 이 브라우저 안에서 합니다.'].map((text) => t(text)).join('\n');
  showHeaderFooterState();
}

// --- settings ----------------------------------------------------------------

const storageKey = 'kestrin.settings';
const defaults = {
  format: engineInfo.formats[0].name,
  theme: engineInfo.themes[0].name,
  copyTheme: '',
  lexer: engineInfo.lexers[0].name,
  lineNumbers: false,
  tabWidth: engineInfo.tabWidth.default,
  header: null,  // null: the default header of the theme, followed as the theme changes
  footer: null,
  convertWhileTyping: true,
};
let settings = { ...defaults };

function loadSettings() {
  let stored = {};
  try {
    stored = JSON.parse(localStorage.getItem(storageKey) || '{}') || {};
  } catch {
    // Storage refused (a private window) or spoilt: the defaults.
  }
  settings = { ...defaults };
  for (const key of Object.keys(defaults))
    if (key in stored && (stored[key] === null || typeof stored[key] === typeof defaults[key] || defaults[key] === null))
      settings[key] = stored[key];
  const known = (rows, name) => rows.some((row) => row.name === name);
  if (!known(engineInfo.formats, settings.format)) settings.format = defaults.format;
  if (!known(engineInfo.themes, settings.theme)) settings.theme = defaults.theme;
  if (settings.copyTheme && !known(engineInfo.themes, settings.copyTheme)) settings.copyTheme = '';
  if (!known(engineInfo.lexers, settings.lexer)) settings.lexer = defaults.lexer;
  language = stored.language === 'ko' || stored.language === 'en' ? stored.language
    : (navigator.language || '').toLowerCase().startsWith('ko') ? 'ko' : 'en';
}

function saveSettings() {
  try {
    localStorage.setItem(storageKey, JSON.stringify({ ...settings, language }));
  } catch {
    // Not kept: the page still works with them.
  }
}

const formatOf = (name) => engineInfo.formats.find((row) => row.name === name);
const lexerOf = (name) => engineInfo.lexers.find((row) => row.name === name);
const headerText = () => settings.header ?? engineInfo.defaultHeaders[settings.theme];
const footerText = () => settings.footer ?? engineInfo.defaultFooter;

function fillChoices() {
  const fill = (select, rows) => {
    for (const row of rows) select.add(new Option(row.title, row.name));
  };
  fill($('cbxFormat'), engineInfo.formats);
  fill($('cbxTheme'), engineInfo.themes);
  $('cbxCopyTheme').add(new Option('', ''));
  fill($('cbxCopyTheme'), engineInfo.themes);
  fill($('cbxLexer'), engineInfo.lexers);
  $('spnTabWidth').min = engineInfo.tabWidth.min;
  $('spnTabWidth').max = engineInfo.tabWidth.max;
}

function showSettings() {
  $('cbxFormat').value = settings.format;
  $('cbxTheme').value = settings.theme;
  $('cbxCopyTheme').value = settings.copyTheme;
  $('cbxLexer').value = settings.lexer;
  $('chkLineNumbers').checked = settings.lineNumbers;
  $('spnTabWidth').value = settings.tabWidth;
  $('chkConvertWhileTyping').checked = settings.convertWhileTyping;
  $('cbxLanguage').value = language;
  $('redtTop').value = headerText();
  $('redtBottom').value = footerText();
  showHeaderFooterState();
}

// What a choice allows: line numbers for the formats that have them, a tab
// width for the lexers that take one, the header and footer for the formats
// that use them (a note says which).
function showHeaderFooterState() {
  const format = formatOf(settings.format);
  $('chkLineNumbers').disabled = !format.lineNumbers;
  $('spnTabWidth').disabled = !lexerOf(settings.lexer).takesTabWidth;
  const users = engineInfo.formats.filter((row) => row.headerFooter).map((row) => row.name).join(', ');
  $('headerFooterNote').hidden = format.headerFooter;
  $('headerFooterNote').textContent = t('이 형식은 HEADER와 TAIL 설정을 쓰지 않습니다. 이 설정은 %1 형식에 쓰입니다.', users);
  $('redtTop').title = t('%1 형식의 변환 결과에서 코드 앞에 오는 HTML입니다', users);
  $('redtBottom').title = t('%1 형식의 변환 결과에서 코드 뒤에 오는 HTML입니다', users);
}

function readSettings() {
  settings.format = $('cbxFormat').value;
  settings.theme = $('cbxTheme').value;
  settings.copyTheme = $('cbxCopyTheme').value;
  settings.lexer = $('cbxLexer').value;
  settings.lineNumbers = $('chkLineNumbers').checked;
  const tabWidth = Number($('spnTabWidth').value);
  if (Number.isInteger(tabWidth) && tabWidth >= engineInfo.tabWidth.min && tabWidth <= engineInfo.tabWidth.max)
    settings.tabWidth = tabWidth;
  settings.convertWhileTyping = $('chkConvertWhileTyping').checked;
  // A header or footer as the default gives still follows the theme.
  settings.header = $('redtTop').value === engineInfo.defaultHeaders[settings.theme] ? null : $('redtTop').value;
  settings.footer = $('redtBottom').value === engineInfo.defaultFooter ? null : $('redtBottom').value;
}

// The converter's options for what the settings say.
function conversionOptions() {
  const format = formatOf(settings.format);
  const lexer = lexerOf(settings.lexer);
  const options = { lexer: lexer.name, format: format.name, theme: settings.theme };
  if (format.lineNumbers && settings.lineNumbers) options.lineNumbers = true;
  if (lexer.takesTabWidth) options.tabWidth = settings.tabWidth;
  if (format.headerFooter) {
    options.header = headerText();
    options.footer = footerText();
  }
  return options;
}

// The clipboard's HTML: the paste format, in the theme of copies, without
// line numbers, header or footer, as the window puts it there.
function pasteOptions() {
  const lexer = lexerOf(settings.lexer);
  const options = { lexer: lexer.name, format: 'paste', theme: settings.copyTheme || settings.theme };
  if (lexer.takesTabWidth) options.tabWidth = settings.tabWidth;
  return options;
}

// --- the engine ----------------------------------------------------------------
// Sources up to longestConvertedHere convert on the page's thread, which
// takes a few milliseconds at most, sooner than a trip to the worker and as
// soon as the engine has compiled; longer ones in a worker, so that the page
// stays in use, with progress, and a newer conversion stops them.

let engineModule = null;  // the compiled engine, a promise
let pageEngine = null;  // an instance of it on the page's thread, a promise
let worker = null;
let workerReady = null;  // a promise, once the worker has been started
let nextId = 1;
const pending = new Map();  // id -> { resolve, reject, onProgress }
// Results' buffers the page is done with, to be filled again.
const resultBuffers = kestrinBufferPool(2);

function fromBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The worker takes the compiled engine; conversions asked for before it
// has it wait for it.
function startWorker() {
  const url = URL.createObjectURL(new Blob([kestrinWorkerSource], { type: 'text/javascript' }));
  worker = new Worker(url);
  URL.revokeObjectURL(url);
  const started = worker;
  workerReady = new Promise((resolve, reject) => {
    started.onmessage = ({ data }) => {
      if (data.type === 'ready') {
        performance.mark('kestrin-worker-ready');
        return resolve();
      }
      const request = pending.get(data.id);
      if (!request) return;
      if (data.type === 'progress') return request.onProgress?.(data.done, data.total);
      pending.delete(data.id);
      if (data.source.buffer.byteLength > sourceBuffer.byteLength) sourceBuffer = data.source.buffer;
      if (data.type === 'result') request.resolve({ bytes: data.bytes, milliseconds: data.milliseconds });
      else {
        request.reject(new Error(data.message));
        if (data.fatal) restartWorker();
      }
    };
    engineModule.then((module) => started.postMessage({ type: 'start', module }), reject);
  });
  return workerReady;
}

function restartWorker() {
  worker.terminate();
  // How many conversions were stopped so, for the tests.
  document.body.dataset.stopped = String(Number(document.body.dataset.stopped || 0) + 1);
  for (const request of pending.values()) request.reject(new DOMException('stopped', 'AbortError'));
  pending.clear();
  startWorker();
}

// The source goes to the worker as UTF-8 in this buffer, which comes back
// with the result.
const encoder = new TextEncoder();
let sourceBuffer = new ArrayBuffer(0);

function encodeSource(code) {
  // Most code is ASCII, a byte a character; a larger buffer when it is not.
  const room = sourceBuffer.byteLength >= code.length ? sourceBuffer : new ArrayBuffer(code.length + (code.length >> 3));
  sourceBuffer = new ArrayBuffer(0);
  let bytes = new Uint8Array(room);
  let { read, written } = encoder.encodeInto(code, bytes);
  if (read < code.length) {
    const larger = new Uint8Array(written + 3 * (code.length - read));
    larger.set(bytes.subarray(0, written));
    written += encoder.encodeInto(code.slice(read), larger.subarray(written)).written;
    bytes = larger;
  }
  return bytes.subarray(0, written);
}

// The conversion's bytes, from the worker.
async function convertInWorker(code, options, onProgress) {
  await (workerReady ?? startWorker());
  const id = nextId++;
  const source = encodeSource(code);
  const spare = resultBuffers.takeAll();
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject, onProgress });
    worker.postMessage({ type: 'convert', id, source, options, spare }, [source.buffer, ...spare]);
  });
}

// The conversion's bytes, here or from the worker.
async function convertBytes(code, options, onProgress) {
  if (code.length > longestConvertedHere) return convertInWorker(code, options, onProgress);
  const engine = await pageEngine;
  const started = performance.now();
  const bytes = engine.convertToBytes(code, options, null, resultBuffers.take);
  return { bytes, milliseconds: performance.now() - started };
}

// A result's bytes the page no longer needs.
function recycle(bytes) {
  resultBuffers.give([bytes.buffer]);
}

// --- converting ---------------------------------------------------------------

const decoder = new TextDecoder();
let heldSource = null;  // a source too long for the editor
let result = null;  // { bytes, options, source } of the last conversion shown
let liveTimer = 0;
let conversionCount = 0;

function setStatus(text) {
  $('status').textContent = text;
}

function showProgress(done, total) {
  const bar = $('progress');
  bar.hidden = false;
  bar.value = total ? done / total : 0;
  setStatus(t('변환하는 중… %1%', Math.floor(100 * (total ? done / total : 0))));
}

// The first bytes of a result, up to a line end, when it is too long to show whole.
function shownPart(bytes) {
  if (bytes.length <= longestShownResult) return bytes;
  const end = bytes.lastIndexOf(10, longestShownResult);
  return bytes.subarray(0, end > 0 ? end + 1 : longestShownResult);
}

function showResult(bytes) {
  const shown = shownPart(bytes);
  const whole = shown.length === bytes.length;
  const text = kestrinDecode(decoder, shown);
  $('redtOutput').value = text;
  $('redtOutput').readOnly = !whole;
  // A frame with no permissions (sandbox): nothing in the result runs, and
  // it keeps the page's policy, so it loads nothing from elsewhere either.
  previewFrame().srcdoc = text;
  return whole;
}

// The preview's frame, put in place of its template on first need.
function previewFrame() {
  const template = $('previewFrame');
  if (template) {
    const frame = template.content.cloneNode(true);
    applyTextsUnder(frame);
    template.replaceWith(frame);
  }
  return $('CppWebBrowser1');
}

function sourceText() {
  return heldSource ?? $('redtSource').value;
}

// Puts a source in the editor, or a long one beside it with its beginning shown.
function setSource(text) {
  const editor = $('redtSource');
  heldSource = text.length > longestEditedSource ? text : null;
  editor.readOnly = heldSource !== null;
  if (heldSource === null) {
    editor.value = text;
    return;
  }
  const end = text.lastIndexOf('\n', shownSourceStart);
  editor.value = text.slice(0, end > 0 ? end + 1 : shownSourceStart);
  setStatus(t('소스가 커서 앞부분만 보여 줍니다 (%1 MB). 붙여 넣거나 파일을 열면 바뀝니다.', (text.length / 1e6).toFixed(1)));
}

// Converts the source with the settings; a newer conversion (an edit, a
// change of settings, Convert again) stops this one.
async function convertNow() {
  clearTimeout(liveTimer);
  if (pending.size > 0) restartWorker();
  const count = ++conversionCount;
  const source = sourceText();
  const options = conversionOptions();
  const bar = $('progress');
  // A bar only for what takes a while.
  const barTimer = setTimeout(() => showProgress(0, 1), 150);
  try {
    const { bytes, milliseconds } = await convertBytes(source, options, (done, total) => {
      if (count === conversionCount) showProgress(done, total);
    });
    if (count !== conversionCount) return recycle(bytes);
    if (result) recycle(result.bytes);
    result = { bytes, options, source };
    const whole = showResult(bytes);
    // How many results have been shown, for the tests.
    document.body.dataset.results = String(Number(document.body.dataset.results || 0) + 1);
    setStatus(whole ? t('%1 KiB를 %2 ms에 변환했습니다', (source.length / 1024).toFixed(1), milliseconds.toFixed(1))
      : t('결과가 커서 결과창과 HTML 소스창은 앞부분만 보여 줍니다. 내보내기와 저장은 전체를 씁니다.'));
  } catch (error) {
    if (error.name !== 'AbortError' && count === conversionCount) setStatus(t('변환하지 못했습니다: %1', error.message));
  } finally {
    clearTimeout(barTimer);
    if (count === conversionCount) bar.hidden = true;
  }
}

function convertSoon() {
  clearTimeout(liveTimer);
  if (settings.convertWhileTyping) liveTimer = setTimeout(convertNow, typingPause);
}

// --- taking the result ----------------------------------------------------------

// The HTML view's text, as the window copies and saves it; the whole result
// when the view shows only its beginning.
function resultText() {
  return $('redtOutput').readOnly && result ? kestrinDecode(decoder, result.bytes) : $('redtOutput').value;
}

function fail(text) {
  window.alert(`${t('에러')}: ${text}`);
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

let sourceName = 'kestrin';

// The paste format's document for the current source, in the theme of copies.
async function pasteDocument(source) {
  const { bytes } = await convertBytes(source, pasteOptions());
  return bytes;
}

// The picture of pasted code: each run in its colour and weight, on the
// theme's background, at the screen's scale.
function drawPicture(pasteBytes) {
  const page = new DOMParser().parseFromString(kestrinDecode(decoder, pasteBytes), 'text/html');
  const block = page.body.querySelector('div') || page.body;
  const lines = [[]];
  const walk = (node, color, bold) => {
    if (node.nodeType === Node.TEXT_NODE) {
      lines.at(-1).push({ text: node.data.replaceAll('\u00a0', ' '), color, bold });
      return;
    }
    if (node.nodeName === 'BR') {
      lines.push([]);
      return;
    }
    const style = node.getAttribute?.('style') || '';
    const colorMatch = /(?:^|;)\s*color\s*:\s*([^;]+)/i.exec(style);
    const fontColor = node.nodeName === 'FONT' ? node.getAttribute('color') : null;
    for (const child of node.childNodes)
      walk(child, colorMatch?.[1].trim() || fontColor || color, bold || node.nodeName === 'B');
  };
  const background = /background(?:-color)?\s*:\s*([^;]+)/i.exec(block.getAttribute('style') || '')?.[1] || '#ffffff';
  walk(block, '#000000', false);
  while (lines.length > 1 && lines.at(-1).length === 0) lines.pop();
  const scale = window.devicePixelRatio || 1;
  const fontPx = 12;
  const lineHeight = Math.round(fontPx * 1.4);
  const margin = 8;
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d');
  const font = (bold) => `${bold ? 'bold ' : ''}${fontPx}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
  context.font = font(false);
  const width = Math.max(...lines.map((runs) => context.measureText(runs.map((run) => run.text).join('')).width), 1);
  canvas.width = Math.ceil((width + 2 * margin) * scale);
  canvas.height = Math.ceil((lines.length * lineHeight + 2 * margin) * scale);
  context.scale(scale, scale);
  context.fillStyle = background;
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.textBaseline = 'top';
  lines.forEach((runs, row) => {
    let x = margin;
    for (const run of runs) {
      context.font = font(run.bold);
      context.fillStyle = run.color;
      context.fillText(run.text, x, margin + row * lineHeight + 2);
      x += context.measureText(run.text).width;
    }
  });
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

// The three flavours the window puts on the clipboard: the HTML view's text,
// the paste format, and a picture for sources short enough to draw. Called
// within the click, with the data still to come, so the browser lets it write.
function copyFlavours(sourcePromise, textPromise) {
  const paste = sourcePromise.then(pasteDocument);
  const items = {
    'text/plain': textPromise.then((text) => new Blob([text], { type: 'text/plain' })),
    'text/html': paste.then((bytes) => new Blob([bytes], { type: 'text/html' })),
  };
  const picture = Promise.all([sourcePromise, paste]).then(([source, bytes]) =>
    source.length <= longestPictureSource ? drawPicture(bytes) : null);
  return { items, picture };
}

async function writeClipboard(sourcePromise, textPromise) {
  const { items, picture } = copyFlavours(sourcePromise, textPromise);
  try {
    // The picture travels only when the clipboard takes it beside the rest.
    const withPicture = typeof ClipboardItem.supports !== 'function' || ClipboardItem.supports('image/png');
    if (withPicture) items['image/png'] = picture.then((blob) => blob || new Blob([], { type: 'image/png' }));
    await navigator.clipboard.write([new ClipboardItem(items)]);
    setStatus(t('클립보드에 넣었습니다'));
  } catch (error) {
    setStatus(t('클립보드에 넣지 못했습니다: %1', error.message));
  }
}

function sendToClipboard() {
  if (!result) return fail(t('저장할 변환 결과가 없습니다. 먼저 변환을 하세요.'));
  writeClipboard(Promise.resolve(result.source), Promise.resolve(resultText()));
}

function convertClipboard() {
  const source = navigator.clipboard.readText().then((text) => {
    if (!text) throw new Error(t('클립보드에 변환할 텍스트가 없습니다.'));
    setSource(text);
    return text;
  });
  const converted = source.then(async () => {
    await convertNow();
    return resultText();
  });
  writeClipboard(source, converted);
}

async function getFromClipboard() {
  try {
    setSource(await navigator.clipboard.readText());
    convertNow();
  } catch (error) {
    setStatus(t('클립보드를 읽지 못했습니다: %1', error.message));
  }
}

function saveResult() {
  if (!result) return fail(t('저장할 변환 결과가 없습니다. 먼저 변환을 하세요.'));
  download(new Blob([resultText()], { type: 'text/html;charset=utf-8' }), `${sourceName}.html`);
}

async function savePicture() {
  if (!result) return fail(t('그림으로 저장할 변환 결과가 없습니다. 먼저 변환을 하세요.'));
  if (result.source.length > longestPictureSource) return fail(t('코드가 너무 길어서 그림으로 만들 수 없습니다.'));
  download(await drawPicture(await pasteDocument(result.source)), `${sourceName}.png`);
}

function openInBrowser() {
  if (!result) return fail(t('변환 결과 파일을 찾지 못하였습니다. 변환을 하셔야 보실수 있습니다. '));
  window.open(URL.createObjectURL(new Blob([resultText()], { type: 'text/html;charset=utf-8' })), '_blank', 'noopener');
}

// --- sources from files -----------------------------------------------------------

// UTF-8 with or without a byte-order mark, else CP949, as the window reads files.
function decodeSource(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('euc-kr').decode(bytes);
  }
}

async function readSourceFile(file) {
  try {
    setSource(decodeSource(new Uint8Array(await file.arrayBuffer())));
    sourceName = file.name.replace(/\.[^.]*$/, '') || 'kestrin';
    convertNow();
  } catch {
    fail(t('%1: 읽지 못했습니다', file.name));
  }
}

// --- the page's wiring -------------------------------------------------------------

function selectTab(tab, focus) {
  for (const other of document.querySelectorAll('[role=tab]')) {
    const selected = other === tab;
    other.setAttribute('aria-selected', String(selected));
    other.tabIndex = selected ? 0 : -1;
    $(other.getAttribute('aria-controls')).hidden = !selected;
  }
  if (focus) tab.focus();
}

function wireTabs() {
  const tabs = [...document.querySelectorAll('[role=tab]')];
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab, false));
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      const index = tabs.indexOf(tab);
      if (step) selectTab(tabs[(index + step + tabs.length) % tabs.length], true);
      else if (event.key === 'Home') selectTab(tabs[0], true);
      else if (event.key === 'End') selectTab(tabs.at(-1), true);
      else return;
      event.preventDefault();
    });
  }
}

function wireSettings() {
  const changed = () => {
    const themeBefore = settings.theme;
    const followedHeader = settings.header === null;
    readSettings();
    if (followedHeader && settings.theme !== themeBefore) $('redtTop').value = headerText();
    showHeaderFooterState();
    saveSettings();
    if (result) convertSoon();
  };
  for (const id of ['cbxFormat', 'cbxTheme', 'cbxCopyTheme', 'cbxLexer', 'chkLineNumbers', 'spnTabWidth', 'redtTop',
    'redtBottom', 'chkConvertWhileTyping'])
    $(id).addEventListener(id.startsWith('redt') || id === 'spnTabWidth' ? 'input' : 'change', changed);
  $('cbxLanguage').addEventListener('change', () => {
    language = $('cbxLanguage').value;
    applyTexts();
    saveSettings();
  });
  $('btnRestoreDefaults').addEventListener('click', () => {
    settings = { ...defaults };
    showSettings();
    saveSettings();
    if (result) convertSoon();
  });
}

function wireMain() {
  $('btnConvert').addEventListener('click', convertNow);
  $('redtSource').addEventListener('input', convertSoon);
  // A long paste goes beside the editor; any paste replaces a long source whole.
  $('redtSource').addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (text.length <= longestEditedSource && heldSource === null) return;
    event.preventDefault();
    setSource(text);
    convertNow();
  });
  $('btnGetFromClipboard').addEventListener('click', getFromClipboard);
  $('btnClipboardConvert').addEventListener('click', convertClipboard);
  $('btnOpenSource').addEventListener('click', () => $('fileOpenSource').click());
  $('fileOpenSource').addEventListener('change', () => {
    const file = $('fileOpenSource').files[0];
    if (file) readSourceFile(file);
    $('fileOpenSource').value = '';
  });
  $('btnSendToClipboard').addEventListener('click', sendToClipboard);
  $('btnSaveResult').addEventListener('click', saveResult);
  $('btnSavePicture').addEventListener('click', savePicture);
  $('btnOpenWithExplorer').addEventListener('click', openInBrowser);
  // Files dropped anywhere on the page; of several, the last, as in the window.
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    const files = event.dataTransfer?.files;
    if (files?.length) readSourceFile(files[files.length - 1]);
  });
  const keys = {
    'ctrl+Enter': convertNow,
    'ctrl+shift+C': sendToClipboard,
    'ctrl+shift+V': convertClipboard,
    'ctrl+o': () => $('fileOpenSource').click(),
    'ctrl+s': saveResult,
  };
  document.addEventListener('keydown', (event) => {
    const key = `${event.ctrlKey || event.metaKey ? 'ctrl+' : ''}${event.shiftKey ? 'shift+' : ''}${event.key}`;
    const action = keys[key];
    if (!action) return;
    event.preventDefault();
    action();
  });
}

// The engine first, compiled and instantiated at once on the page's
// thread: its functions compile as a conversion first calls them, so this
// takes a few milliseconds, less than waiting for a compiler thread.
// Its bytes are in this script: a page opened from disk can fetch nothing.
// The worker, which only long sources need, starts once the page has been
// drawn, or sooner if one comes: it competes with the first paint.
function startEngine() {
  try {
    const module = new WebAssembly.Module(fromBase64(kestrinEngineBase64));
    const handlers = {};
    const engine = kestrinEngine(new WebAssembly.Instance(module, kestrinImports(handlers)), handlers);
    engineModule = Promise.resolve(module);
    pageEngine = Promise.resolve(engine);
  } catch (error) {
    engineModule = pageEngine = Promise.reject(error);
  }
}

async function start() {
  loadSettings();
  fillChoices();
  showSettings();
  applyTexts();
  wireTabs();
  wireSettings();
  wireMain();
  performance.mark('kestrin-wired');
  let engine;
  try {
    engine = await pageEngine;
  } catch (error) {
    setStatus(t('엔진을 불러오지 못했습니다: %1', error.message));
    return;
  }
  // The engine can convert (the tests wait for this).
  performance.mark('kestrin-ready');
  document.body.dataset.ready = 'true';
  if ($('redtSource').value) convertNow();
  // What the page needs no sooner, once it has been drawn and has nothing
  // else to do (a conversion asked for at once goes first).
  requestAnimationFrame(() => (window.requestIdleCallback ?? setTimeout)(() => finishPage(engine)));
}

// A few lines that take the lexers' main paths, converted once the page has
// been drawn if nothing has been yet: the engine's functions compile as
// first called, and the user's first conversion need not wait for that.
const warmUpSource = '#include <cstdio>\n// note\nint main() { const char *s = "x"; return 0x1F + \'c\'; }\n';

// The preview's frame, the engine's first compilation, the page's icon, and
// offline use and installing where a browser allows them (not from disk).
function finishPage(engine) {
  previewFrame();
  if (!workerReady) startWorker();
  if (conversionCount === 0) engine.convertToBytes(warmUpSource, conversionOptions());
  const icon = document.createElement('link');
  Object.assign(icon, { rel: 'icon', href: 'kestrin.svg', type: 'image/svg+xml' });
  document.head.append(icon);
  if (location.protocol === 'https:' || location.protocol === 'http:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'kestrin.webmanifest';
    document.head.append(manifest);
    navigator.serviceWorker?.register('sw.js').catch(() => {});
  }
}

// This script runs as soon as it has loaded (async), perhaps before the
// page's controls are parsed.
startEngine();
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
else start();
