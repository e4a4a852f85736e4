#!/usr/bin/env node
// Puts the browser build's site together: build-site.mjs RAW_DIR SITE_DIR [ZOPFLIPNG].
// RAW_DIR holds what the compiler and the font cutter made (tilefall.js,
// tilefall.wasm, font.ttf), the page (index.html, page.js, sw.js), the
// page's texts from the game's table (texts.json) and the icons as raw RGBA
// (icon-SIZE[-maskable].rgba). SITE_DIR gets:
// - index.html carrying the page's texts (read before anything else loads);
// - every file a page loads under a name carrying its content's hash, so a
//   browser may keep it for a year; index.html, sw.js and the manifest keep
//   their names and are never cached;
// - the icons encoded as PNG (encoded again by ZOPFLIPNG when given: the
//   same pixels in fewer bytes), the manifest naming them;
// - sw.js with the list of the site's files and a cache named by the hash of
//   them all;
// - a brotli (.br) and a gzip (.gz) copy beside each file that compresses.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';

const [raw, site, zopflipng] = process.argv.slice(2);
if (!raw || !site) {
  console.error('usage: build-site.mjs RAW_DIR SITE_DIR [ZOPFLIPNG]');
  process.exit(2);
}
rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });

const hash = (buf) => createHash('sha256').update(buf).digest('hex').slice(0, 12);
const files = new Map(); // name in the site -> contents
const hashed = {}; // plain name -> hashed name
function addHashed(name, body) {
  const dot = name.indexOf('.');
  const out = `${name.slice(0, dot)}.${hash(body)}${name.slice(dot)}`;
  files.set(out, body);
  hashed[name] = out;
}

