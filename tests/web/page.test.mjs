// The page in headless Chromium, opened from disk and from a local server
// (then with the server gone): it converts as kestrin-convert does, copies
// the window's three flavours, saves, asks for nothing but its own files,
// works by keyboard with the window's accessible names, passes axe-core, and
// stays usable while a 20 MB source converts.
//
//   KESTRIN_CONVERT, KESTRIN_SITE   as in same-bytes.test.mjs
//   KESTRIN_WEB_SCREENSHOTS=DIR     also writes the screenshots of docs/web/
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { join, resolve, extname } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from './browser.mjs';

const root = resolve(import.meta.dirname, '../..');
const converter = process.env.KESTRIN_CONVERT || join(root, 'build/cli/kestrin-convert');
const site = process.env.KESTRIN_SITE || join(root, 'build-web/site');
const shots = process.env.KESTRIN_WEB_SCREENSHOTS;
const sample = readFileSync(join(root, 'tests/paste/sample.cpp'), 'utf8');
const axeSource = readFileSync(join(import.meta.dirname, 'node_modules/axe-core/axe.min.js'), 'utf8');
const pageUrl = pathToFileURL(join(site, 'index.html')).href;

const convert = (args, input) => execFileSync(converter, args, { input }).toString();

// A browser in English and one in Korean: the page takes the browser's language.
const { context, close } = await launch({ context: { locale: 'en-US' } });
const korean = await launch({ context: { locale: 'ko-KR' } });
after(() => Promise.all([close(), korean.close()]));

async function openPage(url, { language = 'en-US', log } = {}) {
  const page = await (language === 'ko-KR' ? korean.context : context).newPage();
  if (log) page.on('request', (request) => log.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]');
  return page;
}

async function typeAndWait(page, text) {
  await page.fill('#redtSource', text);
  await page.waitForFunction(() => document.querySelector('#redtOutput').value !== '' &&
    document.querySelector('#status').textContent.match(/KiB|Ki/));
}

