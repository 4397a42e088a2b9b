// The page's speed in headless Chromium, everything in one run and one page:
//
//   - the page's conversion, as the page does it: the source handed to its
//     worker, converted, the bytes handed back and decoded into the text it
//     shows; and the engine's call alone, in a worker of the page, with the
//     source already in its memory;
//   - highlight.js, Prism and Shiki (npm, bundled here with esbuild and put
//     into the same page), each at its fastest: one language named, no
//     auto-detection; Shiki with a highlighter made beforehand, once with its
//     JavaScript regular expressions and once with Oniguruma;
//   - kestrin-convert, from the shell (hyperfine), on the same input and on
//     the whole benchmark corpus, where starting a process weighs little;
//   - opening the page from disk: first paint, interactive (the engine can
//     convert) and the first conversion shown, with a source and Convert
//     given the moment the page has parsed; and the files it loads, with
//     their sizes.
//
// Times are medians (and the fastest) of RUNS; on a loaded machine the CPU
// time per run (Chromium's renderer process, from the DevTools protocol;
// hyperfine's user + system for the converter) says more than the clock, so
// both are shown. Every path's output is checked against kestrin-convert's
// before it is timed.
//
// Usage: node bench/web/browser-speed.mjs [--runs N] [--opens N] [--slow-runs N]
//                                          [--parts open,kestrin,peers,native] [--against DIR] [FILE]
//   FILE      default bench/corpus/usr-include-1MB.c (bench/run-bench.sh makes it)
//   --against DIR   another build's page folder, opened in turns with this one
//   KESTRIN_SITE, KESTRIN_CONVERT   the page's folder and the converter
//   (build-web/site and build/cli/kestrin-convert by default)
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { getPriority, tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
const site = process.env.KESTRIN_SITE || join(root, 'build-web/site');
const converter = process.env.KESTRIN_CONVERT || join(root, 'build/cli/kestrin-convert');
const corpus = join(root, 'bench/corpus/usr-include-60MB.c');
const { values: flags, positionals } = parseArgs({
  allowPositionals: true,
  options: { runs: { type: 'string', default: '15' }, opens: { type: 'string', default: '15' },
    'slow-runs': { type: 'string', default: '3' }, parts: { type: 'string', default: 'open,kestrin,peers,native' },
    against: { type: 'string' } },
});
const parts = new Set(flags.parts.split(','));
const runs = Number(flags.runs);
const slowRuns = Number(flags['slow-runs']);
const opens = Number(flags.opens);
const file = positionals[0] || join(root, 'bench/corpus/usr-include-1MB.c');
for (const [what, path] of [['input', file], ['page', join(site, 'index.html')], ['converter', converter]])
  if (!existsSync(path)) throw new Error(`no ${what} at ${path} (bench/run-bench.sh makes the corpus, ` +
    'scripts/build-web.sh the page, a release build the converter)');
const source = readFileSync(file, 'utf8');
const sourceBytes = Buffer.byteLength(source);
const expected = execFileSync(converter, [], { input: source, maxBuffer: 1 << 30 }).toString();

// highlight.js, Prism and Shiki as one script for the page: window.peers.
async function peersScript() {
  const entry = `
    import hljs from 'highlight.js/lib/core';
    import cpp from 'highlight.js/lib/languages/cpp';
    import { createHighlighterCore } from 'shiki/core';
    import { createJavaScriptRegexEngine } from 'shiki/engine/javascript';
    import { createOnigurumaEngine } from 'shiki/engine/oniguruma';
    import shikiCpp from '@shikijs/langs/cpp';
    import githubLight from '@shikijs/themes/github-light';
    import onigWasm from 'shiki/wasm';
    hljs.registerLanguage('cpp', cpp);
    // Prism's languages find Prism as a global.
    const Prism = require('prismjs');
    globalThis.Prism = Prism;
    require('prismjs/components/prism-c.js');
    require('prismjs/components/prism-cpp.js');
    window.peers = { hljs, Prism, createHighlighterCore, createJavaScriptRegexEngine, createOnigurumaEngine,
      shikiCpp, githubLight, onigWasm };`;
  const result = await build({
    stdin: { contents: entry, resolveDir: import.meta.dirname, loader: 'js' },
    bundle: true, format: 'iife', platform: 'browser', write: false, minify: true, logLevel: 'error',
  });
  return result.outputFiles[0].text;
}

// --- in the page -------------------------------------------------------------
// Each row has a set-up, not timed, and a run that converts `source` `runs`
// times (after one more, not counted) and gives the times and its output.

// The page's path, as convertNow takes it up to showing: the source to its
// worker (a source this long goes there), the result back, the previous
// result's buffer given back, and the text the page shows decoded.
const pageRow = {
  run: async ({ runs }) => {
    const source = window.benchSource;
    const options = conversionOptions();
    const times = [];
    let shown = '';
    let last = null;
    for (let i = 0; i <= runs; ++i) {
      const start = performance.now();
      const { bytes } = await convertBytes(source, options);
      if (last) recycle(last);
      shown = kestrinDecode(decoder, shownPart(bytes));
      if (i > 0) times.push(performance.now() - start);
      last = bytes;
    }
    // The whole result, to check it.
    window.benchOutput = kestrinDecode(decoder, last);
    return { times, shownLength: shown.length };
  },
};

// A string in, a string out, on the page's thread: window.benchHighlight,
// which a row's set-up makes.
function highlightRuns({ runs }) {
  const source = window.benchSource;
  const times = [];
  let output = '';
  for (let i = 0; i <= runs; ++i) {
    const start = performance.now();
    output = window.benchHighlight(source);
    if (i > 0) times.push(performance.now() - start);
  }
  window.benchOutput = output;
  return { times };
}

// kestrin.mjs's convert() on the page's thread (the page's own instance of
// the engine): the whole document.
const moduleRow = {
  setup: async () => {
    const engine = await pageEngine;
    window.benchHighlight = (code) => engine.convert(code, {});
  },
  run: highlightRuns,
};

// The engine's call alone, in a worker of the page's own code with a
// bench's handler beside it, the source already in the engine's memory.
const engineRow = {
  setup: async () => {
    const source = window.benchSource;
    const addon = `
      let x = null;
      let size = 0;
      self.onmessage = async ({ data }) => {
        if (data.module) {
          x = (await WebAssembly.instantiate(data.module, kestrinImports({}))).exports;
          x._initialize();
          const at = x.kestrin_input(data.source.length * 3) >>> 0;
          size = new TextEncoder().encodeInto(data.source, new Uint8Array(x.memory.buffer, at, data.source.length * 3)).written;
          self.postMessage({});
          return;
        }
        const times = [];
        for (let i = 0; i <= data.runs; ++i) {
          const start = performance.now();
          x.kestrin_convert(size, 0);
          if (i > 0) times.push(performance.now() - start);
        }
        const out = new Uint8Array(x.memory.buffer, x.kestrin_output() >>> 0, x.kestrin_output_size() >>> 0).slice();
        self.postMessage({ times, out }, [out.buffer]);
      };`;
    const url = URL.createObjectURL(new Blob([kestrinWorkerSource, addon], { type: 'text/javascript' }));
    window.benchWorker = new Worker(url);
    URL.revokeObjectURL(url);
    const module = await engineModule;
    await new Promise((done) => {
      window.benchWorker.onmessage = done;
      window.benchWorker.postMessage({ module, source });
    });
  },
  run: ({ runs }) => new Promise((done) => {
      window.benchWorker.onmessage = ({ data }) => {
        window.benchOutput = kestrinDecode(new TextDecoder(), data.out);
        done({ times: data.times });
      };
      window.benchWorker.postMessage({ runs });
    }),
};

// highlight.js, Prism and Shiki, each made ready in its set-up.
const peerRow = {
  setup: async ({ name }) => {
    const { hljs, Prism } = window.peers;
    if (name === 'highlight.js') {
      window.benchHighlight = (code) => hljs.highlight(code, { language: 'cpp', ignoreIllegals: true }).value;
    } else if (name === 'Prism') {
      window.benchHighlight = (code) => Prism.highlight(code, Prism.languages.cpp, 'cpp');
    } else {
      const { createHighlighterCore, createJavaScriptRegexEngine, createOnigurumaEngine, shikiCpp, githubLight,
        onigWasm } = window.peers;
      const shiki = await createHighlighterCore({
        langs: [shikiCpp], themes: [githubLight],
        engine: name === 'Shiki (JavaScript)' ? createJavaScriptRegexEngine() : createOnigurumaEngine(onigWasm),
      });
      window.benchHighlight = (code) => shiki.codeToHtml(code, { lang: 'cpp', theme: 'github-light' });
    }
  },
  run: highlightRuns,
};

// --- measuring ---------------------------------------------------------------

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const spread = (list) => `${Math.min(...list).toFixed(1)}-${Math.max(...list).toFixed(1)}`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
const cdp = await browser.newBrowserCDPSession();

// The renderer process that runs a page with a worker (its threads named so).
async function rendererWithWorker() {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const threads = (pid) => readdirSync(`/proc/${pid}/task`).map((task) => {
    try {
      return readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8');
    } catch {
      return '';  // ended meanwhile
    }
  });
  const found = processInfo.find((process) => process.type === 'renderer' &&
    threads(process.id).some((name) => name.startsWith('DedicatedWorker')));
  if (!found) throw new Error('no renderer with a worker');
  return found.id;
}

// The CPU milliseconds a process's threads have run (nanoseconds, from the
// kernel's scheduler statistics).
function cpuMilliseconds(pid) {
  let nanoseconds = 0;
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      nanoseconds += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // ended meanwhile
    }
  }
  return nanoseconds / 1e6;
}

