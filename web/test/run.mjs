// Drives the page in Debian's chromium on a phone's viewport, the way a player would:
//   node run.mjs PAGE_DIR NATIVE_BINARY [SHOTS_DIR]
// Prints one line per check and "N passed, N failed" last; exits non-zero on a failure.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { comparePictures } from './picture.mjs';

const [pageDir, nativeBinary, shotsDir = join(pageDir, 'shots')] = process.argv.slice(2);
if (!pageDir || !nativeBinary) {
  console.error('usage: node run.mjs PAGE_DIR NATIVE_BINARY [SHOTS_DIR]');
  process.exit(2);
}
mkdirSync(shotsDir, { recursive: true });

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'];
const profile = mkdtempSync(join(tmpdir(), 'zamborra-web-profile-'));
const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;

let passed = 0, failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

let context, page, logs;
async function open() {
  context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium',
                                                              args: launchArgs, ...phone });
  // Headless chromium lets any page play sound; a phone's browser starts audio suspended until a gesture.
  await context.addInitScript(() => {
    const Native = window.AudioContext;
    window.AudioContext = function (...args) {
      const ctx = new Native(...args);
      ctx.suspend();
      return ctx;
    };
    window.AudioContext.prototype = Native.prototype;
  });
  page = context.pages()[0] || await context.newPage();
  logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
}
async function state() {
  return JSON.parse(await page.evaluate(() => window.zamborraState()));
}
async function waitFor(what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await state();
      if (test(last)) return last;
    } catch { /* not started yet */ }
    if (Date.now() > end)
      throw new Error(`${what} did not happen in ${timeoutMs / 1000} s (last state: ` +
                      `${JSON.stringify(last?.game ?? null)}; last log: ${logs.slice(-3).join(' | ')})`);
    await page.waitForTimeout(100);
  }
}
async function started() {
  await page.waitForFunction(() => {
    try { return window.zamborraState().length > 0; } catch { return false; }
  }, null, { timeout: 20000 });
}
async function shot(name) {
  await page.evaluate(() => { document.getElementById('fullscreen').hidden = true; });
  const file = join(shotsDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// A finger held on the glass (playwright's touchscreen only taps).
let cdp;
async function touch(type, x, y) {
  cdp ??= await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
}
// Taps the control at reference canvas units (1080 wide, from the top left); the page is 390 CSS pixels
// wide and its canvas fits the reference width.
const css = (v) => v * 390 / 1080;
async function tapAt(x, y) {
  await page.touchscreen.tap(css(x), css(y));
}

async function swipeToPlay() {
  await touch('touchStart', css(540), css(1580));
  for (let x = 540; x <= 780; x += 40) {
    await touch('touchMove', css(x), css(1580));
    await page.waitForTimeout(30);
  }
  await waitFor('the level to start', (s) => s.game?.currentState === 'Playing');
}

await open();
let firstFrameMs = 0;
await check('the page starts and shows the first-start questions', async () => {
  const t0 = Date.now();
  await page.goto(url + '?seed=7');
  await started();
  firstFrameMs = Date.now() - t0;
  const s = await state();
  expect(s.scene === 'Startup' || s.scene === 'Game', `scene is ${s.scene}`);
  await page.waitForTimeout(1500);
  await shot('consent');
});

await check('sound starts with the first tap', async () => {
  const before = await page.evaluate(() => window.zamborraSound());
  expect(before.every((s) => s !== 'running'), `sound already ${before} before any gesture`);
  await tapAt(340, 1545);  // the privacy question's YES
  await page.waitForTimeout(500);
  const after = await page.evaluate(() => window.zamborraSound());
  expect(after.includes('running'), `sound is ${JSON.stringify(after)} after the tap`);
});

await check('the menu opens after the questions, by touch', async () => {
  await page.waitForTimeout(1000);
  await tapAt(540, 1545);  // the age check's CONFIRM
  await waitFor('the game scene', (s) => s.scene === 'Game');
  await page.waitForTimeout(1500);
  await tapAt(540, 1545);  // the game services' NOT NOW
  await waitFor('the main menu', (s) => s.game?.currentState === 'Menu' && s.ui?.showingMainMenu);
  await page.waitForTimeout(2500);
  await shot('menu');
});

await check("the menu's picture matches the native headless picture", async () => {
  const web = await shot('menu-compare');
  const nativeData = mkdtempSync(join(tmpdir(), 'zamborra-native-'));
  const native = join(shotsDir, 'menu-native.png');
  // The same state: a first start with the questions answered (headless answers them) at the same size.
  execFileSync(nativeBinary, ['--headless', '--seed', '7', '--width', '1170', '--height', '2532', '--frames', '400',
                              '--data-dir', nativeData, '--screenshot', native], { stdio: 'ignore' });
  rmSync(nativeData, { recursive: true, force: true });
  const result = await comparePictures(page, readFileSync(web), readFileSync(native));
  expect(result.ok, result.why);
});

await check('the upgrade drawer opens by touch', async () => {
  await tapAt(170, 160);  // the upgrades tab
  await waitFor('the upgrade drawer', (s) => s.ui?.drawerMenu != null);
  await page.waitForTimeout(1200);
  await shot('drawer');
  await tapAt(208, 1454);  // the same tab, now above the open drawer
  await waitFor('the drawer to close', (s) => s.ui?.drawerMenu == null);
});

let kept = null;  // the best score and the coins once the level is over
await check('a level is played by touch and the snapshot shows the level and the coins', async () => {
  await page.waitForTimeout(800);
  // A swipe on the play field starts the level; the finger held, the tank fires; moved, it steers.
  await swipeToPlay();
  let x = 540, dir = 1;
  const end = Date.now() + 40000;
  let s = await state();
  while (Date.now() < end && !s.game.gameOver && !s.game.finished) {
    x += dir * 60;
    if (x > 900 || x < 180) dir = -dir;
    await touch('touchMove', css(x), css(1500));
    await page.waitForTimeout(120);
    s = await state();
    if (s.game.destroyedTargets > 0 && !globalThis.playShot) {
      globalThis.playShot = true;
      await shot('play');
    }
  }
  await touch('touchEnd');
  expect(s.ui.levelText === 'LEVEL 1', `level text is ${s.ui.levelText}`);
  expect(s.game.score > 0 && s.game.destroyedTargets > 0, `nothing was hit: ${JSON.stringify(s.game)}`);
  expect(Number.isInteger(s.game.totalCoins) && Number.isInteger(s.game.collectedCoins),
         `the coins are not in the snapshot: ${JSON.stringify(s.game)}`);
  await waitFor('the level end', (t) => t.ui?.gameOver || t.game?.finished || t.ui?.continueOffer, 20000);
  await page.waitForTimeout(1500);
  await shot('level-end');
});

await check('a hidden page pauses the level', async () => {
  // Back to the menu and into a new level: decline the continue offer, leave the level-end screen.
  const leave = async () => {
    for (let i = 0; i < 20; i++) {
      const s = await state();
      if (s.game.currentState === 'Menu' && s.ui.showingMainMenu) return s;
      if (s.ui.continueOffer) await tapAt(540, 1400);  // the offer's decline, below the video circle
      else if (s.ui.gameOver) await tapAt(540, 1400);  // the level-end screen's continue
      await page.waitForTimeout(1000);
    }
    throw new Error('could not get back to the menu: ' + JSON.stringify((await state()).ui));
  };
  const menu = await leave();
  kept = { best: menu.game.prevHighscore, coins: menu.game.totalCoins };
  expect(kept.best > 0, `the level's score was not kept as the best: ${JSON.stringify(menu.game)}`);
  await swipeToPlay();
  await touch('touchEnd');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor('the pause', (s) => s.game?.currentState === 'Paused' || s.ui?.pause, 5000);
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
  });
});

