// The page for assistive technology and the browser's own controls: the canvas has a name that
// Chromium gives assistive technology, the game's dialogs and moves are read out from the page's
// live region, the browser's back button is the game's back key (in a level: the game's own
// "Exit?" dialog, the page stays), and a browser that asks for less motion gets its dialogs
// without their animation.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, launch, serve, storedSolution } = require('./support.js');

// The lines of the live region, oldest first.
const spoken = (game) => game.page.evaluate(() =>
  Array.from(document.getElementById('announce').children).map((p) => p.textContent));

async function heard(game, text) {
  await game.page.waitForFunction((t) =>
    Array.from(document.getElementById('announce').children).some((p) => p.textContent === t),
  text, { timeout: 30000 }).catch(async () => {
    throw new Error(`"${text}" was not read out; the live region holds ${JSON.stringify(await spoken(game))}`);
  });
}

// The browser's back button, as the page hears it (its `count`th press).
async function pressBack(game, count) {
  await game.page.goBack();
  await game.page.waitForFunction((n) => zorvan.backs >= n, count, { timeout: 10000 }).catch(async () => {
    throw new Error(`the page never heard back press ${count}: ${JSON.stringify(await game.page.evaluate(() => ({ backs: zorvan.backs, url: location.href, length: history.length, state: history.state })))}`);
  });
}

// The pop-up's state; a hidden panel is not listed.
const popUp = (s) => {
  const p = s.panels.find((q) => q.name === 'popUpPanel');
  return p ? p.state : 'Hide';
};

test('the canvas is named, the back button opens the game\'s own dialog and moves are read out', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'assistive-profile'));
  const game = new GamePage(context.pages()[0] || (await context.newPage()));
  try {
    await game.open(server.url);
    const cdp = await context.newCDPSession(game.page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const named = (n) => n.role && n.name && n.name.value;
    const canvas = nodes.find((n) => named(n) && /^Zorvan, a colour-sorting puzzle/.test(n.name.value));
    assert.ok(canvas, 'the canvas has its name');
    assert.equal(canvas.role.value, 'application');
    const region = await game.page.evaluate(() => {
      const r = document.getElementById('announce');
      return r && r.getAttribute('aria-live');
    });
    assert.equal(region, 'polite');
    await heard(game, 'Before you play. Zorvan keeps your progress on this device and shows ads. Do you agree to our privacy policy?');

    await game.tap('Yes');
    await game.reachable('Play', 40000);
    await game.tap('Play');
    await game.tap('1');
    await game.tap('Got it');
    await game.until('level 1 in play', (s) => s.board && s.board.state === 'Playing' && popUp(s) === 'Hide');
    await game.settled();  // the tutorial gone: while it hides, nothing answers the back key
    const page = game.page.url();
    const firstFrame = await game.page.evaluate(() => zorvan.firstFrame);

    // The back button in a level: the game's own dialog, as Escape brings it; the page stays.
    await pressBack(game, 1);
    let s = await game.until('the dialog up', (st) => popUp(st) === 'Show', 30000);
    assert.ok(s.texts.some((t) => t.text === 'Exit?'), JSON.stringify(s.texts));
    await heard(game, 'Exit? Are you sure want to exit the game?');
    assert.equal(game.page.url(), page);
    assert.equal(await game.page.evaluate(() => zorvan.firstFrame), firstFrame, 'the page was not loaded again');
    // Back again: the dialog's own back ("No").
    await pressBack(game, 2);
    s = await game.until('the dialog gone', (st) => popUp(st) === 'Hide');
    assert.equal(s.scene, 'Zorvan_Main');
    assert.equal(game.page.url(), page);

    // Less motion asked for while the game runs: the dialog is there in its first frame.
    await game.page.emulateMedia({ reducedMotion: 'reduce' });
    await pressBack(game, 3);
    const seen = [];
    s = await game.until('the dialog up', (st) => {
      seen.push(popUp(st));
      return popUp(st) !== 'Hide';
    }, 30000);
    assert.equal(popUp(s), 'Show', `seen: ${seen.join(', ')}`);
    await game.tap('No');
    await game.until('the dialog gone', (st) => popUp(st) === 'Hide');

    // A move is read out, and the win it brings.
    const [move] = storedSolution('Easy', 1);
    await game.tap(`holder ${move.from}`);
    await game.until(`holder ${move.from} lifted`, (st) => st.board.selected === move.from);
    await game.tap(`holder ${move.to}`);
    await heard(game, `Ball moved from tube ${move.from + 1} to tube ${move.to + 1}.`);
    await heard(game, 'Level 1 solved.');
  } catch (e) {
    await game.picture('failed-assistive').catch(() => {});
    throw e;
  } finally {
    await context.close();
    await server.close();
  }
});
