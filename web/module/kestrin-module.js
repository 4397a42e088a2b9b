// Kestrin's engine for node and browsers. Importing the module loads the
// engine (kestrin-engine.wasm beside it); from then on every call is
// synchronous, so a Markdown renderer's highlight hook can call it:
//
//   import { convert } from './kestrin.mjs';
//   convert('int x;', { format: 'classes', fragment: true, lexer: 'modern' });
//
// The options are kestrin-convert's, named as JavaScript names things:
// lexer, format, theme, lineNumbers, tabWidth, fragment, and header and
// footer as texts rather than files (options() lists them); the bytes are
// the converter's. Errors throw an Error with the converter's sentence.

let engine = null;
let loadError = null;

async function wasmBytes(source) {
  if (source instanceof URL && source.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(source);
  }
  if (source instanceof URL || typeof source === 'string') {
    const response = await fetch(source);
    if (!response.ok) throw new Error(`${source}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
  }
  return source;
}

// Loads the engine from source: a URL or path of kestrin-engine.wasm, its
// bytes, or a compiled WebAssembly.Module; by default the file beside this
// module. Importing the module has done it already unless that failed.
export async function load(source = new URL('./kestrin-engine.wasm', import.meta.url)) {
  const handlers = {};
  const compiled = source instanceof WebAssembly.Module ? source : await WebAssembly.compile(await wasmBytes(source));
  const instance = await WebAssembly.instantiate(compiled, kestrinImports(handlers));
  engine = kestrinEngine(instance, handlers);
  loadError = null;
}

function loaded() {
  if (engine === null) throw new Error('the Kestrin engine is not loaded: await load() first', { cause: loadError });
  return engine;
}

// The document (or with fragment: true, the coloured code alone) as a string.
export function convert(code, options = {}) {
  return loaded().convert(code, options);
}

// The same as UTF-8 bytes, exactly as kestrin-convert writes them.
export function convertToBytes(code, options = {}) {
  return loaded().convertToBytes(code, options);
}

// The classes format's stylesheet for { theme, fontSize }.
export function stylesheet(options = {}) {
  return loaded().stylesheet(options);
}

// The lexers (those that need no clang), formats, themes and options, with
// the tab width's and font size's ranges.
export function describe() {
  return loaded().describe();
}

try {
  await load();
} catch (error) {
  loadError = error;
}
