// The pars of the web build: a mode's stored solutions less their moves and scores.
//
//   node apps/web/pars.js SOLUTIONS OUT
//
// reads a level file's stored solutions (assets/levels/<Mode>.solutions.json) and writes OUT in
// the same form with only what the catalogue reads of it, each level's "no" and "length" (its
// par), one level a line. The page ships these in place of the whole files, which would be a
// fifth of its data. A file that cannot be read or lacks the levels list stops the build with
// one line naming it.
'use strict';
const fs = require('fs');

function pars(text, file) {
  let levels;
  try {
    levels = JSON.parse(text).levels;
  } catch (e) {
    throw new Error(`${file}: ${e.message}`);
  }
  if (!Array.isArray(levels)) throw new Error(`${file}: no "levels" list`);
  const lines = levels.map((l) => JSON.stringify({ no: l && l.no, length: l && l.length }));
  return `{"levels":[\n${lines.join(',\n')}\n]}\n`;
}

module.exports = { pars };

if (require.main === module) {
  const [from, to] = process.argv.slice(2);
  if (!from || !to) {
    console.error('usage: node apps/web/pars.js SOLUTIONS OUT');
    process.exit(2);
  }
  try {
    fs.writeFileSync(to, pars(fs.readFileSync(from, 'utf8'), from));
  } catch (e) {
    console.error(`pars: ${e.message}`);
    process.exit(1);
  }
}
