// The page's worker: the engine off the page's thread, one conversion at a
// time. The page stops a conversion that an edit has made stale by ending
// the worker and starting another from the same compiled module.
let engine = null;

async function start(module) {
  const handlers = {};
  const instance = await WebAssembly.instantiate(module, kestrinImports(handlers));
  engine = kestrinEngine(instance, handlers);
  self.postMessage({ type: 'ready' });
}

function convert({ id, code, options }) {
  try {
    const started = performance.now();
    const progress = (done, total) => self.postMessage({ type: 'progress', id, done, total });
    const bytes = engine.convertToBytes(code, options, progress);
    self.postMessage({ type: 'result', id, bytes, milliseconds: performance.now() - started }, [bytes.buffer]);
  } catch (error) {
    // A trap (memory ran out) leaves the instance unusable: the page starts a new worker.
    self.postMessage({ type: 'error', id, message: String(error.message || error),
                       fatal: error instanceof WebAssembly.RuntimeError });
  }
}

self.onmessage = ({ data }) => {
  if (data.type === 'start') start(data.module);
  else if (data.type === 'convert') convert(data);
};
