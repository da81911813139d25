// Share codes in the page: ?board=CODE opens the board it names once the start allows (after the
// consent and the loading), the share button copies the page's address with ?board= (the
// Clipboard API, or a field with it selected to copy), and "Play a code" types into a real field
// of the page, where a bad code's message shows.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, launch, serve } = require('./support.js');

// Easy level 1, as its share code names it.
const CODE = 'YtZU';

test('?board= opens its board and Share copies its address', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'codes-profile'));
  const game = new GamePage(context.pages()[0] || (await context.newPage()));
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: new URL(server.url).origin,
    });
    await game.open(`${server.url}?board=${CODE}`);
    await game.until('the consent card', (s) => s.texts.some((t) => t.text === 'Before you play'));
    await game.tap('Yes');
    await game.until('the board of the code', (s) => s.board && s.board.outside &&
      s.board.outside.key === CODE && s.board.par === 1, 60000);
    const state = await game.state();
    assert.deepEqual(state.board.holders, [[0, 0, 0], [1, 1, 1, 1], [0], []]);
    assert.equal(state.board.outside.title, 'Shared');
    await game.tap('Got it');
    await game.tap('Share');
    const address = `${new URL(server.url).origin}${new URL(server.url).pathname}?board=${CODE}`;
    await game.until('the pop-up', (s) => s.texts.some((t) => t.text.includes(address)), 10000);
    const copied = await game.page.evaluate(async () => {
      const field = document.getElementById('zorvan-copy');
      return field ? field.value : navigator.clipboard.readText();
    });
    assert.equal(copied, address);
    await game.picture('codes-share');
  } finally {
    await context.close();
    await server.close();
  }
});

test('"Play a code" takes a code typed in a field of the page', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'codes-field-profile'));
  const game = new GamePage(context.pages()[0] || (await context.newPage()));
  try {
    await game.open(server.url);
    await game.until('the consent card', (s) => s.texts.some((t) => t.text === 'Before you play'));
    await game.tap('Yes');
    await game.reachable('Play a code', 60000);
    await game.tap('Play a code');
    const field = game.page.locator('#zorvan-code');
    await field.waitFor({ timeout: 10000 });
    await field.type('Yt.U');
    await game.until('the field mirrored', (s) => s.texts.some((t) => t.text === 'Yt.U'), 10000);
    await field.press('Enter');
    await game.until('the message', (s) => s.texts.some((t) =>
      t.text.startsWith('"." at place 3 is not a code character')), 10000);
    await field.press('Backspace');
    await field.press('Backspace');
    await field.type('ZU');
    await game.until('the field mended', (s) => s.texts.some((t) => t.text === 'YtZU'), 10000);
    await game.picture('codes-field');
    await field.press('Enter');
    await game.until('the board of the code', (s) => s.board && s.board.outside &&
      s.board.outside.key === CODE, 60000);
    assert.equal(await game.page.locator('#zorvan-code').count(), 0, 'the field goes with the panel');
  } finally {
    await context.close();
    await server.close();
  }
});
