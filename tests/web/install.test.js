// The page installs as an app: Chromium finds nothing missing in its manifest, which names the
// game, opens standalone in portrait and brings icons of 192 and 512 pixels, one maskable, each
// a PNG of the size it says.
'use strict';
const assert = require('node:assert/strict');
const path = require('path');
const { test } = require('node:test');
const { BUILD, GamePage, launch, serve } = require('./support.js');

test('Chromium reports the page installable, with the app icons its manifest names', async () => {
  const server = await serve();
  const context = await launch(path.join(BUILD, 'install-profile'));
  try {
    const game = new GamePage(context.pages()[0]);
    await game.open(server.url);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(game.page);
    // The browser checks the manifest and the worker a moment after the page has loaded.
    let errors = null;
    const end = Date.now() + 20000;
    do {
      ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await game.page.waitForTimeout(250);
    } while (Date.now() < end);
    assert.deepEqual(errors, [], `installability errors: ${JSON.stringify(errors)}`);

    const { url, errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
    assert.ok(url.endsWith('/manifest.webmanifest'), url);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.ok(manifest.theme_color && manifest.background_color);
    const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
    assert.deepEqual(sizes, ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of manifest.icons) {
      const size = await game.page.evaluate(async (src) => {
        const image = await createImageBitmap(await (await fetch(src)).blob());
        return `${image.width}x${image.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes, `${icon.src} is ${size}`);
    }
  } finally {
    await context.close();
    await server.close();
  }
});