// A server of the page's folder that can be stopped, for the offline check.
function serveSite() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
  const server = createServer((request, response) => {
    const path = join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
    if (!path.startsWith(site) || !existsSync(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    response.end(readFileSync(path));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

test('from disk: converts as kestrin-convert does, asking only for its own files', async () => {
  const log = [];
  const page = await openPage(pageUrl, { log });
  await typeAndWait(page, sample);
  assert.equal(await page.inputValue('#redtOutput'), convert([], sample));
  // The preview shows the code coloured: the keyword "namespace" in the classic theme's blue.
  const frame = page.frameLocator('#CppWebBrowser1');
  assert.equal(await frame.locator('font[color="#0000FF"]', { hasText: 'namespace' }).first().count(), 1);
  // Settings: modern lexer, inline format, dark theme, line numbers, tab width 8.
  await page.click('#TabSheet2');
  await page.selectOption('#cbxLexer', 'modern');
  await page.selectOption('#cbxFormat', 'inline');
  await page.selectOption('#cbxTheme', 'dark');
  await page.check('#chkLineNumbers');
  await page.fill('#spnTabWidth', '8');
  const want = convert(['--lexer', 'modern', '--format', 'inline', '--theme', 'dark', '--line-numbers', '--tab-width', '8'], sample);
  await page.waitForFunction((text) => document.querySelector('#redtOutput').value === text, want);
  // Remembered: a new page starts with them.
  const again = await openPage(pageUrl);
  assert.equal(await again.inputValue('#cbxTheme'), 'dark');
  await again.click('#TabSheet2');
  await again.click('#btnRestoreDefaults');
  assert.equal(await again.inputValue('#cbxTheme'), 'classic');
  await again.close();
  const own = (url) => url.startsWith(pathToFileURL(site).href + '/') || url.startsWith('blob:') || url.startsWith('data:') ||
    url === 'about:srcdoc';
  assert.deepEqual(log.filter((url) => !own(url)), []);
  const files = [...new Set(log.filter((url) => url.startsWith('file:')).map((url) => url.split('/').pop()))].sort();
  assert.deepEqual(files, ['index.html', 'kestrin-page.js', 'kestrin.css', 'kestrin.svg'], 'the page loads its own three files and its icon');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('copies the three flavours, pastes into an editable element, saves', async () => {
  await korean.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await openPage(pageUrl, { language: 'ko-KR' });
  assert.equal(await page.textContent('#btnConvert'), '변환');
  await typeAndWait(page, sample);
  await page.click('#btnSendToClipboard');
  await page.waitForFunction(() => /클립보드에 넣었습니다/.test(document.querySelector('#status').textContent));
  const copied = await page.evaluate(async () => {
    const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
    const text = async (type) => (await item.getType(type)).text();
    const picture = await createImageBitmap(await item.getType('image/png'));
    return { types: item.types, plain: await text('text/plain'), html: await text('text/html'),
      picture: [picture.width, picture.height] };
  });
  assert.equal(copied.plain, convert([], sample));
  // Chromium gives back what was written inside a page of its own.
  const written = copied.html.replace(/^<html><head>/, '').replace('</head><body>', '').replace(/<\/body><\/html>$/, '');
  assert.equal(written, convert(['--format', 'paste'], sample));
  assert.ok(copied.picture[0] > 200 && copied.picture[1] > 200, `a picture of the code: ${copied.picture}`);
  // Ctrl+V into an editable element, as a web mail's editor takes it: the
  // code arrives as its text, its keywords in their colour; and it arrives
  // as the window's paste flavour does, put on the clipboard byte for byte
  // as a native program puts it (the paste harness's way).
  const pasteInto = async (id) => {
    await page.evaluate((id) => {
      const editor = document.createElement('div');
      editor.id = id;
      editor.contentEditable = 'true';
      document.body.append(editor);
      editor.focus();
    }, id);
    await page.keyboard.press('Control+V');
    return page.evaluate((id) => ({
      html: document.getElementById(id).innerHTML,
      text: document.getElementById(id).innerText,
      blue: [...document.querySelectorAll(`#${id} *`)].some((node) => node.textContent.trim() === 'namespace' &&
        getComputedStyle(node).color === 'rgb(0, 0, 255)'),
    }), id);
  };
  const pasted = await pasteInto('fromPage');
  const expected = sample.replaceAll('\t', '    ').replace(/\n$/, '');
  assert.equal(pasted.text.replaceAll('\u00a0', ' ').replace(/\n$/, ''), expected);
  assert.ok(pasted.blue, 'keywords keep their colour');
  await page.evaluate((html) => {
    document.addEventListener('copy', (event) => {
      event.clipboardData.setData('text/html', html);
      event.clipboardData.setData('text/plain', html);
      event.preventDefault();
    }, { capture: true, once: true });
    document.execCommand('copy');
  }, convert(['--format', 'paste'], sample));
  assert.equal(pasted.html, (await pasteInto('fromWindow')).html, "the page's copy pastes as the window's flavour does");
  // Save to file: the HTML view's text.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btnSaveResult')]);
  assert.equal(readFileSync(await download.path(), 'utf8'), convert([], sample));
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The window's accessible names (docs/accessibility-walk.*.txt) on the page's
// controls; the window's Print, Save as PDF, its paper's background, font
// size and clang options have no control here (the browser prints, with its
// own choice of backgrounds; no clang runs in it), nor yet the window's use of
// the lines selected in its editor and its reading of diffs.
const notOnThePage = new RegExp('^(Print\\.\\.\\.|Save as PDF\\.\\.\\.|Print on the theme\'s own background|Font size|clang options|' +
  'Selected lines|Show diffs as diffs|' +
  '인쇄하기|PDF로 저장하기|인쇄할 때 테마의 배경색 그대로|글자 크기|clang 옵션|선택한 줄|diff는 diff로 보이기)$');
const roles = { 'push button': 'button', 'page tab': 'tab', text: 'textbox', 'combo box': 'combobox',
  'check box': 'checkbox', 'spin button': 'spinbutton' };

for (const [language, walk] of [['en-US', 'en'], ['ko-KR', 'ko']]) {
  test(`keyboard, the window's accessible names and axe-core (${walk})`, async () => {
    const page = await openPage(pageUrl, { language });
    const missing = [];
    for (const line of readFileSync(join(root, `docs/accessibility-walk.${walk}.txt`), 'utf8').split('\n')) {
      const [kind, name] = line.split('|').map((part) => part.trim());
      if (!roles[kind] || notOnThePage.test(name)) continue;
      for (const tab of ['#TabSheet1', '#TabSheet2', '#TabSheet3']) {
        await page.click(tab);
        if (await page.getByRole(roles[kind], { name, exact: true }).count() > 0) break;
        if (tab === '#TabSheet3') missing.push(`${kind} "${name}"`);
      }
    }
    assert.deepEqual(missing, []);
    // axe-core on each page of the tab.
    await page.evaluate(axeSource);
    for (const tab of ['#TabSheet1', '#TabSheet2', '#TabSheet3']) {
      await page.click(tab);
      if (tab === '#TabSheet1') await typeAndWait(page, sample);
      const violations = await page.evaluate(async () =>
        (await axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target).join(' ')}`));
      assert.deepEqual(violations, [], `axe-core on ${tab}`);
    }
    // Keyboard alone: tabs by arrow keys, Tab into the source, Ctrl+Return converts.
    await page.focus('#TabSheet3');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'TabSheet1');
    await page.fill('#redtSource', '');
    for (let i = 0; i < 6 && await page.evaluate(() => document.activeElement.id) !== 'redtSource'; ++i)
      await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'redtSource');
    await page.evaluate(() => { document.querySelector('#chkConvertWhileTyping').checked = false; });
    await page.keyboard.type('int k = 0;');
    await page.keyboard.press('Control+Enter');
    await page.waitForFunction(() => document.querySelector('#redtOutput').value.includes('k = '));
    await page.close();
  });
}

test('a 20 MB paste converts in the worker, with progress, and a new paste stops it', async () => {
  const page = await openPage(pageUrl);
  const watch = await page.evaluate(async (text) => {
    const big = text.repeat(Math.ceil(20e6 / text.length));
    const source = document.querySelector('#redtSource');
    const count = (name) => Number(document.body.dataset[name] || 0);
    const before = { results: count('results'), stopped: count('stopped') };
    const paste = (text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      source.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    };
    let ticks = 0;
    const ticker = setInterval(() => { ticks += 1; }, 5);
    let progressSeen = null;
    // At the first progress the source is edited and converted again: the
    // running conversion must stop, and only the edited source's be shown.
    const observer = new MutationObserver(() => {
      if (progressSeen !== null || document.querySelector('#progress').hidden) return;
      progressSeen = document.querySelector('#progress').value;
      paste(`${big}int edited_at_the_end;\n`);
    });
    observer.observe(document.querySelector('#status'), { childList: true, characterData: true, subtree: true });
    paste(big);
    while (count('results') === before.results) await new Promise((done) => setTimeout(done, 20));
    observer.disconnect();
    clearInterval(ticker);
    return { progressSeen, ticks, results: count('results') - before.results, stopped: count('stopped') - before.stopped };
  }, sample);
  assert.ok(watch.progressSeen !== null && watch.progressSeen < 1, `progress shown part way (${watch.progressSeen})`);
  assert.equal(watch.stopped, 1, 'the new paste stopped the running conversion');
  assert.equal(watch.results, 1, "only the edited source's result was shown");
  assert.ok(watch.ticks > 0, "the page's timers ran during the conversion");
  // The saved result is the whole of the edited source's document.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#btnSaveResult')]);
  const saved = readFileSync(await download.path(), 'utf8');
  assert.ok(saved.includes('edited_at_the_end'), 'the conversion of the edited source');
  assert.ok(saved.endsWith('</TABLE>'), 'the whole document');
  await page.close();
});

test('over http: installable, then works with the server gone', async () => {
  const server = await serveSite();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const log = [];
  let page = await openPage(`${origin}/index.html`, { log });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await page.close();
  const closed = new Promise((done) => server.close(done));
  server.closeAllConnections();
  await closed;
  await context.setOffline(true);
  try {
    page = await openPage(`${origin}/index.html`, { log });
    await typeAndWait(page, sample);
    assert.equal(await page.inputValue('#redtOutput'), convert([], sample));
    if (shots) await page.screenshot({ path: join(shots, 'offline-http.png') });
    await page.close();
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(log.filter((url) => !url.startsWith(`${origin}/`) && !url.startsWith('blob:') && url !== 'about:srcdoc'), []);
});
