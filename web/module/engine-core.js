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

// UTF-8 bytes as text. Chromium makes a string of more than about 512 KiB
// from TextDecoder several times slower than the same text decoded in
// pieces and joined, so long text is decoded in pieces that end between
// characters.
const kestrinDecodePiece = 256 * 1024;

function kestrinDecode(decoder, bytes) {
  if (bytes.length <= kestrinDecodePiece) return decoder.decode(bytes);
  let text = '';
  for (let at = 0; at < bytes.length;) {
    let end = Math.min(at + kestrinDecodePiece, bytes.length);
    // Back to the first byte of a character: a character has at most three
    // continuation bytes (10xxxxxx); more are invalid, each decoded alone.
    for (let back = 0; back < 3 && end < bytes.length && (bytes[end] & 0xc0) === 0x80; ++back) --end;
    text += decoder.decode(bytes.subarray(at, end));
    at = end;
  }
  return text;
}

// Buffers for results, used again: a new large ArrayBuffer costs a browser
// more (page faults, garbage collections) than a conversion's copy into it.
function kestrinBufferPool(kept) {
  const spares = [];  // smallest first
  return {
    // A Uint8Array of size bytes over the smallest spare that holds it, or
    // over a new buffer with room to grow.
    take(size) {
      const index = spares.findIndex((buffer) => buffer.byteLength >= size);
      const buffer = index >= 0 ? spares.splice(index, 1)[0] : new ArrayBuffer(size + (size >> 3));
      return new Uint8Array(buffer, 0, size);
    },
    // Buffers done with: the largest few are kept.
    give(buffers) {
      spares.push(...buffers.filter((buffer) => buffer.byteLength > 0));
      spares.sort((a, b) => a.byteLength - b.byteLength);
      spares.splice(0, Math.max(0, spares.length - kept));
    },
    // All of them, to be given elsewhere.
    takeAll: () => spares.splice(0),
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

  // The document (or with fragment, the code alone) as bytes, copied out of
  // the instance into into(size), a Uint8Array of that size (by default a
  // new one); onProgress hears how far the conversion has read.
  function convertToBytes(code, options, onProgress, into = (size) => new Uint8Array(size)) {
    const size = writeSource(code);
    handlers.progress = onProgress;
    try {
      const view = run((requestSize) => x.kestrin_convert(size, requestSize), options);
      const bytes = into(view.length);
      bytes.set(view);
      x.kestrin_release();
      return bytes;
    } finally {
      handlers.progress = null;
    }
  }

  function convert(code, options) {
    const size = writeSource(code);
    const text = kestrinDecode(decoder, run((requestSize) => x.kestrin_convert(size, requestSize), options));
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
