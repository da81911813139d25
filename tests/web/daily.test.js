// The daily puzzle's boards made in the browser (emscripten's libc++) are those of the desktop
// build: the page's answer to "daily DATE" for each of the 365 days from 2027-01-01 is the line
// of tests/solver/daily_boards.txt that the native test compares against. The time the page
// takes to make each board is printed (median and worst).
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, ROOT, launch, serve } = require('./support.js');

test('a year of daily boards is the same in the browser', async () => {
  const golden = fs.readFileSync(path.join(ROOT, 'tests/solver/daily_boards.txt'), 'utf8')
    .split('\n').filter((l) => l.length > 0);
  assert.equal(golden.length, 365);
  const server = await serve();
  const context = await launch(path.join(BUILD, 'daily-profile'));
  const game = new GamePage(context.pages()[0] || (await context.newPage()));
  try {
    await game.open(server.url);
    // One call in the page per day, timed there.
    const answers = await game.page.evaluate((dates) => dates.map((d) => {
      const start = performance.now();
      const answer = Module.ccall('zorvan_driver', 'string', ['string'], [`daily ${d}`]);
      return { answer, ms: performance.now() - start };
    }), golden.map((l) => l.slice(0, 10)));
    // The board, par and score; the solution that follows may be another of the same length.
    answers.forEach((a, i) => assert.equal(a.answer.split(' moves')[0], `ok ${golden[i]}`, `day ${i + 1}`));
    const ms = answers.map((a) => a.ms).sort((a, b) => a - b);
    console.log(`daily boards in the browser: median ${ms[182].toFixed(1)} ms, ` +
      `worst ${ms[364].toFixed(1)} ms over 365 days`);
  } finally {
    await context.close();
    await server.close();
  }
});
