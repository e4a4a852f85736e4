#!/usr/bin/env node
// The characters the game can draw, for the page's font to keep only them:
// glyphs.mjs OUT SOURCE_DIR... writes to OUT (UTF-8) every character of
// every string and character literal in the C++ files under the folders
// given (the game's texts table, its labels and names in both languages, the
// words it builds its texts from), and the digits and signs it writes
// numbers with. Comments are skipped; a literal's escapes count as what they
// stand for. The game tests that every text it shows has its glyphs in the
// font cut down to this set.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [out, ...folders] = process.argv.slice(2);
if (!out || folders.length === 0) {
  console.error('usage: glyphs.mjs OUT SOURCE_DIR...');
  process.exit(2);
}

// Numbers as the game writes them (integers, "x3", "+5", "12:04:59"), and
// the renderer's stand-in for a character it has no glyph for.
const chars = new Set(' 0123456789+-x:?');

const escapes = { n: '\n', t: '\t', r: '\r', 0: '\0', a: '\x07', b: '\b', f: '\f', v: '\v' };
// The text a literal's body stands for.
function unescape(body) {
  let s = '';
  for (let i = 0; i < body.length; i++) {
    if (body[i] !== '\\') {
      s += body[i];
      continue;
    }
    const c = body[++i];
    if (c === 'x') {
      const hex = /^[0-9a-fA-F]+/.exec(body.slice(i + 1))[0];
      s += String.fromCharCode(parseInt(hex, 16));
      i += hex.length;
    } else if (c === 'u' || c === 'U') {
      const n = c === 'u' ? 4 : 8;
      s += String.fromCodePoint(parseInt(body.slice(i + 1, i + 1 + n), 16));
      i += n;
    } else {
      s += escapes[c] ?? c;
    }
  }
  return s;
}

// The literals of a C++ source, outside its comments.
function literals(src) {
  const found = [];
  let i = 0;
  while (i < src.length) {
    const c = src[i];
    if (c === '/' && src[i + 1] === '/') {
      i = src.indexOf('\n', i);
      if (i < 0) break;
    } else if (c === '/' && src[i + 1] === '*') {
      i = src.indexOf('*/', i + 2) + 2;
      if (i < 2) break;
    } else if (c === 'R' && src[i + 1] === '"' && !/[\w]/.test(src[i - 1] ?? '')) {
      const open = src.indexOf('(', i);
      const close = `)${src.slice(i + 2, open)}"`;
      const end = src.indexOf(close, open);
      found.push(src.slice(open + 1, end));
      i = end + close.length;
    } else if (c === '"' || (c === "'" && !/[0-9a-fA-F_]/.test(src[i - 1] ?? ''))) {
      let j = i + 1;
      while (src[j] !== c) j += src[j] === '\\' ? 2 : 1;
      found.push(unescape(src.slice(i + 1, j)));
      i = j + 1;
    } else {
      i++;
    }
  }
  return found;
}

function sources(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.(cpp|h)$/.test(name) ? [path] : [];
  });
}

for (const folder of folders) {
  for (const file of sources(folder).sort()) {
    for (const text of literals(readFileSync(file, 'utf8'))) {
      for (const ch of text) if (ch >= ' ') chars.add(ch);
    }
  }
}
writeFileSync(out, [...chars].sort().join('') + '\n');
