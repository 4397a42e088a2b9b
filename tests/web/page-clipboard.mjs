// What the page puts on the clipboard as HTML, for the paste harness: for
// each theme, the page (opened from disk in headless Chromium) converts
// tests/paste/sample.cpp with that theme of copies, its Send to clipboard
// button copies, and the HTML flavour is read back as the system clipboard
// holds it, into DIR/page-THEME.html.
//
// Usage: node page-clipboard.mjs SITE DIR THEME...
//   (tests/paste/harness.py --page SITE runs it and pastes the files)
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from './browser.mjs';

const [site, out, ...themes] = process.argv.slice(2);
if (!site || !out || themes.length === 0) {
  console.error('usage: node page-clipboard.mjs SITE DIR THEME...');
  process.exit(2);
}
const sample = readFileSync(resolve(import.meta.dirname, '../paste/sample.cpp'), 'utf8');
const { context, close } = await launch({ context: { locale: 'en-US' } });
try {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(resolve(site), 'index.html')).href);
  await page.waitForSelector('body[data-ready=true]');
  for (const theme of themes) {
    await page.click('#TabSheet2');
    await page.selectOption('#cbxCopyTheme', theme);
    await page.click('#TabSheet1');
    await page.fill('#redtSource', sample);
    await page.click('#btnConvert');
    await page.waitForFunction(() => document.querySelector('#redtOutput').value !== '');
    await page.evaluate(() => { document.querySelector('#status').textContent = ''; });
    await page.click('#btnSendToClipboard');
    await page.waitForFunction(() => /clipboard/.test(document.querySelector('#status').textContent));
    const status = await page.textContent('#status');
    if (status !== 'Put on the clipboard') throw new Error(`the page did not copy: ${status}`);
    const html = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read({ unsanitized: ['text/html'] });
      return (await item.getType('text/html')).text();
    });
    writeFileSync(join(out, `page-${theme}.html`), html);
  }
} finally {
  await close();
}
