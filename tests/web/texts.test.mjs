// The page's texts in the player's language: before the game runs, the
// device's (any Portuguese among the browser's languages); once it runs, the
// one chosen in the game's settings (now or at an earlier start), the notice
// on screen shown again in it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sharedSiteAndBrowser, watchErrors, waitForGame, waitForState, clickGame, gameWait } from './lib.mjs';

const shared = sharedSiteAndBrowser();

const pageTexts = (page) => page.evaluate(() => ({
  notice: document.getElementById('notice').textContent,
  turn: document.getElementById('turn-text').textContent,
  lang: document.documentElement.lang,
}));

test('a notice is in English, then in Portuguese once the player picks it, and in Portuguese on a Portuguese device', { timeout: 180000 }, async () => {
  const english = await shared.browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'en-US' });
  let page = await english.newPage();
  let errors = watchErrors(page);
  await page.goto(shared.server.url + '?challenge=123');
  await waitForGame(page);
  await waitForState(page, (s) => s.panels.includes('Menu'), 30000, 'the menu');
  await gameWait(page, 0.5);  // the menu fades in
  assert.deepEqual(await pageTexts(page),
                   { notice: 'Score to beat: 123', turn: 'Turn your phone upright to play', lang: 'en' });
  // The settings' Portuguese flag, clicked as a player would.
  await clickGame(page, 110, 880);
  await waitForState(page, (s) => s.panels.includes('Settings'), 5000, 'the settings');
  await gameWait(page, 0.8);
  await clickGame(page, 380, 600);
  await waitForState(page, (s) => s.language === 'PT', 10000, 'Portuguese chosen');
  await page.waitForFunction(() => document.documentElement.lang === 'pt', null, { timeout: 10000 });
  assert.deepEqual(await pageTexts(page),
                   { notice: 'Pontuação a superar: 123', turn: 'Vire o telefone na vertical para jogar', lang: 'pt' });
  // The next start: the device's English until the game runs, then the stored choice.
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => document.documentElement.lang === 'pt', null, { timeout: 10000 });
  assert.equal((await pageTexts(page)).notice, 'Pontuação a superar: 123');
  assert.deepEqual(errors, []);
  await english.close();

  const portuguese = await shared.browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'pt-BR' });
  page = await portuguese.newPage();
  errors = watchErrors(page);
  await page.goto(shared.server.url + '?challenge=45');
  assert.equal((await pageTexts(page)).notice, 'Pontuação a superar: 45');  // from the page's first script on
  await waitForGame(page);
  await gameWait(page, 0.5);
  assert.deepEqual(await pageTexts(page),
                   { notice: 'Pontuação a superar: 45', turn: 'Vire o telefone na vertical para jogar', lang: 'pt' });
  assert.deepEqual(errors, []);
  await portuguese.close();
});
