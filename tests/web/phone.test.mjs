// The page as a phone meets it: screens of every shape with no bands, the
// pixel budget, the app's manifest and icons, offline play through the
// service worker and a new build taken at the next start, navigator.vibrate,
// and the same state at every size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, writeFileSync, rmSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import {
  sharedSiteAndBrowser, serveSite, launchPersistent, profileDir, removeDir, watchErrors, waitForGame, state, waitForState, decodePng, count, gameWait, siteDir,
} from './lib.mjs';

const shared = sharedSiteAndBrowser();

const phones = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  small: { viewport: { width: 360, height: 800 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  tablet: { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  landscape: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
};

async function open(options, query = '', url = shared.server.url) {
  const context = await shared.browser.newContext(options);
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(url + query);
  await waitForGame(page);
  return { context, page, errors };
}

// The clear colour the renderer leaves where nothing is drawn (the old bands).
const band = (p) => Math.abs(p[0] - 15) < 4 && Math.abs(p[1] - 15) < 4 && Math.abs(p[2] - 23) < 4;

test('portrait phones and a tablet: the picture reaches every edge at the pixel budget', { timeout: 240000 }, async () => {
  for (const name of ['phone', 'small', 'tablet']) {
    const options = phones[name];
    const { context, page, errors } = await open(options);
    await waitForState(page, (s) => s.panels.includes('Menu') && s.time >= 3.2, 30000, 'the menu');
    const { width, height } = options.viewport;
    // The back buffer: the CSS size times min(ratio, 2), and at most about 2.5 million pixels.
    const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const ratio = Math.min(options.deviceScaleFactor, 2, Math.sqrt(2.5e6 / (width * height)));
    assert.ok(Math.abs(buffer[0] - width * ratio) <= 1 && Math.abs(buffer[1] - height * ratio) <= 1,
              `${name}: back buffer ${buffer} for ${width}x${height} at ratio ${options.deviceScaleFactor}`);
    assert.ok(buffer[0] * buffer[1] <= 2.5e6 * 1.01, `${name}: ${buffer[0] * buffer[1]} pixels`);
    const shot = await page.screenshot({ path: join(tmpdir(), `tilefall-${name}.png`), scale: 'css' });
    const picture = decodePng(shot);
    assert.equal(picture.w, width);
    // Every edge strip is the game's picture (the background gradient), not bands.
    const strips = {
      top: [0, 0, width, 3], bottom: [0, height - 3, width, height],
      left: [0, 0, 3, height], right: [width - 3, 0, width, height],
    };
    for (const [edge, box] of Object.entries(strips)) {
      const area = (box[2] - box[0]) * (box[3] - box[1]);
      const bands = count(picture, box, band);
      assert.ok(bands < area * 0.05, `${name}: the ${edge} edge is ${bands} of ${area} pixels of bare clear colour`);
    }
    // The menu's buttons are inside the screen and bright: the middle third holds the menu's text.
    const lit = count(picture, [0, Math.floor(height / 3), width, Math.floor(height * 2 / 3)], (p) => p[0] > 200 && p[1] > 200 && p[2] > 200);
    assert.ok(lit > 200, `${name}: the menu's light text in the middle (${lit})`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('a tall phone: an open panel shades the screen to its top and bottom rows', { timeout: 120000 }, async () => {
  const { context, page, errors } = await open(phones.phone);
  await waitForState(page, (s) => s.panels.includes('Menu') && s.time >= 3.2, 30000, 'the menu');
  assert.equal(await page.evaluate(() => window.tilefall.command('call MenuController.EnablePanel Settings')), '');
  await waitForState(page, (s) => s.panels.includes('Settings'), 5000, 'the settings');
  await gameWait(page, 1);  // the panel fades in
  const { width, height } = phones.phone.viewport;
  const picture = decodePng(await page.screenshot({ scale: 'css' }));
  // The panel's dark backdrop over the bright sky and tiles: every pixel of
  // the top and bottom rows is dark, where a 9:16 backdrop left bright bands.
  const dark = (p) => p[0] < 70 && p[1] < 70 && p[2] < 110;
  for (const [edge, box] of Object.entries({ top: [0, 0, width, 4], bottom: [0, height - 4, width, height] })) {
    const area = (box[2] - box[0]) * (box[3] - box[1]);
    const shaded = count(picture, box, dark);
    assert.ok(shaded > area * 0.98, `the ${edge} rows: ${shaded} of ${area} pixels shaded`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('a phone on its side: a "turn your phone" sign, and the game waits', { timeout: 120000 }, async () => {
  const { context, page, errors } = await open(phones.landscape);
  const shown = await page.evaluate(() => window.getComputedStyle(document.getElementById('turn')).display);
  assert.equal(shown, 'flex');
  const text = await page.evaluate(() => document.getElementById('turn-text').getBoundingClientRect().height);
  assert.ok(text >= 20, `the sign's text is ${text} CSS px high`);
  await page.waitForTimeout(500);
  const t0 = (await state(page)).time;
  await page.waitForTimeout(1000);
  const t1 = (await state(page)).time;
  assert.ok(t1 - t0 < 0.05, `game time ran ${t1 - t0} s under the sign`);
  // Upright again: the sign goes, and the game goes on at the next tap (as after any pause).
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForTimeout(300);
  await page.touchscreen.tap(195, 600);
  await waitForState(page, (s) => s.time > t1 + 0.5, 20000, 'game time after turning upright');
  assert.equal(await page.evaluate(() => window.getComputedStyle(document.getElementById('turn')).display), 'none');
  assert.deepEqual(errors, []);
  await context.close();
});

test('installable: the manifest, its icons and no installability error', { timeout: 120000 }, async () => {
  // A profile of its own: the installability check refuses an incognito one.
  const profile = profileDir();
  const context = await launchPersistent(profile, phones.phone);
  const page = context.pages()[0] || await context.newPage();
  const errors = watchErrors(page);
  await page.goto(shared.server.url);
  await waitForGame(page);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.name, 'Tilefall');
  assert.equal(manifest.short_name, 'Tilefall');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const want = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
  for (const [sizes, purpose] of want) {
    const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
    assert.ok(icon, `an icon ${sizes} ${purpose}`);
    const bytes = Buffer.from(await page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src));
    const png = decodePng(bytes);
    assert.equal(`${png.w}x${png.h}`, sizes);
    // The cube in the middle, lit in its colours, on the dark ground.
    const side = png.w;
    const bright = count(png, [side * 0.3, side * 0.3, side * 0.7, side * 0.7].map(Math.floor), (p) => p[0] + p[1] + p[2] > 300);
    assert.ok(bright > side * side * 0.03, `${sizes} ${purpose}: the cube (${bright} bright pixels)`);
    const corner = png.at(2, 2);
    assert.ok(corner[0] + corner[1] + corner[2] < 120, `${sizes} ${purpose}: a dark corner ${corner}`);
  }
  const favicon = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
  assert.equal((await page.evaluate(async (u) => (await fetch(u)).status, favicon)), 200);
  // The favicon is the 192 px icon the page and the manifest name already: no file of its own to fetch.
  const icon192 = manifest.icons.find((i) => i.sizes === '192x192' && i.purpose === 'any').src;
  assert.equal(new URL(favicon).pathname.split('/').pop(), icon192);
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href')), icon192);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(errors, []);
  await context.close();
  removeDir(profile);
});

test('served as a site: brotli or gzip by Accept-Encoding, a year for hashed files, the page never cached', { timeout: 60000 }, async () => {
  const page = await (await fetch(shared.server.url, { headers: { 'Accept-Encoding': 'br' } }));
  assert.equal(page.headers.get('content-encoding'), 'br');
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  const html = await page.text();
  const wasm = /tilefall\.[0-9a-f]{12}\.wasm/.exec(html)[0];
  const gz = await fetch(shared.server.url + wasm, { headers: { 'Accept-Encoding': 'gzip, br;q=0' } });
  assert.equal(gz.headers.get('content-encoding'), 'gzip');
  assert.equal(gz.headers.get('content-type'), 'application/wasm');
  assert.match(gz.headers.get('cache-control'), /max-age=31536000/);
  assert.equal(Buffer.from(await gz.arrayBuffer()).length, readFileSync(join(siteDir, wasm)).length);
  const plain = await fetch(shared.server.url + wasm, { headers: { 'Accept-Encoding': 'identity' } });
  assert.equal(plain.headers.get('content-encoding'), null);
  for (const name of ['sw.js', 'manifest.webmanifest']) {
    assert.equal((await fetch(shared.server.url + name)).headers.get('cache-control'), 'no-cache');
  }
});

test('the whole site, brotli, stays within 250,000 bytes', () => {
  let total = 0;
  const sizes = {};
  for (const name of readdirSync(siteDir).filter((n) => !/\.(br|gz)$/.test(n) && n !== 'build.txt')) {
    const body = readFileSync(join(siteDir, name));
    let br;
    try {
      br = readFileSync(join(siteDir, name + '.br')).length;
    } catch {
      br = /\.png$/.test(name) ? body.length : brotliCompressSync(body).length;
    }
    sizes[name] = br;
    total += br;
    // The copies are of this file.
    if (!/\.png$/.test(name)) assert.ok(gzipSync(body).length > 0);
  }
  assert.ok(total <= 250000, `the site is ${total} bytes brotli: ${JSON.stringify(sizes)}`);
});

test('offline: the service worker keeps the site; a new build waits for the next start', { timeout: 240000 }, async () => {
  // A copy of the site of its own, which the test changes into a "new build".
  const dir = mkdtempSync(join(tmpdir(), 'tilefall-site-'));
  cpSync(siteDir, dir, { recursive: true });
  const copy = await serveSite(dir);
  try {
    const context = await shared.browser.newContext(phones.phone);
    let page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(copy.url);
    await waitForGame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const oldBuild = readFileSync(join(dir, 'build.txt'), 'utf8').trim();
    const buildSeen = () => page.evaluate(async () => (await (await fetch('build.txt')).text()).trim());

    // No network: the page, the game and a run.
    await context.setOffline(true);
    await page.reload();
    await waitForGame(page);
    await waitForState(page, (s) => s.panels.includes('Menu'), 30000, 'the menu offline');
    await page.evaluate(() => window.tilefall.command('autoplay on'));
    await waitForState(page, (s) => s.playerState === 'Alive' && s.score > 3, 30000, 'a run offline');
    await context.setOffline(false);

    // A new build on the server: the open session keeps the old one.
    const sw = readFileSync(join(dir, 'sw.js'), 'utf8').replace(`tilefall-${oldBuild}`, 'tilefall-newbuild');
    writeFileSync(join(dir, 'sw.js'), sw);
    rmSync(join(dir, 'sw.js.br'));
    rmSync(join(dir, 'sw.js.gz'));
    writeFileSync(join(dir, 'build.txt'), 'newbuild\n');
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration()).waiting, null, { timeout: 30000 });
    assert.equal(await buildSeen(), oldBuild);
    await gameWait(page, 0.5);
    assert.equal(await buildSeen(), oldBuild, 'the open session stays on its build');

    // The next start (every page of the old build closed) runs the new one.
    await page.close();
    page = await context.newPage();
    await page.goto(copy.url);
    await waitForGame(page);
    await page.waitForFunction(async () => (await (await fetch('build.txt')).text()).trim() === 'newbuild', null, { timeout: 30000 });
    assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
    await context.close();
  } finally {
    copy.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

// Records navigator.vibrate (and leaves the device a vibrator).
const recordVibrations = () => {
  window.vibrations = [];
  navigator.vibrate = (p) => { window.vibrations.push(p); return true; };
};

test('navigator.vibrate: a landing, the hardcore pattern, nothing with the switch off', { timeout: 240000 }, async () => {
  const context = await shared.browser.newContext(phones.phone);
  await context.addInitScript(recordVibrations);
  const page = await context.newPage();
  await page.goto(shared.server.url + '?seed=7&dt=0.016666666666666666&hold=1&autoplay=1');
  await waitForGame(page);
  assert.equal(await page.evaluate(() => window.tilefallVibrator.available()), true);
  let s = await state(page);
  for (let i = 0; i < 400 && !s.hardcore; ++i) {
    await page.evaluate(() => window.tilefall.advance(60));
    s = await state(page);
  }
  assert.ok(s.hardcore, 'hardcore mode came');
  const calls = await page.evaluate(() => window.vibrations);
  assert.ok(calls.includes(35), `a landing's 35 ms in ${JSON.stringify(calls.slice(0, 10))}`);
  // The pattern in the browser's form: a vibration first, so the game's leading pause is a 0 ms vibration.
  assert.ok(calls.some((c) => JSON.stringify(c) === JSON.stringify([0, 0, 250, 100, 500, 200])),
            `the hardcore pattern in ${JSON.stringify(calls.filter((c) => Array.isArray(c)))}`);
  await context.close();

  const off = await shared.browser.newContext(phones.phone);
  await off.addInitScript(recordVibrations);
  await off.addInitScript(() => window.localStorage.setItem('tilefall', JSON.stringify({ shouldVibrate: 0 })));
  const quiet = await off.newPage();
  await quiet.goto(shared.server.url + '?seed=7&dt=0.016666666666666666&hold=1&autoplay=1');
  await waitForGame(quiet);
  for (let i = 0; i < 60; ++i) await quiet.evaluate(() => window.tilefall.advance(60));
  assert.deepEqual(await quiet.evaluate(() => window.vibrations.filter((c) => c !== 0 && !(Array.isArray(c) && c.length === 0))), []);
  await off.close();

  // A desktop browser: nothing to shake.
  const desk = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const dpage = await desk.newPage();
  await dpage.goto(shared.server.url);
  await waitForGame(dpage);
  assert.equal(await dpage.evaluate(() => window.tilefallVibrator.available()), false);
  await desk.close();
});

test('the same seed gives the same state at three screen sizes', { timeout: 240000 }, async () => {
  const texts = [];
  for (const options of [phones.phone, phones.tablet, phones.small]) {  // all touch screens: the state names the input
    const { context, page } = await open(options, '?seed=7&dt=0.016666666666666666&hold=1&autoplay=1&date=2026-12-23T10:00:00');
    for (let i = 0; i < 30; ++i) await page.evaluate(() => window.tilefall.advance(120));
    texts.push(await page.evaluate(() => window.tilefall.stateText()));
    await context.close();
  }
  assert.equal(texts[1], texts[0]);
  assert.equal(texts[2], texts[0]);
  assert.match(texts[0], /"frame":3600/);
});

// Records the page's requests for full screen (headless Chromium has no screen to fill).
const recordFullscreen = () => {
  window.fullscreenAsks = [];
  Element.prototype.requestFullscreen = function () {
    window.fullscreenAsks.push(this.tagName);
    return Promise.resolve();
  };
};

test('full screen: asked at a touch tap, F on the desktop; leaving it pauses until the next tap', { timeout: 180000 }, async () => {
  const context = await shared.browser.newContext(phones.phone);
  await context.addInitScript(recordFullscreen);
  const page = await context.newPage();
  await page.goto(shared.server.url);
  await waitForGame(page);
  await waitForState(page, (s) => s.panels.includes('Menu') && s.time > 1, 30000, 'the menu');
  await page.touchscreen.tap(195, 600);
  await page.waitForFunction(() => window.fullscreenAsks.length > 0, null, { timeout: 5000 });
  // Leaving full screen: the game waits behind the veil, and the tap that takes the veil away does nothing else.
  await page.evaluate(() => { window.tilefallLeftFullscreen = true; });
  await page.waitForTimeout(300);
  const t0 = (await state(page)).time;
  await page.waitForTimeout(800);
  const stopped = await state(page);
  assert.ok(stopped.time - t0 < 0.05, `game time ran ${stopped.time - t0} s after leaving full screen`);
  await page.touchscreen.tap(195, 600);
  await waitForState(page, (s) => s.time > stopped.time + 0.3, 20000, 'game time after the tap');
  assert.deepEqual((await state(page)).panels, stopped.panels, 'the tap only took the veil away');
  await context.close();

  const desk = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await desk.addInitScript(recordFullscreen);
  const dpage = await desk.newPage();
  await dpage.goto(shared.server.url);
  await waitForGame(dpage);
  await dpage.mouse.click(270, 480);
  assert.deepEqual(await dpage.evaluate(() => window.fullscreenAsks), [], 'no full screen for a click');
  await dpage.keyboard.press('f');
  assert.deepEqual(await dpage.evaluate(() => window.fullscreenAsks), ['HTML']);
  await desk.close();
});
