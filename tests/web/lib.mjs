// Shared pieces of the browser tests: the site served from a child
// process, Debian's Chromium through Playwright, and helpers that read the
// game's state and the canvas's pixels.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const projectDir = resolve(here, '../..');
export const siteDir = process.env.TILEFALL_SITE || join(projectDir, 'build/web/site');

export function chromiumPath() {
  if (process.env.TILEFALL_CHROMIUM) return process.env.TILEFALL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (set TILEFALL_CHROMIUM)');
}

// Flags for a headless Chromium on a machine without a network or a GPU.
export const browserArgs = [
  '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
  '--autoplay-policy=user-gesture-required',
];

export async function serveSite(dir = siteDir) {
  const child = spawn(process.execPath, [join(projectDir, 'scripts/serve-web.mjs'), dir, '0'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok, fail) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (m) ok(m[0]);
    });
    child.on('exit', (code) => fail(new Error(`the server ended (${code})`)));
  });
  return { url, stop: () => child.kill('SIGTERM') };
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: browserArgs });
}

// One served site and one browser for a test file, opened before its first
// test and closed after its last: `shared.server`, `shared.browser`.
export function sharedSiteAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serveSite();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    shared.server?.stop();
  });
  return shared;
}

// A persistent profile (for a browser restart on the same profile).
export function profileDir() {
  return mkdtempSync(join(tmpdir(), 'tilefall-profile-'));
}
export async function launchPersistent(dir, options = {}) {
  return chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(), headless: true, args: browserArgs,
    viewport: { width: 540, height: 960 }, ...options,
  });
}
export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Page errors and console errors of a page, for the test to check.
export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  return errors;
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.tilefall && window.tilefall.ready() && window.tilefall.state() !== null,
                             null, { timeout: 30000 });
}

export const state = (page) => page.evaluate(() => window.tilefall.state());

// Waits (in real time) until the state satisfies `test`.
export async function waitForState(page, test, timeout = 20000, what = 'a state') {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

// A point of the game's 540x960 picture (y down) in the page's pixels.
export async function gamePoint(page, x, y) {
  return page.evaluate(([gx, gy]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / 540, r.height / 960);
    const ox = r.left + (r.width - 540 * s) / 2, oy = r.top + (r.height - 960 * s) / 2;
    return { x: ox + gx * s, y: oy + gy * s };
  }, [x, y]);
}

export async function clickGame(page, x, y, button = 'left') {
  const p = await gamePoint(page, x, y);
  await page.mouse.click(p.x, p.y, { button });
}

export const white = (p) => p[0] > 225 && p[1] > 225 && p[2] > 225;

// Decodes a PNG that Playwright took or the build made (8-bit RGB, RGBA or
// a palette, not interlaced).
export function decodePng(buf) {
  const w = buf.readUInt32BE(16), h = buf.readUInt32BE(20), type = buf[25];
  const channels = type === 6 ? 4 : type === 3 ? 1 : 3;
  const parts = [];
  let palette = null;
  for (let i = 8; i < buf.length;) {
    const len = buf.readUInt32BE(i), kind = buf.toString('ascii', i + 4, i + 8);
    if (kind === 'IDAT') parts.push(buf.subarray(i + 8, i + 8 + len));
    if (kind === 'PLTE') palette = buf.subarray(i + 8, i + 8 + len);
    i += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = w * channels, out = Buffer.alloc(w * h * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[x] = (line[x] + pred) & 255;
    }
    for (let x = 0; x < w; ++x) {
      if (palette) palette.copy(out, (y * w + x) * 4, line[x] * 3, line[x] * 3 + 3);
      else line.copy(out, (y * w + x) * 4, x * channels, x * channels + 3);
    }
    prev = line;
  }
  return { w, h, at: (x, y) => out.subarray((y * w + x) * 4, (y * w + x) * 4 + 3) };
}

// Counts the pixels of a screenshot's region that pass `test`.
export function count(picture, [x0, y0, x1, y1], test) {
  let n = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (test(picture.at(x, y))) ++n;
  return n;
}

// Waits until `seconds` of game time have passed (the page may run slowly).
export async function gameWait(page, seconds) {
  const t0 = (await state(page)).time;
  await waitForState(page, (s) => s.time >= t0 + seconds, 30000 + seconds * 10000, `${seconds} s of game time`);
}

// From the menu to a run, as a first-time player does it: a tap on the menu
// shows how to play, a tap there starts the run.
export async function startRun(page, tap) {
  await waitForState(page, (s) => s.panels.includes('Menu'), 30000, 'the menu');
  await gameWait(page, 0.5);  // the menu fades in
  await tap();
  await waitForState(page, (s) => s.panels.includes('HowToPlay'), 5000, 'how to play');
  await gameWait(page, 0.8);
  await tap();
  return waitForState(page, (s) => s.playerState === 'Alive', 5000, 'a run');
}
