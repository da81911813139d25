// The brotli copies of the web build's big files, for the local server (apps/web/serve.js).
//
//   node apps/web/brotli.js FILE...
//
// writes FILE.br beside each FILE at brotli's highest quality: a fifth to a quarter smaller
// than gzip's best, but some seconds a file to make, so it is made once at build time and not
// as the page is served. A file that cannot be read or written stops the build with one line
// naming it.
'use strict';
const fs = require('fs');
const zlib = require('zlib');

function brotli(bytes) {
  return zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

module.exports = { brotli };

if (require.main === module) {
  const files = process.argv.slice(2);
  if (files.length === 0) {
    console.error('usage: node apps/web/brotli.js FILE...');
    process.exit(2);
  }
  for (const file of files) {
    try {
      // Written beside and then moved, so the server never sends half a copy.
      const part = `${file}.br.part`;
      fs.writeFileSync(part, brotli(fs.readFileSync(file)));
      fs.renameSync(part, `${file}.br`);
    } catch (e) {
      console.error(`brotli: ${e.message}`);
      process.exit(1);
    }
  }
}
