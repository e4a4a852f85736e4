// Replays in the page: a run played with the mouse and by touch at the
// browser's own frame times is replayed exactly (by the page itself and by
// the native build), and its share link goes round: the run's link opens
// its replay, which then offers the same path with the score to beat.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  sharedSiteAndBrowser, removeDir, watchErrors, waitForGame, waitForState, clickGame, gamePoint, projectDir,
  startRun, gameWait,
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
  assert.deepEqual(info, { replay: true, over: true, seed: '4', score: JSON.parse(live.state).score });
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
  await page.waitForURL(/\?seed=9&challenge=\d+$/);
  await waitForGame(page);
  assert.equal(await page.locator('#notice').textContent(), `Score to beat: ${m[1]}`);
  // The recording never left the page: no request carried it.
  assert.ok(requests.every((u) => !u.includes('replay=')), requests.filter((u) => u.includes('replay=')).join(' '));
  assert.deepEqual(errors, []);
  await context.close();
});
