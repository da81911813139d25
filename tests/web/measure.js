// The web build's figures for the README (scripts/web --measure), in headless Chromium on the
// local server, with the phone screen of the browser tests:
//   - bytes the server sent for a first visit (brotli or gzip where the browser takes it), the
//     service worker's copies included, and the files' own sizes;
//   - the first frame after navigation, median of 5 each: a first visit (empty profile) in a
//     browser just started (navigating at once, so the browser's own start, its GPU process
//     above all, is in the figure) and in one already running (on a blank page for 2 s, as a
//     player's browser is), and a return visit (the service worker's cache);
//   - step-and-draw time of frames of the busiest shipped level (the most holders, then the most
//     balls, read from assets/levels: Hard 760, 14 holders, 48 balls), at rest and with balls in
//     flight (performance.now around each engine step);
//   - the solver's benchmark (bench/solver.cpp, 100 deals, seed 1) built for the page against
//     the native release build on the same deals.
//
//   node tests/web/measure.js [visits|frames|solver] [OTHER_SITE]
// runs one part only; with OTHER_SITE (another build's site folder) the visits take turns
// between the two sites, for figures side by side on a loaded machine.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('fs');
const path = require('path');
const { start } = require('../../apps/web/serve.js');
const { BUILD, ROOT, SITE, GamePage, launch } = require('./support.js');

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const pct = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
const profile = (name) => path.join(BUILD, 'measure-profiles', name);

// One first visit on a fresh profile (`running`: the browser on a blank page for 2 s first), then
// a return visit: the bytes sent, by path, and both first frames.
async function visit(server, name, running) {
  const context = await launch(profile(name));
  try {
    const game = new GamePage(context.pages()[0]);
    if (running) {
      await game.page.goto('about:blank');
      await game.page.waitForTimeout(2000);
    }
    const before = { ...server.stats, byPath: { ...server.stats.byPath } };
    await game.open(server.url);
    const cold = await game.page.evaluate(() => zorvan.firstFrame);
    // The visit ends when the service worker holds every file.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.page.waitForTimeout(500);
    const perFile = {};
    for (const [k, v] of Object.entries(server.stats.byPath)) perFile[k] = v - (before.byPath[k] || 0);
    const bytes = server.stats.bytes - before.bytes;
    await game.reload();
    const warm = await game.page.evaluate(() => zorvan.firstFrame);
    return { bytes, perFile, cold, warm };
  } finally {
    await context.close();
  }
}

async function firstVisits(sites) {
  const runs = sites.map(() => ({ started: [], running: [] }));
  for (let i = 0; i < 5; ++i) {
    for (const running of [false, true]) {
      for (let k = 0; k < sites.length; ++k) {
        runs[k][running ? 'running' : 'started'].push(
          await visit(sites[k].server, `visit-${k}-${i}-${running ? 'running' : 'started'}`, running));
      }
    }
  }
  const ms = (v) => `median ${median(v).toFixed(0)} ms (${v.map((x) => x.toFixed(0)).join(', ')})`;
  sites.forEach(({ dir }, k) => {
    const all = [...runs[k].started, ...runs[k].running];
    const bytes = all.map((r) => r.bytes);
    console.log(`== first visit: ${dir}`);
    console.log(`bytes sent: median ${kb(median(bytes))} (${median(bytes)} bytes) over ${all.length} visits`);
    for (const [p, v] of Object.entries(all[all.length - 1].perFile)) {
      const file = path.join(dir, p === '/' ? 'index.html' : p);
      const own = fs.existsSync(file) ? fs.statSync(file).size : 0;
      console.log(`  ${p.padEnd(22)} ${kb(v).padStart(8)} sent  (file ${kb(own)})`);
    }
    console.log('first frame after navigation:');
    console.log(`  first visit, the browser just started:    ${ms(runs[k].started.map((r) => r.cold))}`);
    console.log(`  first visit, the browser already running: ${ms(runs[k].running.map((r) => r.cold))}`);
    console.log(`  return visit (the service worker's cache): ${ms(all.map((r) => r.warm))}`);
  });
}