const context = await browser.newContext();
const pageUrl = pathToFileURL(join(site, 'index.html')).href;
const rows = [];

// A row's set-up, then its runs, their clock times taken in the page and
// their CPU time (all the renderer's threads: the page's, its workers', the
// engine's compiler's and the garbage collector's) from outside.
async function timed(name, page, pid, row, args, check) {
  if (row.setup) await page.evaluate(row.setup, args);
  // Warmed up: the engine's hot functions compiled by the optimizing tier.
  if (args.warm) await page.evaluate(row.run, { ...args, runs: args.warm });
  const cpuBefore = cpuMilliseconds(pid);
  const result = await page.evaluate(row.run, args);
  const cpuMs = (cpuMilliseconds(pid) - cpuBefore) / (args.runs + 1);
  check(await page.evaluate(() => window.benchOutput));
  const ms = median(result.times);
  rows.push({ name, ms, cpuMs, spread: spread(result.times), mbs: sourceBytes / 1e3 / ms, cpuMbs: sourceBytes / 1e3 / cpuMs });
  console.error(`  ${name}: ${ms.toFixed(1)} ms, ${cpuMs.toFixed(1)} ms CPU`);
}

const sameAsConverter = (what) => (output) => {
  if (output !== expected) throw new Error(`${what}: not what kestrin-convert writes`);
};

