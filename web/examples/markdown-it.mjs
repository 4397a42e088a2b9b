// Kestrin as markdown-it's highlighter: C and C++ fences become Kestrin's
// coloured code, the others stay as markdown-it writes them. The page
// carries the theme's stylesheet once (stylesheet() below, or
// kestrin-convert --stylesheet --format classes --theme NAME).
//
//   import markdownit from 'markdown-it';
//   import * as kestrin from './kestrin.mjs';
//   import { kestrinHighlight } from './markdown-it.mjs';
//   const md = markdownit({ highlight: kestrinHighlight(kestrin) });
//   const html = `<style>${kestrin.stylesheet({ theme: 'light' })}</style>` + md.render(text);

// The fence languages read as C or C++.
export const cLanguages = new Set(['c', 'h', 'cpp', 'c++', 'cc', 'cxx', 'hpp', 'hh', 'hxx']);

// A highlight hook for markdown-it (and the tools built on it, such as
// Eleventy): the classes format's <pre> block, with the modern lexer unless
// options say otherwise. markdown-it keeps output that starts with <pre as it is.
export function kestrinHighlight(kestrin, options = {}) {
  return (code, language) => {
    if (!cLanguages.has(language.trim().toLowerCase())) return '';
    return kestrin.convert(code, { lexer: 'modern', ...options, format: 'classes', fragment: true });
  };
}