// The shipped Hard level with the most holders and, among those, the most balls (the first such).
function busiestLevel() {
  const file = path.join(ROOT, 'assets/levels/Hard.json');
  const levels = JSON.parse(fs.readFileSync(file, 'utf8')).levels;
  if (!levels || levels.length === 0) throw new Error(`${file}: no levels`);
  const balls = (l) => l.map.reduce((n, h) => n + h.values.length, 0);
  let best = levels[0];
  for (const l of levels) {
    if (l.map.length > best.map.length || (l.map.length === best.map.length && balls(l) > balls(best))) best = l;
  }
  return { no: best.no, holders: best.map.length, balls: balls(best) };
}

async function busiestFrames(server) {
  const busiest = busiestLevel();
  const context = await launch(profile('busiest'));
  // A player who has seen the tutorial.
  await context.addInitScript(() => localStorage.setItem('zorvan:prefs/IsFirstTime', 'i0'));
  const game = new GamePage(context.pages()[0]);
  await game.open(`${server.url}?open=Hard:${busiest.no}`);
  const s = await game.until(`Hard ${busiest.no} in play`,
    (st) => st.board && st.board.level === busiest.no && st.board.state === 'Playing');
  const balls = s.board.holders.reduce((n, h) => n + h.length, 0);
  if (s.board.holders.length !== busiest.holders || balls !== busiest.balls) {
    throw new Error(`Hard ${busiest.no} came up with ${s.board.holders.length} holders and ${balls} balls, ` +
      `not its ${busiest.holders} and ${busiest.balls}`);
  }
  await game.page.waitForTimeout(2000);
  const sample = async (ms, during) => {
    await game.page.evaluate(() => { zorvan.frameTimes.length = 0; });
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (during) await during();
      else await game.page.waitForTimeout(100);
    }
    return game.page.evaluate(() => zorvan.frameTimes.slice());
  };
  const report = (what, t) => console.log(`${what}: ${t.length} frames, median ${median(t).toFixed(2)} ms, ` +
    `95th percentile ${pct(t, 0.95).toFixed(2)} ms, max ${Math.max(...t).toFixed(2)} ms`);
  console.log(`== the busiest level (Hard ${busiest.no}: ${s.board.holders.length} holders, ${balls} balls)`);
  report('at rest', await sample(5000));
  // Balls in flight: lift and drop over and over (taps on holders, refused drops included),
  // after as long again of the same, so every picture size is made.
  let k = 0;
  const taps = async () => {
    const p = await game.where(`holder ${k++ % s.board.holders.length}`);
    if (p) await game.page.touchscreen.tap(p.x, p.y);
    await game.page.waitForTimeout(60);
  };
  await sample(5000, taps);
  report('with balls lifted and moving', await sample(5000, taps));
  await context.close();
}

function solverLines(text) {
  return text.split('\n').filter((l) => /median|levels\/s/.test(l));
}

async function solver() {
  const dir = path.join(BUILD, 'bench');
  fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html><meta charset="utf-8"><script>
    var benchLines = [];
    var Module = { arguments: ['100', '1'], print: (t) => benchLines.push(t), printErr: (t) => benchLines.push(t),
      onExit: () => { window.benchDone = true; } };
  </script><script src="zorvan_bench_solver.js"></script>`);
  const server = await start(dir);
  const context = await launch(profile('solver'));
  const page = context.pages()[0];
  await page.goto(server.url);
  await page.waitForFunction(() => window.benchDone === true, null, { timeout: 280000, polling: 500 });
  const web = (await page.evaluate(() => benchLines)).join('\n');
  await context.close();
  await server.close();
  const nativeBench = path.join(ROOT, 'build/release/bench/zorvan_bench_solver');
  const native = spawnSync(nativeBench, ['100', '1'], { encoding: 'utf8' }).stdout || '';
  console.log('== solver (zorvan_bench_solver 100 1): browser, then native');
  const w = solverLines(web);
  const n = solverLines(native);
  for (let i = 0; i < Math.max(w.length, n.length); ++i) {
    console.log(`  web:    ${w[i] || ''}`);
    console.log(`  native: ${n[i] || ''}`);
  }
}

(async () => {
  const only = process.argv[2];
  const other = process.argv[3];
  const server = await start(SITE);
  const sites = [{ dir: SITE, server }];
  if (other) sites.push({ dir: path.resolve(other), server: await start(other) });
  try {
    if (!only || only === 'visits') await firstVisits(sites);
    if (!only || only === 'frames') await busiestFrames(server);
  } finally {
    for (const site of sites) await site.server.close();
  }
  if (!only || only === 'solver') await solver();
  fs.rmSync(path.join(BUILD, 'measure-profiles'), { recursive: true, force: true });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