await check('progress survives a reload', async () => {
  await page.waitForTimeout(2500);  // the page saves every second
  await page.reload();
  await started();
  const s = await waitFor('the menu after the reload', (t) => t.game?.currentState === 'Menu');
  expect(s.game.prevHighscore === kept?.best && s.game.totalCoins === kept?.coins,
         `best ${s.game.prevHighscore} and coins ${s.game.totalCoins}, not ${JSON.stringify(kept)}`);
});

await check('progress survives a browser relaunch on the same profile', async () => {
  await page.waitForTimeout(2500);  // as before the reload: the page saves every second
  await context.close();
  cdp = undefined;
  await open();
  await page.goto(url);
  await started();
  const s = await waitFor('the menu after the relaunch', (t) => t.game?.currentState === 'Menu');
  expect(s.game.prevHighscore === kept?.best && s.game.totalCoins === kept?.coins,
         `best ${s.game.prevHighscore} and coins ${s.game.totalCoins}, not ${JSON.stringify(kept)} ` +
         `(prefs ${JSON.stringify(s.prefs)}; ${logs.filter((l) => /sqlite|store|zamborra:/.test(l)).join(' | ')})`);
});

await check('a browser that refuses the saved data is said once and the game plays on', async () => {
  const before = (await state()).frame;
  // What the page does when IndexedDB fails (a private window, a full quota).
  await page.evaluate(() => Module.ccall('zamborra_ask', 'string', ['string', 'string'],
                                         ['storage-refused', 'QuotaExceededError']));
  await page.waitForTimeout(1500);
  const said = logs.filter((l) => l.includes('progress is not kept after this run'));
  expect(said.length === 1, `said ${said.length} times: ${logs.slice(-3).join(' | ')}`);
  await shot('save-warning');
  expect((await state()).frame > before, 'the game stopped');
});

await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
console.log(`first frame ${firstFrameMs} ms after navigation`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
