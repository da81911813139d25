// The web build in Debian's Chromium on a phone-sized touch screen, as a player meets it: the
// first start (consent, the menu, Easy level 1 won by touch with its stored shortest solution),
// the browser started again with the progress kept and level 2 played, an offline reload from
// the service worker, the canvas following rotation, Exit on the menu, the mouse wheel on the
// levels, and the board's log lines against the native game's for the same moves. The tests run in order on one browser profile, as one player's visits.
'use strict';
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('fs');
const path = require('path');
const nodeTest = require('node:test');
const { BUILD, PHONE, ROOT, GamePage, launch, serve, storedSolution } = require('./support.js');

const BOARD_LINE = /^\[(info|warning|error)\] (OnClickHolder|MoveBallFromOneToAnother|IsPending|cellWidth|cellHeight|gridStartX|gridStartY|No Color Found)/;

let server;
let context;
let game;
let firstVisitBoardLines = [];

// A test that keeps a picture of the page and its log when it fails.
function test(name, body) {
  nodeTest.test(name, async () => {
    try {
      await body();
    } catch (e) {
      if (game) {
        const file = await game.picture(`failed-${name.slice(0, 40).replace(/\W+/g, '-')}`).catch(() => null);
        if (file) fs.writeFileSync(file.replace(/\.png$/, '.log'), game.lines.join('\n') + '\n');
      }
      throw e;
    }
  });
}

const PROFILE = path.join(BUILD, 'test-profile');

nodeTest.before(async () => {
  server = await serve();
  context = await launch(PROFILE);
  game = new GamePage(context.pages()[0] || (await context.newPage()));
});

nodeTest.after(async () => {
  if (context) await context.close();
  if (server) await server.close();
});

const audio = () => game.page.evaluate(() => ({
  state: Module.zvAudio.context ? Module.zvAudio.context.state : 'none',
  started: Module.zvAudio.started,
}));

// The menu after the splash (and the app-open ad it shows, which runs out by itself).
async function toMenu() {
  await game.reachable('Play', 40000);
}

// Plays a level's stored shortest solution by finger taps on the holders, up to its
// level-complete panel. The gameplay panel shows the level's par, the length of that solution,
// and the win at par stores three stars.
async function playStoredSolution(level) {
  await game.until(`level ${level} in play`, (s) => s.board && s.board.level === level && s.board.state === 'Playing');
  const moves = storedSolution('Easy', level);
  const shown = (st) => st.texts.some((t) => t.text === `Moves 0 \u00b7 Par ${moves.length}`);
  await game.until(`"Moves 0 \u00b7 Par ${moves.length}" shown`, shown, 5000);
  for (const m of moves) {
    await game.tap(`holder ${m.from}`);
    await game.until(`holder ${m.from} lifted`, (s) => s.board.selected === m.from);
    await game.tap(`holder ${m.to}`);
    await game.until(`the ball dropped into holder ${m.to}`, (s) => s.board.selected === null);
  }
  await game.reachable('Continue', 30000);
  const s = await game.state();
  assert.equal(s.prefs[`Easy_Level_${level}_Stars`], 3, JSON.stringify(s.prefs));
  assert.deepEqual(game.logLines().filter((l) => /\bpars?\b/.test(l)), [], 'the pars were read');
}

