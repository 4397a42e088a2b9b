#!/usr/bin/env python3
"""Assembles the page's folder from web/ and the engine's .wasm.

What a static host serves, and what a browser opens from disk:
  index.html, kestrin-page.js, kestrin.css   the page, the engine in its script
                                             (base64: from file:// a page can fetch nothing)
  kestrin.mjs, kestrin-engine.wasm           the module, for node and browsers
  sw.js, kestrin.webmanifest, kestrin.svg    offline use and installing

The page's texts are the window's: the page names each by its Korean source
text, and the English comes from the window's translation file, so a text
neither the window nor web/page/texts-web.json has stops the build.
"""

import argparse
import base64
import hashlib
from html import unescape
import json
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def window_texts(ts_file):
    """Korean source text -> English, from the window's translation."""
    texts = {}
    for message in ElementTree.parse(ts_file).getroot().iter('message'):
        source = message.findtext('source')
        translation = message.findtext('translation')
        if source and translation:
            texts[source] = translation
    return texts


def used_texts(page):
    """The Korean texts the page's HTML and script name."""
    html = (page / 'index.html').read_text(encoding='utf-8')
    script = (page / 'page.js').read_text(encoding='utf-8')
    names = {unescape(name) for name in re.findall(r'data-(?:text|label|title)="([^"]*)"', html)}
    names |= set(re.findall(r"\bt\('((?:[^'\\]|\\.)*)'", script))
    return {name.replace("\\'", "'") for name in names}


def texts_for(page, ts_file):
    window = window_texts(ts_file)
    web = json.loads((page / 'texts-web.json').read_text(encoding='utf-8'))
    missing = []
    english = {}
    for name in sorted(used_texts(page)):
        if name in window:
            english[name] = window[name]
        elif name in web:
            english[name] = web[name]
        else:
            missing.append(name)
    if missing:
        sys.exit('build-site.py: texts with no English in app/translations/kestrin_en.ts or '
                 'web/page/texts-web.json: ' + ', '.join(missing))
    return english


def describe(wasm, module_dir):
    """The engine's lexers, formats, themes and defaults, asked of the engine itself."""
    program = (module_dir / 'engine-core.js').read_text(encoding='utf-8') + '''
const fs = require('fs');
WebAssembly.instantiate(fs.readFileSync(process.argv[1]), kestrinImports({})).then(({ instance }) => {
  const engine = kestrinEngine(instance, {});
  const description = engine.describe();
  description.defaultHeaders = {};
  for (const theme of description.themes) {
    const { header, footer } = engine.defaults({ theme: theme.name });
    description.defaultHeaders[theme.name] = header;
    description.defaultFooter = footer;
  }
  process.stdout.write(JSON.stringify(description));
});
'''
    result = subprocess.run(['node', '-e', program, str(wasm)], capture_output=True, text=True, check=True)
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--wasm', required=True, type=Path)
    parser.add_argument('--web', required=True, type=Path)
    parser.add_argument('--translations', required=True, type=Path)
    parser.add_argument('--icon', required=True, type=Path)
    parser.add_argument('--out', required=True, type=Path)
    args = parser.parse_args()

    page = args.web / 'page'
    module_dir = args.web / 'module'
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    core = (module_dir / 'engine-core.js').read_text(encoding='utf-8')
    (out / 'kestrin.mjs').write_text(core + '\n' + (module_dir / 'kestrin-module.js').read_text(encoding='utf-8'),
                                     encoding='utf-8')
    wasm = args.wasm.read_bytes()
    (out / 'kestrin-engine.wasm').write_bytes(wasm)

    worker = core + '\n' + (page / 'worker.js').read_text(encoding='utf-8')
    settings = {
        'texts': texts_for(page, args.translations),
        'engine': describe(args.wasm, module_dir),
    }
    (out / 'kestrin-page.js').write_text(
        '"use strict";\n' + core + '\n'
        f'const kestrinWorkerSource = {json.dumps(worker)};\n'
        f'const kestrinBuilt = {json.dumps(settings, ensure_ascii=False)};\n'
        f'const kestrinEngineBase64 = "{base64.b64encode(wasm).decode("ascii")}";\n' +
        (page / 'page.js').read_text(encoding='utf-8'), encoding='utf-8')
    for name in ('index.html', 'kestrin.css', 'kestrin.webmanifest'):
        shutil.copyfile(page / name, out / name)
    shutil.copyfile(args.icon, out / 'kestrin.svg')

    # The service worker keeps the page's files (not the module's, which the
    # page does not load); its cache is named after their bytes, so a new
    # build replaces the old cache.
    files = sorted(path.name for path in out.iterdir() if path.name not in ('kestrin.mjs', 'kestrin-engine.wasm'))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0' + (out / name).read_bytes())
    service_worker = (page / 'sw.js').read_text(encoding='utf-8')
    service_worker = service_worker.replace('@CACHE@', 'kestrin-' + digest.hexdigest()[:16])
    service_worker = service_worker.replace('@FILES@', json.dumps(['./'] + files))
    (out / 'sw.js').write_text(service_worker, encoding='utf-8')


if __name__ == '__main__':
    main()