// Opening a page from disk: its first paint and the page's own marks
// (kestrin-wired: its controls work; kestrin-ready: it can convert;
// kestrin-worker-ready: its worker too, for long sources), with the sample
// put in and Convert pressed the moment the page is drawn and its controls
// work (no one clicks sooner; a click before the first paint would delay it),
// until the result is shown. Interactive: drawn and able to convert,
// whichever comes later.
const openingMarks = ['first-contentful-paint', 'kestrin-wired', 'kestrin-ready', 'interactive', 'converted',
  'kestrin-worker-ready'];

// The files each opening asked for (file: URLs; a worker's blob: is the page's own).
const requested = new Set();

async function opening(url, sample) {
  const page = await context.newPage();
  page.on('request', (request) => {
    if (request.url().startsWith('file:')) requested.add(request.url());
  });
  await page.addInitScript((text) => {
    const marks = {};
    window.openMarks = marks;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        marks[entry.name] ??= entry.startTime;
        if (!marks['kestrin-wired'] || !marks['first-contentful-paint'] || marks.clicked) continue;
        marks.clicked = performance.now();
        new MutationObserver(() => {
          if (document.body.dataset.results) marks.converted ??= performance.now();
        }).observe(document.body, { attributes: true });
        document.querySelector('#redtSource').value = text;
        document.querySelector('#btnConvert').click();
      }
    }).observe({ entryTypes: ['paint', 'mark'] });
  }, sample);
  await page.goto(url);
  await page.waitForFunction(() => window.openMarks['first-contentful-paint'] &&
    ((window.openMarks.converted && window.openMarks['kestrin-worker-ready']) || !document.querySelector('#btnConvert')));
  const marks = await page.evaluate(() => window.openMarks);
  await page.close();
  marks.interactive = Math.max(marks['first-contentful-paint'], marks['kestrin-ready']);
  return marks;
}