// PNG: an opaque icon as a palette of at most 48 colours (the model's flat
// faces, the ground's steps and their edges' blends), one filter byte (none)
// per row, zlib at its best: the same picture to the eye as 256 colours in
// 57 % of their bytes (7.5 KB against 13.3 KB for both icons).
const paletteSize = 48;
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
// The palette: the most frequent colours, moved by a few rounds of
// k-means to the mean of the pixels nearest each; every pixel then takes
// its nearest entry.
function palette(rgb, count) {
  const freq = new Map();
  for (let i = 0; i < rgb.length; i += 3) {
    const k = (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    freq.set(k, (freq.get(k) || 0) + 1);
  }
  const colours = [...freq.entries()].sort((a, b) => b[1] - a[1] || a[0] - b[0]);
  let pal = colours.slice(0, paletteSize).map(([k]) => [k >> 16, (k >> 8) & 255, k & 255]);
  const nearest = (r, g, b) => {
    let best = 0, bestD = Infinity;
    for (let j = 0; j < pal.length; j++) {
      const d = (r - pal[j][0]) ** 2 + (g - pal[j][1]) ** 2 + (b - pal[j][2]) ** 2;
      if (d < bestD) { bestD = d; best = j; }
    }
    return best;
  };
  let index = new Map();
  for (let round = 0; round < 4; round++) {
    index = new Map(colours.map(([k]) => [k, nearest(k >> 16, (k >> 8) & 255, k & 255)]));
    if (colours.length <= paletteSize) break;
    const sums = pal.map(() => [0, 0, 0, 0]);
    for (const [k, n] of colours) {
      const s = sums[index.get(k)];
      s[0] += (k >> 16) * n; s[1] += ((k >> 8) & 255) * n; s[2] += (k & 255) * n; s[3] += n;
    }
    pal = pal.map((c, j) => (sums[j][3] ? sums[j].slice(0, 3).map((v) => Math.round(v / sums[j][3])) : c));
  }
  if (colours.length > paletteSize) index = new Map(colours.map(([k]) => [k, nearest(k >> 16, (k >> 8) & 255, k & 255)]));
  const px = Buffer.alloc(count);
  for (let i = 0; i < count; i++) px[i] = index.get((rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2]);
  return { pal, px };
}
function png(rgba, side) {
  const rgb = Buffer.alloc(side * side * 3);
  for (let i = 0; i < side * side; i++) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
  const { pal, px } = palette(rgb, side * side);
  const rows = Buffer.alloc((side + 1) * side);
  for (let y = 0; y < side; y++) px.copy(rows, y * (side + 1) + 1, y * side, (y + 1) * side);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(side, 0);
  ihdr.writeUInt32BE(side, 4);
  ihdr.set([8, 3, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('PLTE', Buffer.from(pal.flat())),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// zopflipng keeps every pixel and finds a smaller file than zlib does here
// (its own deflate, each row's filter and the palette's order tried): 10 % less.
function smaller(body) {
  if (!zopflipng) return body;
  const dir = mkdtempSync(join(tmpdir(), 'tilefall-icon-'));
  try {
    writeFileSync(join(dir, 'in.png'), body);
    execFileSync(zopflipng, ['-y', join(dir, 'in.png'), join(dir, 'out.png')], { stdio: 'ignore' });
    const out = readFileSync(join(dir, 'out.png'));
    return out.length < body.length ? out : body;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

for (const name of ['tilefall.js', 'tilefall.wasm', 'font.ttf', 'page.js']) addHashed(name, readFileSync(join(raw, name)));
const icons = [];
for (const name of readdirSync(raw).filter((n) => /^icon-\d+(-maskable)?\.rgba$/.test(n)).sort()) {
  const [, side, maskable] = /^icon-(\d+)(-maskable)?/.exec(name);
  const plain = name.replace('.rgba', '.png');
  addHashed(plain, smaller(png(readFileSync(join(raw, name)), Number(side))));
  icons.push({ side: Number(side), maskable: !!maskable, src: hashed[plain] });
}
for (const name of readdirSync(raw).filter((n) => /COPYRIGHT|LICENSE/.test(n))) files.set(name, readFileSync(join(raw, name)));

const manifest = {
  id: './',
  name: 'Tilefall',
  short_name: 'Tilefall',
  description: 'Steer a sliding cube along a falling path of tiles: tap to turn, swipe up to jump.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'portrait',
  theme_color: '#0f0f17',
  background_color: '#0f0f17',
  // The maskable icon is the large one for any use too: its ground reaches
  // every edge, and a second 512 px file of a larger cube cost 10.8 KB.
  icons: icons
    .filter((i) => i.side >= 192)
    .flatMap((i) => (i.maskable ? ['maskable', 'any'] : ['any']).map((purpose) => ({ src: i.src, sizes: `${i.side}x${i.side}`, type: 'image/png', purpose }))),
};
files.set('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1) + '\n'));

// The favicon is the 192 px icon, which the page names as its touch icon
// too: a browser scales it down, and the site keeps no small file for it.
const touchIcon = icons.find((i) => i.side === 192 && !i.maskable).src;
let page = readFileSync(join(raw, 'index.html'), 'utf8');
page = page
  .replaceAll('@FILES@', JSON.stringify({ game: hashed['tilefall.js'], wasm: hashed['tilefall.wasm'], font: hashed['font.ttf'] }))
  .replace('@TEXTS@', () => JSON.stringify(JSON.parse(readFileSync(join(raw, 'texts.json'), 'utf8'))).replaceAll('<', '\\u003c'))
  .replace('@PAGE_JS@', hashed['page.js'])
  .replace('@FAVICON@', touchIcon)
  .replace('@TOUCH_ICON@', touchIcon);
files.set('index.html', Buffer.from(page));

// The worker caches every file but itself, and build.txt (the build's name,
// for a page to ask which build serves it); its cache's name changes with any of them.
const cached = [...files.keys()].filter((n) => n !== 'index.html').sort();
const build = hash(Buffer.concat(['index.html', ...cached].map((n) => Buffer.concat([Buffer.from(n), files.get(n)]))));
const worker = readFileSync(join(raw, 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(['./', ...cached, 'build.txt']));
files.set('sw.js', Buffer.from(worker));
files.set('build.txt', Buffer.from(build + '\n'));

for (const [name, body] of files) {
  writeFileSync(join(site, name), body);
  if (/\.(png)$/.test(name) || name === 'build.txt') continue;
  writeFileSync(join(site, name + '.gz'), gzipSync(body, { level: 9 }));
  writeFileSync(
    join(site, name + '.br'),
    brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }),
  );
}
console.log(`site ${build}: ${files.size} files in ${site}`);
