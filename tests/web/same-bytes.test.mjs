// The WebAssembly engine writes, byte for byte, what kestrin-convert writes:
// for every lexer, format and theme the converter lists (but those that need
// clang) and every option kestrin.mjs takes, on our own sources joined into
// one input, on each fuzz seed, and on the benchmark corpus when it has been
// built (bench/run-bench.sh): its first megabyte, since every combination
// over its 60 MB takes over 25 minutes. The converter's --help is the list of
// its options: one the module neither takes nor leaves out on purpose fails here.
//
//   KESTRIN_CONVERT  the converter (default build/cli/kestrin-convert)
//   KESTRIN_SITE     the page's folder (default build-web/site)
//   KESTRIN_WHOLE_CORPUS=1   the whole benchmark corpus
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';

const root = resolve(import.meta.dirname, '../..');
const converter = process.env.KESTRIN_CONVERT || join(root, 'build/cli/kestrin-convert');
const site = process.env.KESTRIN_SITE || join(root, 'build-web/site');
const kestrin = await import(join(site, 'kestrin.mjs'));

// The converter's options that have no place in a conversion of text in
// memory: files and folders to write, threads, clang's own options, and the
// options that print something else than a conversion.
// Options about files, trees and clang: the module converts text it is handed.
const notForTheModule = new Set(['output', 'out-dir', 'cross-reference', 'shard', 'merge', 'jobs', 'compile-commands', 'clang-arg',
  'list-lexers', 'list-formats', 'list-themes', 'stylesheet', 'help', 'version']);

function convert(args, input) {
  return execFileSync(converter, args, { input, maxBuffer: 1 << 30 });
}

function listed(option) {
  return convert([option]).toString().split('\n').filter(Boolean).map((line) => line.split(/\s+/)[0]);
}

function filesUnder(folder) {
  return readdirSync(folder, { recursive: true }).map((name) => join(folder, name))
    .filter((path) => statSync(path).isFile()).sort();
}

// Our own C and C++ sources, joined in name order: one input of about a megabyte.
function treeSources() {
  const parts = [];
  for (const folder of ['engine', 'cli', 'platform', 'app', 'tests/golden'])
    for (const path of filesUnder(join(root, folder)))
      if (/\.(c|h|cc|cpp|hpp)$/.test(path)) parts.push(readFileSync(path));
  return Buffer.concat(parts);
}

const description = kestrin.describe();
const lexers = listed('--list-lexers');
const formats = listed('--list-formats');
const themes = listed('--list-themes');
// Themes that follow the reader's light or dark setting, for formats with a stylesheet alone.
const schemeThemes = description.schemeThemes.map((theme) => theme.name);
const byCli = new Map(description.options.map((option) => [option.cli.replace(/^--/, ''), option]));

const header = 'Top <b>머리</b>\r\n<pre>\r\n';
const footer = '</pre>\r\nEnd\n';

// Each combination as the converter's arguments and the module's options.
function combinations() {
  const list = [];
  for (const lexer of description.lexers)
    for (const format of description.formats)
      for (const theme of themes.filter((name) => format.stylesheet || !schemeThemes.includes(name)))
        for (const lineNumbers of format.lineNumbers ? [false, true] : [false])
          for (const tabWidth of lexer.takesTabWidth ? [undefined, 3, 8] : [undefined])
            for (const custom of format.headerFooter ? [false, true] : [false]) {
              const options = { lexer: lexer.name, format: format.name, theme, lineNumbers, tabWidth };
              const args = ['--lexer', lexer.name, '--format', format.name, '--theme', theme];
              if (lineNumbers) args.push('--line-numbers');
              if (tabWidth) args.push('--tab-width', String(tabWidth));
              if (custom) Object.assign(options, { header, footer });
              list.push({ options, args, custom });
            }
  return list;
}

test('the module takes every option of the converter that converts text', () => {
  const help = convert(['--help']).toString();
  const options = [...help.matchAll(/^\s+(?:-\w, )?--([a-z-]+)/gm)].map((match) => match[1]);
  const missing = options.filter((name) => !notForTheModule.has(name) && !byCli.has(name));
  assert.deepEqual(missing, [], 'kestrin.mjs (web/engine/ModuleOptions.cpp) lacks these options of kestrin-convert');
  assert.deepEqual(description.lexers.map((lexer) => lexer.name), lexers.filter((name) => name !== 'semantic'));
  assert.deepEqual(description.formats.map((format) => format.name), formats);
  assert.deepEqual([...description.themes.map((theme) => theme.name), ...schemeThemes], themes);
});