test('a first start by touch: consent, the menu, Easy level 1 won with its stored solution', async () => {
  await game.open(server.url);
  let s = await game.state();
  assert.ok(s.texts.some((t) => t.text === 'Before you play'), 'the consent card is up');
  assert.deepEqual(await audio(), { state: 'none', started: 0 }, 'no sound before the first touch');

  // The privacy policy opens in a new tab (answered here: the test has no network).
  await context.route('https://zorvan.example.org/**', (r) => r.fulfill({ body: 'the policy' }));
  const [tab] = await Promise.all([context.waitForEvent('page'), game.tap('Privacy policy')]);
  await tab.waitForLoadState();
  assert.equal(tab.url(), 'https://zorvan.example.org/privacy');
  assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab has no hold on the game');
  await tab.close();
  await game.page.bringToFront();  // a tab in the background gets no animation frames

  await game.tap('Yes');
  await toMenu();
  await game.tap('Play');
  const sound = await audio();
  assert.equal(sound.state, 'running', 'sound starts with the first touch');
  assert.ok(sound.started > 0, 'the buttons click');
  await game.tap('1');
  await game.tap('Got it');

  // Two fingers: the first one is the pointer. Holder `from` is lifted, not the one under the
  // second finger.
  const [first] = storedSolution('Easy', 1);
  await game.until('level 1 in play', (st) => st.board && st.board.state === 'Playing');
  const a = await game.reachable(`holder ${first.from}`);
  const b = await game.reachable(`holder ${first.to}`);
  const cdp = await context.newCDPSession(game.page);
  const finger = (id, p) => ({ x: p.x, y: p.y, id });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(0, a)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(0, a), finger(1, b)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [finger(0, a)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  s = await game.until('the first finger lifted its holder', (st) => st.board.selected !== null);
  assert.equal(s.board.selected, first.from);
  await game.tap(`holder ${first.from}`);  // the ball goes back
  await game.until('nothing lifted', (st) => st.board.selected === null);

  await playStoredSolution(1);
  // The panel at rest, as the player sees it: after the interstitial the win may bring.
  s = await game.until('the level-complete panel at rest and in sight', (st) => st.ads.fullScreen === null &&
    st.panels.some((p) => p.name === 'levelCompletePanel' && p.state === 'Show'));
  await game.settledPoint('Continue');
  await game.picture('level-complete');
  // Won in par: the card's headline for three stars, and their coins with the win.
  assert.ok(s.texts.some((t) => t.object === 'levelCompleteTitle' && t.text === 'Perfect!'), JSON.stringify(s.texts));
  assert.equal(s.board.won.stars, 3);
  assert.equal(s.coins, s.board.won.coins);
  assert.ok(s.board.won.coins > 0);
  assert.equal(s.prefs.Easy_Level_Complete, 1);
  firstVisitBoardLines = game.logLines().filter((l) => BOARD_LINE.test(l));
});

test('a browser started again keeps the progress; the sound switch holds; level 2 is played', async () => {
  await context.close();
  context = await launch(PROFILE, { keep: true });
  game = new GamePage(context.pages()[0] || (await context.newPage()));
  await game.open(server.url);
  let s = await game.state();
  assert.equal(s.prefs.Easy_Level_Complete, 1);
  assert.equal(s.prefs.HaveSetupConsent, 1);
  assert.ok(!s.texts.some((t) => t.text === 'Before you play'), 'no second consent');
  await toMenu();

  await game.tap('Sound');
  await game.until('sound off', (st) => st.prefs.IsSoundEnable === 0);
  const muted = (await audio()).started;
  await game.tap('Play');
  await game.tap('Back');
  assert.equal((await audio()).started, muted, 'nothing sounds while the switch is off');
  await game.tap('Sound');
  await game.until('sound on', (st) => st.prefs.IsSoundEnable === 1);

  // The mouse works as well.
  await game.click('Play');
  await game.page.waitForFunction((n) => Module.zvAudio.started > n, muted, { timeout: 5000 });
  await game.click('2');
  await playStoredSolution(2);
  s = await game.state();
  assert.equal(s.prefs.Easy_Level_Complete, 2);
});

test('offline after the first visit: the page comes from the service worker and plays', async () => {
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  assert.ok(await game.page.evaluate(() => navigator.serviceWorker.controller !== null),
    'the service worker controls the page');
  await context.setOffline(true);
  try {
    const asked = server.stats.requests;
    await game.reload();
    assert.equal(server.stats.requests, asked, 'nothing was asked of the server');
    await toMenu();
    await game.tap('Play');
    await game.tap('3');
    const [move] = storedSolution('Easy', 3);
    const s = await game.until('level 3 in play', (st) => st.board && st.board.level === 3 && st.board.state === 'Playing');
    const before = s.board.holders[move.to].length;
    await game.tap(`holder ${move.from}`);
    await game.until('lifted', (st) => st.board.selected === move.from);
    await game.tap(`holder ${move.to}`);
    await game.until('moved', (st) => st.board.holders[move.to].length === before + 1);
  } finally {
    await context.setOffline(false);
  }
});

test('the canvas fills the page at the device pixel ratio and follows rotation; a phone held sideways gets the turn card', async () => {
  const size = () => game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: innerWidth, cssH: innerHeight, ratio: devicePixelRatio };
  });
  const portrait = await size();
  assert.deepEqual([portrait.w, portrait.h], [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale]);
  await game.page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await game.page.waitForFunction(() => document.getElementById('canvas').width > document.getElementById('canvas').height);
  const landscape = await size();
  assert.deepEqual([landscape.w, landscape.h], [PHONE.height * PHONE.scale, PHONE.width * PHONE.scale]);
  // A phone held sideways is too low for the screens: the turn card covers them while it is.
  const turn = 'Turn your phone upright to play.';
  const shows = (st) => st.texts.some((t) => t.text === turn);
  await game.until('the turn card', shows);
  // A landscape window tall enough plays on, laid out for the new size.
  const WIDE = { width: 960, height: 540 };
  await game.page.setViewportSize(WIDE);
  await game.until('no turn card', (st) => !shows(st));
  let p = null;
  for (const k of (await game.state()).buttons) {
    if (k.label && (p = await game.where(k.label))) break;
  }
  assert.ok(p && p.x > 0 && p.x < WIDE.width && p.y > 0 && p.y < WIDE.height, JSON.stringify(p));
  await game.page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await game.page.waitForFunction(() => document.getElementById('canvas').width < document.getElementById('canvas').height);
  await game.until('no turn card upright', (st) => !shows(st));
});

