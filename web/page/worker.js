// The page's worker: the engine off the page's thread, one conversion at a
// time. The page stops a conversion that an edit has made stale by ending
// the worker and starting another from the same compiled module.
//
// Nothing is copied on the way but into and out of the engine's memory: the
// source comes as UTF-8 bytes and goes back with the result, both
// transferred, and the result is written into a buffer the page has given
// back when one is large enough (a new large buffer costs a browser more
// than the copy).
let engine = null;
const results = kestrinBufferPool(2);

async function start(module) {
  const handlers = {};
  const instance = await WebAssembly.instantiate(module, kestrinImports(handlers));
  engine = kestrinEngine(instance, handlers);
  self.postMessage({ type: 'ready' });
}

function convert({ id, source, options, spare }) {
  results.give(spare);
  try {
    const started = performance.now();
    const progress = (done, total) => self.postMessage({ type: 'progress', id, done, total });
    const bytes = engine.convertToBytes(source, options, progress, results.take);
    self.postMessage({ type: 'result', id, bytes, source, milliseconds: performance.now() - started },
      [bytes.buffer, source.buffer]);
  } catch (error) {
    // A trap (memory ran out) leaves the instance unusable: the page starts a new worker.
    self.postMessage({ type: 'error', id, message: String(error.message || error), source,
                       fatal: error instanceof WebAssembly.RuntimeError }, [source.buffer]);
  }
}

self.onmessage = ({ data }) => {
  if (data.type === 'start') start(data.module);
  else if (data.type === 'convert') convert(data);
};
