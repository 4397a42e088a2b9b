// kestrin.mjs in Markdown pipelines: its convert() called synchronously from
// markdown-it's highlight hook (web/examples/markdown-it.mjs), through
// markdown-it itself and through Eleventy, renders each C and C++ fence as
// kestrin-convert renders it, and leaves the other fences alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import markdownit from 'markdown-it';
import Eleventy from '@11ty/eleventy';

const root = resolve(import.meta.dirname, '../..');
const converter = process.env.KESTRIN_CONVERT || join(root, 'build/cli/kestrin-convert');
const site = process.env.KESTRIN_SITE || join(root, 'build-web/site');
const kestrin = await import(join(site, 'kestrin.mjs'));
const { kestrinHighlight } = await import(join(root, 'web/examples/markdown-it.mjs'));

const markdown = readFileSync(join(import.meta.dirname, 'fixtures/guide.md'), 'utf8');

// The fences' code as markdown-it hands it to the hook, and what the
// converter writes for each.
function expectedBlocks() {
  const fences = markdownit().parse(markdown, {}).filter((token) => token.type === 'fence');
  return fences.map((fence) => ({
    language: fence.info,
    code: fence.content,
    html: ['c', 'cpp'].includes(fence.info)
      ? execFileSync(converter, ['--format', 'classes', '--fragment', '--lexer', 'modern'], { input: fence.content }).toString()
      : null,
  }));
}

function checkRendered(html) {
  const blocks = expectedBlocks();
  assert.equal(blocks.filter((block) => block.html).length, 2);
  for (const block of blocks) {
    if (block.html) {
      assert.ok(html.includes(block.html), `the ${block.language} fence as kestrin-convert writes it`);
    } else {
      assert.ok(html.includes('echo &quot;&lt;not code&gt;&quot;'), 'the sh fence as markdown-it writes it');
      assert.ok(!html.includes('<span class="kn-kw">echo'), 'the sh fence is not coloured');
    }
  }
  // The raw string's markup and fence stay text inside the coloured code.
  assert.ok(html.includes('&lt;b&gt;not bold&lt;/b&gt; &amp; ``` not a fence'));
}

test('markdown-it renders C and C++ fences through convert()', () => {
  const md = markdownit({ highlight: kestrinHighlight(kestrin) });
  checkRendered(md.render(markdown));
});

test('Eleventy renders the same page with the hook in its markdown-it', async () => {
  const scratch = mkdtempSync(join(tmpdir(), 'kestrin-eleventy-'));
  try {
    const input = join(scratch, 'in');
    mkdirSync(input);
    writeFileSync(join(input, 'guide.md'), markdown);
    const config = join(scratch, 'eleventy.config.mjs');
    writeFileSync(config, `
import * as kestrin from ${JSON.stringify(join(site, 'kestrin.mjs'))};
import { kestrinHighlight } from ${JSON.stringify(join(root, 'web/examples/markdown-it.mjs'))};
export default function (config) {
  config.amendLibrary('md', (md) => md.set({ highlight: kestrinHighlight(kestrin) }));
}
`);
    const eleventy = new Eleventy(input, join(scratch, 'out'), { configPath: config, quietMode: true });
    await eleventy.write();
    checkRendered(readFileSync(join(scratch, 'out/guide/index.html'), 'utf8'));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
