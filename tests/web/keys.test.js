// The web build played with the keyboard alone, as a player without a mouse or a touch screen
// would: Shift+Tab and Enter through the consent card, Tab and Enter to Play, to the first level
// tile and past the tutorial, the level's stored shortest solution by number keys, and Enter on
// the win card's Continue to the next level.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, launch, serve, storedSolution } = require('./support.js');

test('Easy level 1 won with the keyboard alone', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'keys-profile'));
  const game = new GamePage(context.pages()[0] || (await context.newPage()));
  const noAd = (s) => s.ads.fullScreen === null;
  const press = async (key) => {
    await game.page.keyboard.press(key);
    await game.frames(2);
  };
  // Tab until the focus ring is on the object named `name`, then Enter.
  const tabToAndEnter = async (name) => {
    await game.settled();
    await game.until('no full-screen ad', noAd);
    for (let i = 0; i < 20 && (await game.state()).focus !== name; i++) await press('Tab');
    assert.equal((await game.state()).focus, name);
    await press('Enter');
  };
  try {
    await game.open(server.url);
    await game.until('the consent card', (s) => s.texts.some((t) => t.text === 'Before you play'));
    await press('Shift+Tab');
    assert.equal((await game.state()).focus, 'policyYes', 'shift+tab starts from the last button');
    await press('Enter');

    await game.reachable('Play', 40000);
    await tabToAndEnter('Play');
    await game.until('the levels', (s) => s.panels.some((p) => p.name === 'LevelsPanel' && p.state === 'Show'));
    await tabToAndEnter('LevelTile');
    await game.until('the tutorial over level 1', (s) => s.board && s.board.level === 1 &&
      s.panels.some((p) => p.name === 'tutorialPanel' && p.state === 'Show'));
    await tabToAndEnter('GotIt');
    await game.until('level 1 in play', (s) => s.board && s.board.state === 'Playing' &&
      !s.panels.some((p) => p.name === 'tutorialPanel'));
    await game.picture('keys-level-1');

    const key = (holder) => (holder === 9 ? '0' : String(holder + 1));
    for (const m of storedSolution('Easy', 1)) {
      await press(key(m.from));
      await game.until(`holder ${m.from} lifted`, (s) => s.board.selected === m.from, 5000);
      await press(key(m.to));
    }
    await game.until('the level won', (s) => s.board.state === 'Over', 5000);
    await game.until('the level-complete panel', (s) => noAd(s) &&
      s.panels.some((p) => p.name === 'levelCompletePanel' && p.state === 'Show'), 30000);
    await tabToAndEnter('Continue');
    await game.picture('keys-continue');
    await game.until('level 2 in play', (s) => s.board && s.board.level === 2, 30000);
  } finally {
    await context.close();
    await server.close();
  }
});
