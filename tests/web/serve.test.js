// The local server serves only the files of its folder, compressed where the browser takes it,
// answers a revalidation with 304, sends the build's brotli copies where they are fresh, and keeps
// serving when a file goes while it is being served.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { test } = require('node:test');
const { brotli } = require('../../apps/web/brotli.js');
const { start } = require('../../apps/web/serve.js');

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('serves the folder and nothing outside it', async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvan-serve-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(site);
  fs.writeFileSync(path.join(top, 'secret.txt'), 'outside');
  fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'game.js'), 'var x = 1;'.repeat(100));
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link.txt'));
  const server = await start(site);
  try {
    const cases = [
      ['/', 200, '<p>page</p>'],
      ['/index.html?open=Hard:1', 200, '<p>page</p>'],
      ['/../secret.txt', 404],
      ['/%2e%2e/secret.txt', 404],
      ['/..%2fsecret.txt', 404],
      ['/link.txt', 404],  // a link that leads out
      ['/nothing', 404],
      ['/%00', 404],
      ['/%E0%A4%A', 404],  // not a valid escape
    ];
    for (const [url, status, body] of cases) {
      const r = await get(server.url.replace(/\/$/, '') + url);
      assert.equal(r.status, status, url);
      if (body) assert.equal(r.body.toString(), body, url);
      if (status === 404) assert.ok(!r.body.toString().includes('outside'), url);
    }
    const js = await get(`${server.url}game.js`, { 'Accept-Encoding': 'gzip' });
    assert.equal(js.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(js.body).toString(), 'var x = 1;'.repeat(100));
    const again = await get(`${server.url}game.js`, { 'Accept-Encoding': 'gzip', 'If-None-Match': js.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
  } finally {
    await server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
});

test('a file that goes between its check and its read is not found, and the server keeps serving', async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvan-serve-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'zorvan.data'), 'old build');
  // A rebuild while serving: the file is removed right after the server has looked at it.
  const gone = fs.realpathSync(path.join(site, 'zorvan.data'));
  const statSync = fs.statSync;
  fs.statSync = function (file, ...rest) {
    const st = statSync.call(this, file, ...rest);
    if (file === gone && fs.existsSync(gone)) fs.unlinkSync(gone);
    return st;
  };
  const server = await start(site);
  try {
    const r = await get(`${server.url}zorvan.data`, { 'Accept-Encoding': 'gzip' });
    assert.equal(r.status, 404);
    assert.equal(r.body.toString(), 'not found\n');
    const page = await get(server.url);
    assert.equal(page.status, 200);
    assert.equal(page.body.toString(), '<p>page</p>');
  } finally {
    fs.statSync = statSync;
    await server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

test('the build\'s brotli copy goes to a browser that takes brotli, unless it is older than its file', async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvan-serve-'));
  const text = 'var x = 1;'.repeat(100);
  fs.writeFileSync(path.join(site, 'fresh.js'), text);
  fs.writeFileSync(path.join(site, 'fresh.js.br'), brotli(Buffer.from(text)));
  fs.writeFileSync(path.join(site, 'stale.js.br'), brotli(Buffer.from('var old;')));
  fs.writeFileSync(path.join(site, 'stale.js'), text);
  const later = new Date(Date.now() + 5000);
  fs.utimesSync(path.join(site, 'stale.js'), later, later);
  const server = await start(site);
  try {
    const cases = [
      ['fresh.js', 'gzip, deflate, br, zstd', 'br'],
      ['fresh.js', 'gzip', 'gzip'],
      ['stale.js', 'gzip, br', 'gzip'],
    ];
    const etags = new Set();
    for (const [file, accept, coding] of cases) {
      const r = await get(`${server.url}${file}`, { 'Accept-Encoding': accept });
      assert.equal(r.headers['content-encoding'], coding, `${file} for ${accept}`);
      const body = coding === 'br' ? zlib.brotliDecompressSync(r.body) : zlib.gunzipSync(r.body);
      assert.equal(body.toString(), text, `${file} for ${accept}`);
      etags.add(r.headers.etag);
    }
    assert.equal(etags.size, cases.length, 'each coding has its own ETag');
  } finally {
    await server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