test('Exit on the menu does nothing in a page: the game plays on', async () => {
  await game.reload();
  await toMenu();
  const p = await game.settledPoint('Exit');
  const from = (await game.state()).frame;
  await game.page.touchscreen.tap(p.x, p.y);
  await game.until('ten more frames', (st) => st.frame >= from + 10, 5000);
  assert.equal(await game.page.evaluate(() => zorvan.ended), false, 'the game has not ended');
  assert.ok(!game.logLines().includes('[info] the game ended'), game.logLines().join('\n'));
  await game.tap('Play');
  await game.reachable('1', 10000);
});

test('the mouse wheel over the levels scrolls them', async () => {
  const before = await game.settledPoint('1');
  await game.page.mouse.move(before.x, before.y);
  await game.page.mouse.wheel(0, 300);  // three notches toward the player: down the list
  const end = Date.now() + 10000;
  let now = before;
  while (now && now.y > before.y - 50) {
    assert.ok(Date.now() < end, `tile 1 stayed at ${JSON.stringify(now)}`);
    await game.page.waitForTimeout(100);
    now = await game.where('1');
  }
});

test('the board logs the same lines as the native game for the same moves', () => {
  const driver = process.env.ZORVAN_DRIVER || path.join(ROOT, 'build/release/apps/zorvan_driver');
  assert.ok(fs.existsSync(driver), `no native driver at ${driver}`);
  const [first] = storedSolution('Easy', 1);
  const commands = ['press Yes', 'wait 16', 'press Play', 'wait 1', 'press 1', 'wait 12', 'press Got it', 'wait 1',
    `holder ${first.from}`, 'wait 0.5', `holder ${first.from}`, 'wait 0.5'];
  for (const m of storedSolution('Easy', 1)) commands.push(`holder ${m.from}`, 'wait 0.5', `holder ${m.to}`, 'wait 0.5');
  commands.push('wait 10', 'quit');
  const data = fs.mkdtempSync(path.join(BUILD, 'native-'));
  const run = spawnSync(driver, ['--size', `${PHONE.width * PHONE.scale}x${PHONE.height * PHONE.scale}`],
    { input: commands.join('\n') + '\n', env: { ...process.env, ZORVAN_DATA_DIR: data }, encoding: 'utf8' });
  fs.rmSync(data, { recursive: true, force: true });
  assert.equal(run.status, 0, run.stderr);
  const native = run.stdout.split('\n').filter((l) => BOARD_LINE.test(l));
  assert.ok(native.some((l) => l.includes('MoveBallFromOneToAnother')), run.stdout.slice(-2000));
  assert.deepEqual(firstVisitBoardLines, native);
});
