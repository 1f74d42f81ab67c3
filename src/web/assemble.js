// Puts the page together into one file, when the page is built:
//
//   node assemble.js TEMPLATE PARTS_FOLDER GLUE.js MODULE.wasm STYLE.css OUT.html SCRIPT.js... -- PAGE.js...
//
// The scripts before "--" are put in as they are (the store); the page's
// scripts after it are one closure split into files by concern, put in one
// after the other inside it, in the order given, so they share its names.
// The module is carried gzip-compressed in base64 and unpacked by the page,
// its loader (Emscripten's glue) as text the page runs after its first paint;
// the styles and scripts are inline, and the content security policy allows
// exactly these scripts (by their hashes), inline styles, and no fetch.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');

const [template, parts, glue, wasm, style, output, ...rest] = process.argv.slice(2);
const split = rest.indexOf('--');
if (split < 0 || split === rest.length - 1) {
  console.error('usage: node assemble.js TEMPLATE PARTS_FOLDER GLUE.js MODULE.wasm STYLE.css OUT.html SCRIPT.js... -- PAGE.js...');
  process.exit(2);
}
const scripts = rest.slice(0, split), pageScripts = rest.slice(split + 1);
const read = (file) => fs.readFileSync(file, 'utf8');
// Nothing inline may end its element early.
const inline = (text, tag) => {
  if (text.toLowerCase().includes('</' + tag)) throw new Error('inline ' + tag + ' holds </' + tag);
  return text;
};
const hash = (text) => "'sha256-" + crypto.createHash('sha256').update(text, 'utf8').digest('base64') + "'";

const styleText = inline('\n' + read(style) + read(path.join(parts, 'form.css')), 'style');
const glueText = inline('\n' + read(glue), 'script');
const scriptText = inline('\n' + scripts.map(read).join('\n') + "\n(() => {\n'use strict';\n" +
  pageScripts.map(read).join('\n') + '})();\n', 'script');
const packed = zlib.gzipSync(fs.readFileSync(wasm), {level: 9}).toString('base64');
const csp = [
  "default-src 'none'",
  `script-src ${hash(glueText)} ${hash(scriptText)} 'wasm-unsafe-eval'`,
  // The report, opened from a blob of this page, lives under this policy
  // too (browsers hand it on), and its own inline style must apply: styles
  // are not locked to this page's one style element. Nothing is fetched for
  // them all the same (no image, no font source).
  "style-src 'unsafe-inline'",
  "img-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const fill = {
  CSP: csp,
  STYLE: styleText,
  FORM: read(path.join(parts, 'form.html')),
  TEXTS: inline(read(path.join(parts, 'texts.json')).trim(), 'script'),
  MODULE: packed,
  GLUE: glueText,
  SCRIPT: scriptText,
};
const page = read(template).replace(/@([A-Z]+)@/g, (all, name) => {
  if (!(name in fill)) throw new Error('no part ' + name);
  return fill[name];
});
fs.writeFileSync(output, page);
