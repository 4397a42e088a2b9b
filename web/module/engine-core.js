// The engine's WebAssembly instance, wrapped: the source goes in as UTF-8
// bytes written straight into its memory, the options as a request
// (web/engine/KestrinWasm.cpp), and the document comes out as bytes.
// Shared, as text, by kestrin.mjs and the page's worker.

// The imports an instance needs; progress(done, total) is called as the
// conversion reads each MiB of source.
function kestrinImports(handlers) {
  return {
    env: {
      kestrin_progress: (done, total) => handlers.progress && handlers.progress(done >>> 0, total >>> 0),
      emscripten_notify_memory_growth: () => {},
    },
    wasi_snapshot_preview1: {
      proc_exit: (code) => {
        throw new Error(`the engine stopped (status ${code})`);
      },
    },
  };
}

// The calls of an instance made with kestrinImports(handlers).
function kestrinEngine(instance, handlers) {
  const x = instance.exports;
  x._initialize();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const memory = () => new Uint8Array(x.memory.buffer);

  // The request: each option's name, a zero byte, its value's length as four
  // bytes (little-endian) and its value, all UTF-8.
  function writeRequest(options) {
    const parts = [];
    for (const [name, value] of Object.entries(options || {})) {
      if (value === undefined || value === null) continue;
      const text = typeof value === 'boolean' ? (value ? '1' : '0') : String(value);
      const nameBytes = encoder.encode(name);
      const valueBytes = encoder.encode(text);
      const part = new Uint8Array(nameBytes.length + 5 + valueBytes.length);
      part.set(nameBytes, 0);
      new DataView(part.buffer).setUint32(nameBytes.length + 1, valueBytes.length, true);
      part.set(valueBytes, nameBytes.length + 5);
      parts.push(part);
    }
    const size = parts.reduce((sum, part) => sum + part.length, 0);
    const at = x.kestrin_request(size) >>> 0;
    let offset = at;
    const bytes = memory();
    for (const part of parts) {
      bytes.set(part, offset);
      offset += part.length;
    }
    return size;
  }

  // The source into the input buffer: a string as UTF-8, bytes as they are.
  function writeSource(code) {
    if (typeof code !== 'string') {
      const bytes = code instanceof Uint8Array ? code : new Uint8Array(code);
      const at = x.kestrin_input(bytes.length) >>> 0;
      memory().set(bytes, at);
      return bytes.length;
    }
    // At most three bytes for each UTF-16 unit.
    const at = x.kestrin_input(code.length * 3) >>> 0;
    return encoder.encodeInto(code, memory().subarray(at, at + code.length * 3)).written;
  }

  function problem() {
    const at = x.kestrin_problem() >>> 0;
    return decoder.decode(memory().subarray(at, at + (x.kestrin_problem_size() >>> 0)));
  }

  // The output's bytes: a view into the instance's memory, valid until its next call.
  function outputView() {
    const at = x.kestrin_output() >>> 0;
    return memory().subarray(at, at + (x.kestrin_output_size() >>> 0));
  }

  function run(call, options) {
    const status = call(writeRequest(options));
    if (status !== 0) throw new Error(problem());
    return outputView();
  }

  // The document (or with fragment, the code alone) as bytes; onProgress
  // hears how far the conversion has read.
  function convertToBytes(code, options, onProgress) {
    const size = writeSource(code);
    handlers.progress = onProgress;
    try {
      const bytes = run((requestSize) => x.kestrin_convert(size, requestSize), options).slice();
      x.kestrin_release();
      return bytes;
    } finally {
      handlers.progress = null;
    }
  }

  function convert(code, options) {
    const size = writeSource(code);
    const text = decoder.decode(run((requestSize) => x.kestrin_convert(size, requestSize), options));
    x.kestrin_release();
    return text;
  }

  function stylesheet(options) {
    return decoder.decode(run(x.kestrin_stylesheet, options));
  }

  // The default header for options' theme and font size, and the default footer.
  function defaults(options) {
    const [header, footer] = decoder.decode(run(x.kestrin_defaults, options)).split('\0');
    return { header, footer };
  }

  function describe() {
    x.kestrin_describe();
    return JSON.parse(decoder.decode(outputView()));
  }

  return { convert, convertToBytes, stylesheet, defaults, describe };
}
