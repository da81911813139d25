// The local web server of the web build: serves one folder (the build's site/) on 127.0.0.1.
//
//   node apps/web/serve.js DIR [--port N]     (N 0, the default, takes any free port)
//
// prints "serving DIR on http://127.0.0.1:PORT/" and serves until stopped. Only files inside DIR
// are served (no listings; "/" is index.html); every answer may be revalidated (no-cache with an
// ETag), and JavaScript, WebAssembly, data and page files go compressed to a browser that takes
// it: as the brotli copy the build wrote beside the file (FILE.br, apps/web/brotli.js) when the
// browser takes brotli and the copy is not older than the file, else gzip-compressed here.
// Tests and measurements start it in process with start(dir, port), which also counts the bytes
// sent and the answers with a body, by path.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest']);

// The file a request's path names inside root, or null.
function resolve(root, urlPath) {
  let p;
  try {
    p = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch (e) {
    return null;
  }
  if (p.includes('\0')) return null;
  if (p.endsWith('/')) p += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize('/' + p));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    const real = fs.realpathSync(file);
    if (real !== root && !real.startsWith(root + path.sep)) return null;
    return fs.statSync(real).isFile() ? real : null;
  } catch (e) {
    return null;
  }
}

function start(dir, port = 0) {
  const root = fs.realpathSync(path.resolve(dir));
  const stats = { bytes: 0, requests: 0, byPath: {}, bodiesByPath: {} };
  const gzipped = new Map();  // file -> {mtime, body}

  const server = http.createServer((req, res) => {
    // Counts the bytes of each answer's body as sent (compressed where it was).
    const send = (status, headers, body) => {
      const head = Object.assign({ 'X-Content-Type-Options': 'nosniff' }, headers);
      if (body) head['Content-Length'] = body.length;
      res.writeHead(status, head);
      const sent = req.method === 'HEAD' || !body ? 0 : body.length;
      const key = req.url.split('?')[0];
      stats.requests += 1;
      stats.bytes += sent;
      stats.byPath[key] = (stats.byPath[key] || 0) + sent;
      if (sent > 0) stats.bodiesByPath[key] = (stats.bodiesByPath[key] || 0) + 1;
      res.end(req.method === 'HEAD' ? undefined : body);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      return send(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, Buffer.from('only GET\n'));
    }
    const notFound = () => send(404, { 'Content-Type': 'text/plain' }, Buffer.from('not found\n'));
    const file = resolve(root, req.url);
    if (!file) return notFound();
    // The file may go between the check and the read (a rebuild while serving): a file gone is
    // not found; any other failure is one line on standard error and a 500.
    const unreadable = (e) => {
      if (e.code === 'ENOENT' || e.code === 'ENOTDIR') return notFound();
      console.error(`serve: cannot read ${file}: ${e.message}`);
      return send(500, { 'Content-Type': 'text/plain' }, Buffer.from('cannot read the file\n'));
    };
    let st;
    try {
      st = fs.statSync(file);
    } catch (e) {
      return unreadable(e);
    }
    const ext = path.extname(file);
    const accepts = (name) => COMPRESSED.has(ext) &&
      new RegExp(`\\b${name}\\b`).test(req.headers['accept-encoding'] || '');
    let brotli = null;
    if (accepts('br')) {
      try {
        const b = fs.statSync(`${file}.br`);
        if (b.isFile() && b.mtimeMs >= st.mtimeMs) brotli = `${file}.br`;
      } catch (e) {
        // no copy: gzip
      }
    }
    const gzip = !brotli && accepts('gzip');
    const coding = brotli ? '-br' : gzip ? '-gz' : '';
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${coding}"`;
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) return send(304, headers);
    let body;
    try {
      body = fs.readFileSync(brotli || file);
    } catch (e) {
      return unreadable(e);
    }
    if (brotli) {
      headers['Content-Encoding'] = 'br';
    } else if (gzip) {
      let cached = gzipped.get(file);
      if (!cached || cached.mtime !== st.mtimeMs) {
        cached = { mtime: st.mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
    }
    send(200, headers, body);
  });
  return new Promise((resolveStart, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolveStart({ server, url, stats, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

module.exports = { start, resolve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const dir = args[0];
  const at = args.indexOf('--port');
  const port = at >= 0 ? Number(args[at + 1]) : 0;
  if (!dir || !fs.existsSync(dir) || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node apps/web/serve.js DIR [--port N]');
    process.exit(2);
  }
  start(dir, port).then(({ url }) => {
    console.log(`serving ${path.resolve(dir)} on ${url}`);
  }, (e) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}