test('same bytes as kestrin-convert, every combination, on our sources and the fuzz seeds', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'kestrin-same-bytes-'));
  const headerFile = join(scratch, 'header.html');
  const footerFile = join(scratch, 'footer.html');
  execFileSync('sh', ['-c', 'printf "%s" "$1" > "$2"; printf "%s" "$3" > "$4"', 'sh', header, headerFile, footer,
    footerFile]);
  const tree = treeSources();
  const corpus = join(root, 'bench/corpus');
  const wanted = (path) => process.env.KESTRIN_WHOLE_CORPUS === '1' || statSync(path).size <= 1e6;
  const large = existsSync(corpus) ? filesUnder(corpus).filter(wanted).map((path) => readFileSync(path)) : [];
  const seeds = filesUnder(join(root, 'fuzz/corpus'));
  let compared = 0;
  let bytes = 0;
  const differ = [];
  const check = (what, want, got) => {
    compared += 1;
    bytes += want.length;
    if (Buffer.compare(Buffer.from(got), want) !== 0) differ.push(what);
  };
  try {
    for (const { options, args, custom } of combinations()) {
      const documentArgs = custom ? [...args, '--header', headerFile, '--footer', footerFile] : args;
      const name = documentArgs.join(' ');
      for (const input of [tree, ...large]) {
        check(`${name} (document)`, convert(documentArgs, input), kestrin.convertToBytes(input, options));
        check(`${name} --fragment`, convert([...args, '--fragment'], input),
          kestrin.convertToBytes(input, { ...options, fragment: true }));
      }
      if (custom) continue;
      // The seeds in one run of the converter, each to a page of its own.
      const pages = join(scratch, 'pages');
      convert([...args, '--fragment', '--out-dir', pages, '-j', '2', ...seeds]);
      for (const seed of seeds) {
        const page = join(pages, relative('/', seed) + '.html');
        check(`${name} --fragment ${relative(root, seed)}`, readFileSync(page),
          kestrin.convertToBytes(readFileSync(seed), { ...options, fragment: true }));
      }
      rmSync(pages, { recursive: true });
    }
    for (const theme of themes)
      check(`--stylesheet --theme ${theme}`, convert(['--stylesheet', '--theme', theme]),
        new TextEncoder().encode(kestrin.stylesheet({ theme })));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`same-bytes: ${compared} outputs compared (${combinations().length} combinations; our sources, ` +
    `${(tree.length / 1e6).toFixed(2)} MB joined; ${seeds.length} fuzz seeds` +
    `${large.length ? `; the benchmark corpus, ${large.length} file(s)` : ''}), ${(bytes / 1e6).toFixed(1)} MB, ` +
    `${differ.length} different`);
  assert.deepEqual(differ, []);
});

test('same bytes as kestrin-convert with lines apart and diffs', () => {
  const tree = treeSources();
  const diffs = join(root, 'tests/lines/diffs');
  const diff = Buffer.concat(readdirSync(diffs).filter((name) => name.endsWith('.diff')).sort()
    .map((name) => readFileSync(join(diffs, name))));
  // Each case: the module's options, the converter's arguments, the input.
  const cases = [
    [{ lines: '40-60', markLines: '45,47-49' }, ['--lines', '40-60', '--mark-lines', '45,47-49'], tree],
    [{ firstLine: 100, markLines: '100-102,900-' }, ['--first-line', '100', '--mark-lines', '100-102,900-'], tree],
    [{ lines: '1000-' }, ['--lines', '1000-'], tree],
    [{ diff: true }, ['--diff'], diff],
    [{ diff: 'auto' }, ['--diff=auto'], diff],
    [{ diff: 'auto' }, ['--diff=auto'], tree],
  ];
  // The converter run outside any repository and beside no file a diff names:
  // it would colour a diff's sides from those whole files, which the module,
  // given text alone, colours from the hunks.
  const outside = mkdtempSync(join(tmpdir(), 'kestrin-same-bytes-'));
  const convertOutside = (args, input) => execFileSync(converter, args, { input, cwd: outside, maxBuffer: 1 << 30 });
  const differ = [];
  let compared = 0;
  for (const format of description.formats)
    for (const theme of themes.filter((name) => format.stylesheet || !schemeThemes.includes(name)))
      for (const lineNumbers of format.lineNumbers ? [false, true] : [false])
        for (const [options, args, input] of cases) {
          const all = ['--format', format.name, '--theme', theme, ...args];
          if (lineNumbers) all.push('--line-numbers');
          const got = kestrin.convertToBytes(input, { format: format.name, theme, lineNumbers, ...options });
          compared += 1;
          if (Buffer.compare(Buffer.from(got), convertOutside(all, input)) !== 0) differ.push(all.join(' '));
        }
  rmSync(outside, { recursive: true });
  console.log(`same-bytes, lines apart and diffs: ${compared} outputs compared, ${differ.length} different`);
  assert.deepEqual(differ, []);
});
