// The game's page in Debian's Chromium, as a player meets it: boot, real
// mouse and touch input, progress across reloads and browser restarts,
// storage that refuses, sound after the first gesture, a hidden page and
// every other pause, keys, a pinch, the browser's languages and main input,
// a browser without WebGL 2, the same runs as the native build, and what
// the canvas shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  sharedSiteAndBrowser, launchPersistent, profileDir, removeDir, watchErrors, waitForGame, state, waitForState,
  clickGame, decodePng, count, white, projectDir, gameWait, startRun, siteDir,
} from './lib.mjs';

const shared = sharedSiteAndBrowser();

async function openPage(query = '', contextOptions = {}) {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 }, ...contextOptions });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(shared.server.url + query);
  await waitForGame(page);
  return { context, page, errors };
}

const atMenu = (s) => s.panels.includes('Menu');

test('boots to the menu by 3 s of game time with no page or console error', { timeout: 180000 }, async () => {
  const { context, page, errors } = await openPage();
  const s = await waitForState(page, (x) => x.time >= 3.2, 30000, 'game time 3.2 s');
  assert.ok(atMenu(s), `menu shown at ${s.time} s: ${JSON.stringify(s.panels)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the page\'s loading screen stays until the game draws its first picture', { timeout: 180000 }, async () => {
  const { context, page } = await openPage('?seed=7&dt=0.016666666666666666&hold=1');
  const loading = () => page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
  assert.equal(await loading(), true, 'no frame yet');
  // The first frame shows the background alone and is not drawn: the canvas is still black.
  await page.evaluate(() => window.tilefall.advance(1));
  await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
  assert.equal(await loading(), true, 'after the first frame');
  // The second builds the scenes; its picture, the game's loading screen, is drawn in a task after it.
  await page.evaluate(() => window.tilefall.advance(1));
  await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).display === 'none', null,
                             { timeout: 5000 });
  await context.close();
});

test('the mouse plays: a left click starts and turns, a right click jumps, the restart panel restarts', { timeout: 180000 }, async () => {
  const { context, page, errors } = await openPage();
  const alive = await startRun(page, () => clickGame(page, 270, 480));
  const facing = alive.direction;
  await clickGame(page, 270, 480);  // a tap turns
  await waitForState(page, (s) => s.direction !== facing, 2000, 'a turn');
  await clickGame(page, 270, 480, 'right');  // a right click jumps
  await waitForState(page, (s) => s.playerState === 'Jumping' || s.playerState === 'Dead', 2000, 'a jump');
  // Left alone the cube soon falls; the restart panel's controls take it back to the start.
  const dead = await waitForState(page, (s) => s.playerState === 'Dead', 30000, 'a death');
  assert.ok(dead.deaths >= 1);
  await gameWait(page, 1.5);
  await clickGame(page, 270, 740);  // the restart panel's TAP TO RESTART
  await waitForState(page, (s) => s.playerState === 'Waiting', 5000, 'waiting after the restart');
  await gameWait(page, 0.5);
  await clickGame(page, 270, 480);
  await waitForState(page, (s) => s.playerState === 'Alive' && s.runs === dead.runs + 1, 5000, 'a second run');
  assert.deepEqual(errors, []);
  await context.close();
});

test('touch: a tap turns and an upward swipe jumps', { timeout: 180000 }, async () => {
  const { context, page } = await openPage('', { hasTouch: true, isMobile: false });
  const tap = async () => page.touchscreen.tap(270, 480);
  const alive = await startRun(page, tap);
  await tap();
  await waitForState(page, (s) => s.direction !== alive.direction, 2000, 'a turn');
  const cdp = await context.newCDPSession(page);
  const point = (y) => [{ x: 270, y }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(600) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(450) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitForState(page, (s) => s.playerState === 'Jumping' || s.playerState === 'Dead', 2000, 'a jump');
  await context.close();
});

test('sound waits for the first real click, and runs from it', { timeout: 180000 }, async () => {
  // Headless Chromium lets audio start without a gesture whatever its
  // autoplay flags, so the page gets the policy of the browsers players use:
  // a context starts suspended, and only a real gesture may resume it. The
  // game makes its context in the first gesture's handler, and none before.
  // No evaluate runs before the check: Playwright's evaluate counts as a gesture.
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() {
        if (!navigator.userActivation.isActive) return Promise.reject(new DOMException('no gesture', 'NotAllowedError'));
        return super.resume();
      }
    };
  });
  const page = await context.newPage();
  const running = page.waitForEvent('console', { predicate: (m) => m.text() === 'tilefall: running', timeout: 30000 });
  await page.goto(shared.server.url);
  await running;
  const audio = () => page.evaluate(() => window.tilefall.audioState());
  assert.equal(await audio(), 'none');
  await waitForState(page, atMenu, 30000, 'the menu');
  assert.equal(await audio(), 'none', 'no sound before a gesture');
  await clickGame(page, 270, 480);
  await page.waitForFunction(() => window.tilefall.audioState() === 'running', null, { timeout: 5000 });
  await context.close();
});

// What reaches the speakers stays under full scale: an analyser taps the
// destination's input (the limiter's output) while the bot plays.
test('a run\'s sound stays under full scale at the speakers', { timeout: 180000 }, async () => {
  const { context, page, errors } = await openPage();
  await startRun(page, () => clickGame(page, 270, 480));
  await page.evaluate(() => {
    const tap = Module.tilefallAudioContext.createAnalyser();
    tap.fftSize = 2048;
    Module.tilefallLimiter.connect(tap);
    const block = new Float32Array(tap.fftSize);
    window.soundTap = { peak: 0, reads: 0 };
    setInterval(() => {
      tap.getFloatTimeDomainData(block);
      for (const v of block) window.soundTap.peak = Math.max(window.soundTap.peak, Math.abs(v));
      window.soundTap.reads++;
    }, 20);
    window.tilefall.command('autoplay on');
  });
  await gameWait(page, 15);
  const tap = await page.evaluate(() => ({ ...window.soundTap, state: window.tilefall.audioState() }));
  assert.equal(tap.state, 'running');
  assert.ok(tap.reads > 100, `${tap.reads} reads of the tap`);
  assert.ok(tap.peak > 0.01, `the run is heard (peak ${tap.peak})`);
  assert.ok(tap.peak < 1, `under full scale (peak ${tap.peak})`);
  console.log(`the page's output peak over a run: ${tap.peak}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a hidden page is paused and its time does not jump when shown again', { timeout: 180000 }, async () => {
  const { context, page } = await openPage();
  await waitForState(page, atMenu, 30000, 'the menu');
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const t0 = (await state(page)).time;
  await page.waitForTimeout(1500);
  const t1 = (await state(page)).time;
  assert.ok(t1 - t0 < 0.05, `game time ran ${t1 - t0} s while hidden`);
  await setHidden(false);
  await clickGame(page, 270, 480);  // the pause ends at a click on the veil
  await page.waitForTimeout(300);
  const t2 = (await state(page)).time;
  assert.ok(t2 > t1, 'time runs again once shown and clicked');
  assert.ok(t2 - t1 < 1.0, `no catch-up burst after being shown (${t2 - t1} s in 0.3 s)`);
  await context.close();
});

test('progress survives a reload and a browser restart on the same profile', { timeout: 180000 }, async () => {
  const dir = profileDir();
  let context;
  try {
    context = await launchPersistent(dir);
    let page = context.pages()[0] || await context.newPage();
    // A player with 100 diamonds saved (written from another page of the
    // site: leaving the game's page is a quit, which saves the game's own record).
    await page.goto(shared.server.url + 'Roboto-COPYRIGHT');
    await page.evaluate(() => localStorage.setItem('tilefall', JSON.stringify({
      GameDataInitialized: 1,
      GameData: JSON.stringify({ skinIndex: 0, maxScore: 0, lifeAmount: 0, jewelsAmount: [100, 0] }),
    })));
    await page.goto(shared.server.url + '?date=2026-12-23T10:00:00');
    await waitForGame(page);
    await waitForState(page, (s) => atMenu(s) && s.gems[0] === 100, 30000, 'the saved diamonds');
    // The daily gift, then the next skin in the store.
    for (const line of ['call GiftController.CollectGift', 'call MenuController.EnablePanel Shop',
                        'call HorizontalSelector.ForwardClick', 'call StoreController.BuyItem',
                        'call StoreController.BuyYes', 'call StoreController.UseItem']) {
      assert.equal(await page.evaluate((l) => window.tilefall.command(l), line), '', line);
      await gameWait(page, 0.3);
    }
    const bought = await waitForState(page, (s) => !s.giftAvailable && s.skinIndex === 1, 3000, 'gift and skin');
    const gems = bought.gems;
    assert.ok(gems[0] < 100, 'the skin was paid for');
    await page.reload();
    await waitForGame(page);
    let s = await waitForState(page, atMenu, 30000, 'the menu after a reload');
    assert.deepEqual(s.gems, gems, 'the gems after a reload');
    assert.equal(s.giftAvailable, false);
    assert.equal(s.skinIndex, 1);
    await context.close();
    context = await launchPersistent(dir);
    page = context.pages()[0] || await context.newPage();
    await page.goto(shared.server.url + '?date=2026-12-23T10:05:00');
    await waitForGame(page);
    s = await waitForState(page, atMenu, 30000, 'the menu after a browser restart');
    assert.deepEqual(s.gems, gems, 'the gems after a browser restart');
    assert.equal(s.giftAvailable, false);
    assert.equal(s.skinIndex, 1);
  } finally {
    await context?.close().catch(() => {});
    removeDir(dir);
  }
});

test('every gem is in localStorage as it is shown, and a browser closed right after one keeps it', { timeout: 180000 }, async () => {
  const dir = profileDir();
  let context;
  try {
    context = await launchPersistent(dir);
    let page = context.pages()[0] || await context.newPage();
    await page.goto(shared.server.url + '?autoplay=1&seed=5');
    await waitForGame(page);
    await waitForState(page, (st) => st.playerState === 'Alive', 60000, 'a run');
    // The wallet shown and the record stored, read between two frames.
    const both = () => page.evaluate(() => {
      const stored = JSON.parse(localStorage.getItem('tilefall') || '{}');
      const record = stored.GameData ? JSON.parse(stored.GameData) : { jewelsAmount: [0, 0] };
      return { shown: window.tilefall.state().gems, stored: record.jewelsAmount };
    });
    let last = await both();
    const until = Date.now() + 90000;
    for (let gems = 0; gems < 8;) {
      assert.ok(Date.now() < until, `only ${gems} gems in 90 s`);
      const now = await both();
      if (now.shown[0] !== last.shown[0] || now.shown[1] !== last.shown[1]) {
        assert.deepEqual(now.stored, now.shown, 'stored as shown');
        ++gems;
      }
      last = now;
      await page.waitForTimeout(10);
    }
    // No pause, no quit, the page not hidden first: the whole browser closes.
    await context.close();
    context = await launchPersistent(dir);
    page = context.pages()[0] || await context.newPage();
    await page.goto(shared.server.url);
    await waitForGame(page);
    const back = await waitForState(page, atMenu, 30000, 'the menu after the browser restart');
    assert.ok(back.gems[0] >= last.shown[0], `stored ${back.gems[0]} diamonds, shown ${last.shown[0]} before the close`);
  } finally {
    await context?.close().catch(() => {});
    removeDir(dir);
  }
});

test('storage that throws on every call: the game boots, plays and says once that progress cannot be kept', { timeout: 180000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    const refuse = () => { throw new DOMException('refused', 'SecurityError'); };
    Object.defineProperty(window, 'localStorage', { configurable: true, get: refuse });
  });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const notices = [];
  await page.exposeFunction('recordNotice', (t) => notices.push(t));
  await page.addInitScript(() => {
    // The observer sees the page's first elements being parsed, before the notice line exists.
    const show = () => {
      const notice = document.getElementById('notice');
      if (notice) window.recordNotice(notice.textContent);
    };
    new MutationObserver(show).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(shared.server.url);
  await waitForGame(page);
  await startRun(page, () => clickGame(page, 270, 480));
  const text = await page.evaluate(() => document.getElementById('notice').textContent);
  assert.match(text, /progress/);
  assert.equal(new Set(notices.filter((n) => /progress/.test(n))).size, 1, 'said once');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the same seed and script give the native build\'s state, byte for byte', { timeout: 180000 }, async () => {
  const native = process.env.TILEFALL_NATIVE || join(projectDir, 'build/release/tilefall');
  const dir = mkdtempSync(join(tmpdir(), 'tilefall-det-'));
  try {
    for (const seed of [1, 2, 3, 4, 5]) {
      const dt = '0.016666666666666666';
      const date = '2026-12-23T10:00:00';
      const expected = execFileSync(native, ['--headless', '--seed', String(seed), '--dt', dt, '--date', date,
                                             '--autoplay', '--frames', '3600', '--prefs', join(dir, `p${seed}.json`),
                                             '--script', '/dev/null', '--report', '-'], { encoding: 'utf8' }).trim();
      const { context, page } = await openPage(`?seed=${seed}&dt=${dt}&date=${date}&autoplay=1&hold=1`);
      await page.evaluate(() => localStorage.clear());
      const ran = await page.evaluate(() => window.tilefall.advance(3600));
      assert.equal(ran, 3600);
      const got = await page.evaluate(() => window.tilefall.stateText());
      assert.equal(got, expected, `seed ${seed}`);
      await context.close();
    }
  } finally {
    removeDir(dir);
  }
});

test('the canvas shows the menu and a run', { timeout: 180000 }, async () => {
  const { context, page } = await openPage('?seed=3');
  const shots = process.env.TILEFALL_SHOTS || tmpdir();
  const shot = async (name) => decodePng(await page.screenshot({ path: join(shots, name) }));
  await waitForState(page, (s) => atMenu(s) && s.time > 3.4, 30000, 'the menu');
  const menu = await shot('web-menu.png');
  assert.equal(menu.w, 540);
  assert.ok(count(menu, [80, 150, 460, 240], white) > 2000, 'the title');
  assert.ok(count(menu, [150, 715, 390, 770], white) > 300, 'TAP TO PLAY');
  const top = menu.at(270, 5), bottom = menu.at(270, 954);
  assert.ok(top[2] > top[0] + 40 && bottom[0] > bottom[2], 'the background gradient, sky to warm');
  await page.evaluate(() => window.tilefall.command('autoplay on'));
  await waitForState(page, (s) => s.playerState === 'Alive' && s.score > 10, 30000, 'a run under way');
  const run = await shot('web-run.png');
  assert.ok(count(run, [20, 40, 200, 130], white) > 300, 'the score, in the top left corner');
  // The path's top faces share one palette colour: the most common colour on screen.
  const buckets = new Map();
  count(run, [0, 0, 540, 960], (p) => {
    if (!white(p)) {
      const key = ((p[0] >> 4) << 8) | ((p[1] >> 4) << 4) | (p[2] >> 4);
      buckets.set(key, (buckets.get(key) || 0) + 1);
    }
    return false;
  });
  const tiles = Math.max(...buckets.values());
  assert.ok(tiles > 40000, `the path in its palette colours (${tiles})`);
  await context.close();
});

test('the whole site, gzip, stays within 500 KB', { timeout: 180000 }, () => {
  let total = 0;
  const sizes = {};
  for (const name of readdirSync(siteDir).filter((n) => !/\.(br|gz)$/.test(n))) {
    const gz = gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length;
    sizes[name] = gz;
    total += gz;
  }
  assert.ok(total <= 500 * 1024, `the site is ${total} bytes gzip: ${JSON.stringify(sizes)}`);
});

test('a pause ends only at a click on the veil, and that click does nothing else', { timeout: 180000 }, async () => {
  const { context, page } = await openPage();
  await waitForState(page, atMenu, 30000, 'the menu');
  await gameWait(page, 0.5);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const lifecycle = (name) => page.evaluate((n) => document.dispatchEvent(new Event(n)), name);
  const standsStill = async (what) => {
    const t0 = (await state(page)).time;
    await page.waitForTimeout(600);
    const t1 = (await state(page)).time;
    assert.ok(t1 - t0 < 0.02, `game time ran ${t1 - t0} s ${what}`);
  };
  // Each way of going away, then back: the game waits for a click.
  const ways = [
    ['the tab hidden', () => setHidden(true), () => setHidden(false)],
    ['the page frozen', () => lifecycle('freeze'), () => lifecycle('resume')],
    ['Escape', () => page.keyboard.press('Escape'), async () => {}],
  ];
  for (const [what, away, back] of ways) {
    await away();
    await page.waitForTimeout(200);
    await back();
    await standsStill(`after ${what} ended`);
    await clickGame(page, 270, 480);  // on the menu's play area, under the veil
    await gameWait(page, 0.5);
    const s = await state(page);
    assert.deepEqual(s.panels, ['Menu'], `the click that ended the pause (${what}) only ended it`);
  }
  await context.close();
});

test('keys: Space taps, the Up arrow jumps, a key held repeats nothing', { timeout: 180000 }, async () => {
  const { context, page } = await openPage();
  const alive = await startRun(page, () => page.keyboard.press('Space'));
  await page.keyboard.press('Enter');
  await waitForState(page, (s) => s.direction !== alive.direction, 2000, 'a turn');
  await page.keyboard.press('ArrowUp');
  await waitForState(page, (s) => s.playerState === 'Jumping' || s.playerState === 'Dead', 2000, 'a jump');
  const dead = await waitForState(page, (s) => s.playerState === 'Dead', 30000, 'a death');
  await gameWait(page, 1.5);
  await clickGame(page, 270, 740);  // restart
  await waitForState(page, (s) => s.playerState === 'Waiting', 5000, 'waiting after the restart');
  await gameWait(page, 0.5);
  await page.keyboard.press('Space');
  const second = await waitForState(page, (s) => s.playerState === 'Alive' && s.runs === dead.runs + 1, 5000, 'a run');
  // Held down, Space turns once: the browser's repeats are not taps.
  await page.keyboard.down('Space');
  await gameWait(page, 0.1);
  const turned = await state(page);
  await page.waitForTimeout(800);
  await page.keyboard.up('Space');
  const after = await state(page);
  assert.notEqual(turned.direction, second.direction, 'the press turned');
  if (after.playerState === 'Alive') assert.equal(after.direction, turned.direction, 'the repeats did not');
  await context.close();
});

test('a pinch on the menu is no tap', { timeout: 180000 }, async () => {
  const { context, page } = await openPage('', { hasTouch: true, isMobile: false });
  await waitForState(page, atMenu, 30000, 'the menu');
  await gameWait(page, 0.5);
  const cdp = await context.newCDPSession(page);
  const two = (d) => [{ x: 270 - d, y: 480, id: 1 }, { x: 270 + d, y: 480, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [two(40)[0]] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: two(40) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: two(120) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [two(120)[1]] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await gameWait(page, 0.8);
  assert.deepEqual((await state(page)).panels, ['Menu'], 'the pinch did nothing');
  await page.touchscreen.tap(270, 480);  // one finger still taps
  await waitForState(page, (s) => s.panels.includes('HowToPlay'), 5000, 'how to play');
  await context.close();
});

test('the browser\'s languages: any Portuguese among them gives Portuguese', { timeout: 180000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['en-US', 'pt-BR'] });
  });
  const page = await context.newPage();
  await page.goto(shared.server.url);
  await waitForGame(page);
  const s = await waitForState(page, (x) => x.time >= 0.5, 30000, 'the scenes up');
  assert.equal(s.language, 'PT');
  await context.close();
});

test('a touch screen gets the words of touch, a mouse those of the mouse', { timeout: 180000 }, async () => {
  for (const [options, touch] of [[{ hasTouch: true, isMobile: true }, true], [{}, false]]) {
    const { context, page } = await openPage('', options);
    const s = await state(page);
    assert.equal(s.touchScreen, touch, JSON.stringify(options));
    await context.close();
  }
});

test('without WebGL 2 the page says what to do and downloads no game', { timeout: 180000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(shared.server.url);
  await page.waitForTimeout(1500);
  const notice = await page.textContent('#notice');
  assert.match(notice, /WebGL 2/);
  assert.match(notice, /another browser/);
  assert.match(notice, /hardware acceleration/);
  assert.ok(!asked.some((p) => /tilefall\.(js|wasm)$/.test(p)), `downloaded ${asked.join(', ')}`);
  await context.close();
});