const sample = readFileSync(join(root, 'tests/paste/sample.cpp'), 'utf8');
// A page with a line of text, for scale: what opening any page from disk costs here.
const blankPage = join(mkdtempSync(join(tmpdir(), 'kestrin-blank-')), 'index.html');
writeFileSync(blankPage, '<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>Blank</title><p>A line of text.</p>');
const openings = [];
const blankOpenings = [];
const againstOpenings = [];
const pageFiles = [];
if (parts.has('open')) {
  console.error(`Opening the page ${opens} times...`);
  // In turns, so that all see the same load.
  for (let i = 0; i < opens; ++i) {
    openings.push(await opening(pageUrl, sample));
    if (i === 0) pageFiles.push(...requested);
    blankOpenings.push(await opening(pathToFileURL(blankPage).href, sample));
    if (flags.against) againstOpenings.push(await opening(pathToFileURL(join(flags.against, 'index.html')).href, sample));
  }
}
rmSync(dirname(blankPage), { recursive: true, force: true });

const warm = 10;
let idleCpu = 0;
if (parts.has('kestrin') || parts.has('peers')) {
  console.error('Timing the conversions...');
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready=true]');
  const pid = await rendererWithWorker();
  // The source handed over once: an argument of each run would be timed with it.
  await page.evaluate((text) => { window.benchSource = text; }, source);
  // What the renderer spends with nothing to do, for scale.
  const idleBefore = cpuMilliseconds(pid);
  await page.waitForTimeout(1000);
  idleCpu = cpuMilliseconds(pid) - idleBefore;
  if (parts.has('kestrin')) {
    await timed('Kestrin page (worker; the text it shows)', page, pid, pageRow, { runs, warm },
      sameAsConverter('the page'));
    await timed('Kestrin engine call alone (worker)', page, pid, engineRow, { runs, warm },
      sameAsConverter('the engine alone'));
    await timed('kestrin.mjs convert(), page thread', page, pid, moduleRow, { runs, warm },
      sameAsConverter('kestrin.mjs'));
  }
  if (parts.has('peers')) {
    await page.evaluate(await peersScript());
    for (const name of ['highlight.js', 'Prism', 'Shiki (JavaScript)', 'Shiki (Oniguruma)'])
      await timed(name, page, pid, peerRow, { name, runs: slowRuns }, (output) => {
        if (output.length < source.length) throw new Error(`${name} wrote less than its input`);
      });
  }
}
const version = browser.version();
await browser.close();

// The converter from the shell: hyperfine's median wall time and its mean CPU time.
function converterRow(name, input, bytes, count) {
  const scratch = mkdtempSync(join(tmpdir(), 'kestrin-speed-'));
  try {
    const json = join(scratch, 'times.json');
    execFileSync('hyperfine', ['--style', 'none', '--warmup', '2', '--runs', String(count), '--export-json', json,
      `'${converter}' < '${input}' > /dev/null`], { stdio: ['ignore', 'ignore', 'inherit'] });
    const [result] = JSON.parse(readFileSync(json, 'utf8')).results;
    const ms = result.median * 1000;
    const cpuMs = (result.user + result.system) * 1000;
    rows.push({ name, ms, cpuMs, spread: spread(result.times.map((t) => t * 1000)), mbs: bytes / 1e3 / ms,
      cpuMbs: bytes / 1e3 / cpuMs });
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}
if (parts.has('native')) {
  console.error('Timing kestrin-convert...');
  converterRow('kestrin-convert (same input)', file, sourceBytes, runs);
  if (existsSync(corpus)) converterRow('kestrin-convert (60 MB corpus)', corpus, readFileSync(corpus).length, runs);
}

// --- the tables --------------------------------------------------------------

const load = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`Chromium ${version}, ${file} (${(sourceBytes / 1e6).toFixed(2)} MB), load average ${load}, ` +
  `niceness ${getPriority()}`);
