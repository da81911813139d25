// A player's first visit on a fresh browser profile: everything the page loads, the service
// worker's copies for playing offline included, comes to at most 2 MB over the wire, each file
// of the site asked for once.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, launch, serve } = require('./support.js');

const LIMIT = 2000000;  // bytes

test('a first visit loads at most 2 MB, each file once, and leaves the game kept offline', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'first-load-profile'));
  try {
    const game = new GamePage(context.pages()[0]);
    await game.open(server.url);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    // The worker's copies come from the browser's own cache after a revalidation.
    const kept = async () => game.page.evaluate(async () => {
      const names = await caches.keys();
      return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
    });
    const end = Date.now() + 20000;
    while ((await kept()) === 0 && Date.now() < end) await game.page.waitForTimeout(100);
    await game.page.waitForTimeout(300);
    const sent = server.stats.bytes;
    const bodies = Object.entries(server.stats.byPath).filter(([, n]) => n > 0);
    const report = bodies.map(([k, n]) => `${k} ${n}`).join(', ');
    assert.ok(sent <= LIMIT, `${sent} bytes sent on a first visit (${report})`);
    // The page's early requests are the ones the game uses: each file comes once.
    for (const [file, n] of Object.entries(server.stats.bodiesByPath)) {
      assert.equal(n, 1, `${file} sent ${n} times (${report})`);
    }
    for (const file of ['/zorvan.wasm', '/zorvan.data', '/zorvan.js']) {
      assert.ok(server.stats.bodiesByPath[file], `${file} never sent (${report})`);
    }
    assert.ok((await kept()) > 0, 'the service worker kept nothing');
  } finally {
    await context.close();
    await server.close();
  }
});
