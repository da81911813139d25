// The web build in a browser that asks for German: the game speaks German from the first
// screen (its texts, its numbers, what it says to a screen reader), Easy level 1 is played and
// won by touch, and the language chosen in the settings is kept over the browser's.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const nodeTest = require('node:test');
const { BUILD, GamePage, launch, serve, storedSolution } = require('./support.js');

let server;
let context;
let game;

nodeTest.before(async () => {
  server = await serve();
  context = await launch(path.join(BUILD, 'test-profile-de'), { locale: 'de-DE' });
  game = new GamePage(context.pages()[0] || (await context.newPage()));
});

nodeTest.after(async () => {
  if (context) await context.close();
  if (server) await server.close();
});

const shows = (s, text) => s.texts.some((t) => (t.shown || t.text) === text);

nodeTest.test('a level played in German', async () => {
  await game.open(server.url);
  let s = await game.state();
  assert.equal(s.settings.language, 'de', 'the browser asks for de-DE');
  assert.equal(await game.page.evaluate(() => document.documentElement.lang), 'de',
    'a screen reader reads the page in German');
  assert.match(await game.page.getAttribute('#canvas', 'aria-label'), /^Zorvan, ein Farbsortier-Rätsel: /,
    'and the canvas\'s name');
  assert.ok(shows(s, 'Bevor du spielst'), JSON.stringify(s.texts));
  await game.tap('Ja');
  await game.reachable('Spielen', 40000);
  await game.tap('Spielen');
  await game.tap('1');
  await game.tap('Verstanden');

  await game.until('level 1 in play', (st) => st.board && st.board.level === 1 && st.board.state === 'Playing');
  const moves = storedSolution('Easy', 1);
  s = await game.until('the moves in German', (st) => shows(st, `Züge 0 \u00b7 Par ${moves.length}`), 5000);
  assert.ok(shows(s, 'Level 1'), 'the top bar');
  for (const m of moves) {
    await game.tap(`holder ${m.from}`);
    await game.until(`holder ${m.from} lifted`, (st) => st.board.selected === m.from);
    await game.tap(`holder ${m.to}`);
    await game.until(`the ball dropped into holder ${m.to}`, (st) => st.board.selected === null);
  }
  const said = await game.page.evaluate(() => document.getElementById('announce').textContent);
  assert.match(said, /Kugel von Röhre \d+ nach Röhre \d+ bewegt\./, 'moves are read out in German');

  await game.reachable('Weiter', 30000);
  s = await game.until('the level-complete card', (st) => st.ads.fullScreen === null &&
    st.panels.some((p) => p.name === 'levelCompletePanel' && p.state === 'Show'));
  assert.ok(shows(s, 'Perfekt!'), JSON.stringify(s.texts));
  assert.ok(shows(s, `Züge ${moves.length} \u00b7 Par ${moves.length}`), JSON.stringify(s.texts));
  assert.ok(s.texts.some((t) => /^\+\d+ Münzen$/.test(t.shown || '')), JSON.stringify(s.texts));
  await game.picture('german-level-complete');
  await game.tap('Weiter');
});

nodeTest.test('the language chosen in the settings wins over the browser', async () => {
  await game.open(server.url);
  await game.reachable('Spielen', 40000);
  await game.tap('Settings');
  await game.tap('Sprache: Deutsch');
  let s = await game.until('French', (st) => st.settings.language === 'fr');
  assert.ok(shows(s, 'Langue : Français'), JSON.stringify(s.texts));
  assert.ok(shows(s, 'Réglages'), 'every text changes at once');
  assert.equal(s.prefs.Language, 'fr');
  await game.reload();
  s = await game.state();
  assert.equal(s.settings.language, 'fr', 'the stored choice, not the browser\'s de-DE');
});