if (rows.length > 0) {
  console.log(`Medians of ${runs} runs (the JavaScript highlighters ${slowRuns}), Kestrin's after ${warm} to warm up; ` +
    `CPU per run: the renderer's threads (${idleCpu.toFixed(0)} ms a second when idle), hyperfine's user + system\n`);
  console.log(`${'conversion'.padEnd(42)} ${'median ms'.padStart(10)} ${'spread'.padStart(15)} ${'MB/s'.padStart(8)} ` +
    `${'CPU ms'.padStart(9)} ${'MB/s CPU'.padStart(9)}`);
  for (const row of rows)
    console.log(`${row.name.padEnd(42)} ${row.ms.toFixed(1).padStart(10)} ${row.spread.padStart(15)} ` +
      `${row.mbs.toFixed(1).padStart(8)} ${row.cpuMs.toFixed(1).padStart(9)} ${row.cpuMbs.toFixed(1).padStart(9)}`);
  const byName = (name) => rows.find((row) => row.name === name);
  const fastestPeer = rows.filter((row) => !/kestrin/i.test(row.name)).sort((a, b) => b.cpuMbs - a.cpuMbs)[0];
  const nativeRow = byName('kestrin-convert (60 MB corpus)') || byName('kestrin-convert (same input)');
  const ratio = (row, other) => `${(row.mbs / other.mbs).toFixed(2)} by the clock, ${(row.cpuMbs / other.cpuMbs).toFixed(2)} by CPU`;
  const kestrinRows = rows.filter((row) => /^Kestrin|^kestrin\.mjs/.test(row.name));
  if (fastestPeer) {
    console.log(`\nAgainst the fastest JavaScript highlighter, ${fastestPeer.name}:`);
    for (const row of kestrinRows)
      console.log(`  ${row.name.padEnd(42)} ${(row.mbs / fastestPeer.mbs).toFixed(0).padStart(5)}x by the clock, ` +
        `${(row.cpuMbs / fastestPeer.cpuMbs).toFixed(0).padStart(5)}x by CPU`);
  }
  if (nativeRow) {
    console.log(`\nAgainst ${nativeRow.name}:`);
    for (const row of kestrinRows) console.log(`  ${row.name.padEnd(42)} ${ratio(row, nativeRow)}`);
  }
}

if (openings.length > 0) {
  console.log(`\nOpening from disk, ${opens} times each, in turns (ms after navigation starts: median, spread)`);
  for (const [title, list] of [[site, openings], [flags.against, againstOpenings]]) {
    if (list.length === 0) continue;
    console.log(`  ${title}`);
    for (const mark of openingMarks) {
      const times = list.map((marks) => marks[mark]);
      console.log(`  ${mark.padEnd(24)} ${median(times).toFixed(0).padStart(6)}  ${spread(times)}`);
    }
  }
  const blank = blankOpenings.map((marks) => marks['first-contentful-paint']);
  console.log(`  ${'a blank page, first paint'.padEnd(24)} ${median(blank).toFixed(0).padStart(6)}  ${spread(blank)}`);
  // What those openings loaded, and what a static host serves besides (the
  // engine's own file and the service worker, fetched over http only).
  const sizes = readdirSync(site).map((name) => [name, statSync(join(site, name)).size]);
  const loaded = new Set(pageFiles.map((url) => basename(fileURLToPath(url))));
  const total = (list) => list.reduce((sum, [, size]) => sum + size, 0);
  console.log('\nThe page\'s files (bytes; * = loaded when opened from disk)');
  for (const [name, size] of sizes) console.log(`  ${loaded.has(name) ? '*' : ' '} ${name.padEnd(22)} ${String(size).padStart(8)}`);
  console.log(`  loaded from disk ${total(sizes.filter(([name]) => loaded.has(name)))}, the folder ${total(sizes)}`);
}
