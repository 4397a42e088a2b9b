// Throughput under node, same input, same run: kestrin.mjs (WebAssembly)
// against highlight.js and Prism at their fastest (one language, no
// auto-detection), medians of RUNS. Usage: node node-speed.mjs FILE [RUNS]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import hljs from 'highlight.js/lib/core';
import cpp from 'highlight.js/lib/languages/cpp';
import Prism from 'prismjs';
import 'prismjs/components/prism-c.js';
import 'prismjs/components/prism-cpp.js';

const root = resolve(import.meta.dirname, '../..');
const kestrin = await import(join(process.env.KESTRIN_SITE || join(root, 'build-web/site'), 'kestrin.mjs'));
hljs.registerLanguage('cpp', cpp);
const [file, runs = '5'] = process.argv.slice(2);
const code = readFileSync(file, 'utf8');
const bytes = readFileSync(file);

function median(run) {
  const times = [];
  for (let i = 0; i < Number(runs); ++i) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: times[times.length >> 1], min: times[0], max: times.at(-1) };
}

const rows = [
  ['kestrin.mjs, bytes in and out (default format)', () => kestrin.convertToBytes(bytes)],
  ['kestrin.mjs, string in and out (default format)', () => kestrin.convert(code)],
  ['kestrin.mjs, string, classes fragment', () => kestrin.convert(code, { format: 'classes', fragment: true })],
  ['highlight.js 11 (cpp, ignoreIllegals)', () => hljs.highlight(code, { language: 'cpp', ignoreIllegals: true })],
  ['Prism 1.30 (cpp)', () => Prism.highlight(code, Prism.languages.cpp, 'cpp')],
];
for (const [name, run] of rows) {
  run();
  const { median: ms, min, max } = median(run);
  console.log(`${name.padEnd(50)} ${(bytes.length / 1e6 / (ms / 1000)).toFixed(1).padStart(8)} MB/s  (median ${ms.toFixed(1)} ms, ${min.toFixed(1)}-${max.toFixed(1)})`);
}
