// Replays in the page: a run played with the mouse and by touch at the
// browser's own frame times is replayed exactly (by the page itself and by
// the native build), and its share link goes round: the run's link opens
// its replay, which then offers the same path with the score to beat. The
// best run stays in the page's storage: after a reload WATCH in the menu
// plays it in the page, then the menu comes again (at once on a click);
// a shared later run's challenge lays that run's path as its first;
// a full storage keeps none and the game goes on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  sharedSiteAndBrowser, removeDir, watchErrors, waitForGame, waitForState, clickGame, gamePoint, projectDir,
  startRun, gameWait, state,
} from './lib.mjs';

const shared = sharedSiteAndBrowser();

const native = process.env.TILEFALL_NATIVE || join(projectDir, 'build/release/tilefall');

// The state and the recording of the same moment (between two frames).
const stateAndLink = (page) => page.evaluate(() => ({
  state: window.tilefall.stateText(), link: window.tilefall.shareLink(),
}));

test('mouse and touch play in real time is replayed exactly, in the page and by the native build', { timeout: 240000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(shared.server.url + '?seed=4&date=2026-03-14T10:00:00');
  await waitForGame(page);
  await startRun(page, () => clickGame(page, 270, 480));
  const p = await gamePoint(page, 270, 480);
  await page.touchscreen.tap(p.x, p.y);  // a tap turns
  await gameWait(page, 0.4);
  await clickGame(page, 270, 480, 'right');  // a jump
  await waitForState(page, (s) => s.playerState === 'Dead', 30000, 'a death');
  await gameWait(page, 0.5);
  const live = await stateAndLink(page);
  assert.match(live.link, /#replay=[A-Za-z0-9_-]+$/);
  assert.ok(JSON.parse(live.state).deaths >= 1);

  // The native build plays the page's recording to the same state.
  const dir = mkdtempSync(join(tmpdir(), 'tilefall-replay-'));
  try {
    const file = join(dir, 'run.tfreplay');
    writeFileSync(file, Buffer.from(live.link.split('#replay=')[1], 'base64url'));
    const replayed = execFileSync(native, ['--headless', '--replay', file, '--report', '-'], { encoding: 'utf8' });
    assert.equal(replayed.trim(), live.state);
  } finally {
    removeDir(dir);
  }

  // And so does the page, from the link, all frames at once.
  const again = await context.newPage();
  await again.goto(shared.server.url + '?hold=1' + live.link.slice(live.link.indexOf('#')));
  await waitForGame(again);
  await again.evaluate(() => window.tilefall.advance(1000000));
  assert.equal(await again.evaluate(() => window.tilefall.stateText()), live.state);
  const info = JSON.parse(await again.evaluate(() => Module.ccall('tilefall_replay', 'string', [], [])));
  assert.deepEqual(info, { replay: true, over: true, seed: '4', pathRun: 1, score: JSON.parse(live.state).score });
  assert.deepEqual(errors, []);
  await context.close();
});

test('the share link round trip: a run shared, its replay watched, its path offered with the score to beat', { timeout: 240000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  await page.goto(shared.server.url + '?seed=9');
  await waitForGame(page);
  await startRun(page, () => clickGame(page, 270, 480));
  await waitForState(page, (s) => s.playerState === 'Dead', 30000, 'a death');
  const share = page.locator('#offer');
  await share.waitFor({ state: 'visible', timeout: 10000 });
  assert.match(await share.textContent(), /^Share this run \(score \d+\)$/);
  const href = await share.getAttribute('href');
  assert.ok(href.startsWith(shared.server.url.split('?')[0]) && href.includes('#replay='), href);
  // Opening it plays the run again; at its end, the same path is offered.
  await page.goto(href);
  await waitForGame(page);
  const offer = page.locator('#offer', { hasText: 'Play this path' });
  await offer.waitFor({ state: 'visible', timeout: 120000 });
  const m = /^Play this path: score (\d+) to beat$/.exec(await offer.textContent());
  assert.ok(m, await offer.textContent());
  await offer.click();
  await page.waitForURL(/\?seed=9&pathRun=1&challenge=\d+$/);
  await waitForGame(page);
  assert.equal(await page.locator('#notice').textContent(), `Score to beat: ${m[1]}`);
  // The recording never left the page: no request carried it.
  assert.ok(requests.every((u) => !u.includes('replay=')), requests.filter((u) => u.includes('replay=')).join(' '));
  assert.deepEqual(errors, []);
  await context.close();
});

test('a shared later run: its replay offers that run\'s path, and the challenge lays it as its first run', { timeout: 240000 }, async () => {
  // Three runs natively, the bot letting each fall at a turn after a few seconds.
  const dir = mkdtempSync(join(tmpdir(), 'tilefall-later-'));
  const dt = '0.016666666666666666';
  const date = '2026-03-14T10:00:00';
  const bot = (more) => execFileSync(native, ['--headless', '--seed', '9', '--dt', dt, '--date', date, '--autoplay',
    '--frames', '1800', '--prefs', join(dir, `p${more.join('')}.json`), '--script', '/dev/null', '--report', '-', ...more],
  { encoding: 'utf8' }).trim();
  let link, third, first;
  try {
    const script = join(dir, 'script.txt');
    writeFileSync(script, 'autoplay on\nwait 5\nautoplay off\nwait-until Dead 30\n'.repeat(3) + 'wait 1\n');
    const file = join(dir, 'run.tfreplay');
    execFileSync(native, ['--headless', '--seed', '9', '--date', date, '--script', script, '--prefs',
      join(dir, 'prefs.json'), '--record', file]);
    link = Buffer.from(readFileSync(file)).toString('base64url');
    third = bot(['--path-run', '3']);
    first = bot([]);
  } finally {
    removeDir(dir);
  }
  assert.notEqual(third, first);

  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(shared.server.url + '#replay=' + link);
  await waitForGame(page);
  const offer = page.locator('#offer', { hasText: 'Play this path' });
  await offer.waitFor({ state: 'visible', timeout: 120000 });
  const href = await offer.getAttribute('href');
  assert.match(href, /\?seed=9&pathRun=3&challenge=\d+$/);
  // The challenge, the bot playing it at the fixed step: the native build's run 3.
  await page.goto(`${href}&dt=${dt}&date=${date}&autoplay=1&hold=1`);
  await waitForGame(page);
  await page.evaluate(() => localStorage.clear());
  assert.equal(await page.evaluate(() => window.tilefall.advance(1800)), 1800);
  assert.equal(await page.evaluate(() => window.tilefall.stateText()), third);
  assert.deepEqual(errors, []);
  await context.close();
});

// WATCH, under the best score in the menu (the game's picture, y down).
const watchBest = (page) => clickGame(page, 95, 116);
const storedBestRun = (page) => page.evaluate(() => window.localStorage.getItem('tilefall-best-run'));
// Seed 9's first run, started with a click, to the cube's fall: the state at the death.
async function playSeed9ToADeath(page) {
  await page.goto(shared.server.url + '?seed=9');
  await waitForGame(page);
  await startRun(page, () => clickGame(page, 270, 480));
  return waitForState(page, (s) => s.playerState === 'Dead', 30000, 'a death');
}

test('the best run is kept in the page\'s storage, and after a reload WATCH plays it in the page', { timeout: 240000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const died = await playSeed9ToADeath(page);
  await gameWait(page, 0.5);
  const stored = await storedBestRun(page);
  assert.match(stored, /^[A-Za-z0-9_-]+$/);
  const bytes = Buffer.from(stored, 'base64url');
  assert.equal(bytes.subarray(0, 4).toString(), 'TFRP');
  console.log(`the best run kept: ${bytes.length} bytes, ${stored.length} characters of the page's storage`);

  await page.reload();
  await waitForGame(page);
  await waitForState(page, (s) => s.panels.includes('Menu') && s.maxScore === died.score, 30000, 'the menu');
  await gameWait(page, 0.5);
  await watchBest(page);
  // The run again, to its death, in the page; then the menu of a new game.
  const watched = await waitForState(page, (s) => s.playerState === 'Dead' && s.runs === 1, 60000, 'the run watched');
  assert.equal(watched.score, died.score);
  // Where it fell (the fall itself goes on under the polls).
  assert.deepEqual([watched.position[0], watched.position[2]], [died.position[0], died.position[2]]);
  await waitForState(page, (s) => s.panels.includes('Menu') && s.runs === 0 && s.maxScore === died.score, 60000,
                     'the menu again');
  assert.equal(await storedBestRun(page), stored);
  // Watched again, a click ends it before its end: the menu at once.
  await gameWait(page, 0.5);
  await watchBest(page);
  await waitForState(page, (s) => s.runs === 1 && s.playerState === 'Alive', 30000, 'the run watched again');
  await clickGame(page, 270, 480);
  const back = await waitForState(page, (s) => s.runs === 0, 10000, 'the game again');
  assert.notEqual(back.playerState, 'Dead');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a storage that refuses the best run keeps none, and the game goes on', { timeout: 120000 }, async () => {
  const context = await shared.browser.newContext({ viewport: { width: 540, height: 960 } });
  await context.addInitScript(() => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'tilefall-best-run') throw new DOMException('full', 'QuotaExceededError');
      return set.call(this, key, value);
    };
  });
  const page = await context.newPage();
  const errors = watchErrors(page);
  const died = await playSeed9ToADeath(page);
  await gameWait(page, 1.5);
  assert.equal(await storedBestRun(page), null);
  // The best score is kept as ever, and the game plays on.
  await clickGame(page, 270, 740);  // TAP TO RESTART
  await waitForState(page, (s) => s.playerState === 'Waiting', 10000, 'a restart');
  assert.equal((await state(page)).maxScore, died.score);
  assert.deepEqual(errors, []);
  await context.close();
});
