// The page's CPU at rest (scripts/web --rest), in headless Chromium on the local server with the
// browser tests' phone screen: the CPU time (utime + stime, /proc) of Chromium's processes for
// this profile, by kind (the renderer, the GPU process, the browser, the others), over a window
// with the game at rest on the menu, on level 1 with its timer running, and on level 1 with the
// timer switched off. Nothing asks the page anything during a window. Exits with 1 when a screen
// was not reached or no process of the page was found.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('fs');
const path = require('path');
const { BUILD, GamePage, launch, serve } = require('./support.js');

const SECONDS = Number(process.env.ZORVAN_REST_SECONDS || 10);
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const profile = (name) => path.join(BUILD, 'measure-profiles', name);

function processes() {
  const all = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // Chromium's children write their whole command line into the first argument.
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').join(' ');
      all.set(pid, { ppid: f[1], ticks: Number(f[11]) + Number(f[12]), cmd });
    } catch (e) {
      // gone meanwhile
    }
  }
  return all;
}

// CPU ticks by kind of every process started for the profile folder and of their children.
function ticksByKind(dir) {
  const all = processes();
  const ours = new Set();
  const flag = `--user-data-dir=${dir} `;
  for (const [pid, p] of all) if (`${p.cmd} `.includes(flag)) ours.add(pid);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, p] of all) {
      if (!ours.has(pid) && ours.has(p.ppid)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  const kinds = {};
  for (const pid of ours) {
    const p = all.get(pid);
    const type = (/ --type=(\S+)/.exec(p.cmd) || [null, 'browser'])[1];
    const kind = ['renderer', 'gpu-process', 'browser'].includes(type) ? type : 'other';
    kinds[kind] = kinds[kind] || new Map();
    kinds[kind].set(pid, p.ticks);
  }
  return kinds;
}

async function cpuOver(dir, seconds) {
  const before = ticksByKind(dir);
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = ticksByKind(dir);
  const s = (Date.now() - t0) / 1000;
  const pct = {};
  for (const [kind, pids] of Object.entries(after)) {
    let ticks = 0;
    for (const [pid, t] of pids) ticks += t - ((before[kind] && before[kind].get(pid)) || 0);
    pct[kind] = (ticks / TICK / s) * 100;
  }
  return pct;
}

async function atRest(server, name, prefs, url, reached) {
  const dir = profile(`rest-${name.replace(/\W+/g, '-')}`);
  const context = await launch(dir);
  await context.addInitScript((p) => {
    for (const [k, v] of Object.entries(p)) localStorage.setItem(`zorvan:prefs/${k}`, v);
  }, prefs);
  const game = new GamePage(context.pages()[0]);
  try {
    await game.open(`${server.url}${url}`);
    await game.until(name, reached, 60000);
    await game.settled();
    await game.page.waitForTimeout(3000);
    const pct = await cpuOver(dir, SECONDS);
    const s = await game.state();
    if (!reached(s)) throw new Error(`${name}: left it during the window: ${JSON.stringify(s).slice(0, 500)}`);
    if (!('renderer' in pct)) throw new Error(`${name}: no renderer process of the page found`);
    const kinds = ['renderer', 'gpu-process', 'browser', 'other'];
    const total = kinds.reduce((n, k) => n + (pct[k] || 0), 0);
    console.log(`${name.padEnd(24)} ` + kinds.map((k) => `${k} ${(pct[k] || 0).toFixed(1)} %`).join(', ') +
      `; all ${total.toFixed(1)} % of a core`);
  } finally {
    await context.close();
  }
}

(async () => {
  const server = await serve();
  const seen = { HaveSetupConsent: 'i1', IsFirstTime: 'i0' };
  const inLevel = (timer) => (s) => s.board && s.board.level === 1 && s.board.state === 'Playing' &&
    s.ads.fullScreen === null && (timer ? s.timer && s.timer.running : !(s.timer && s.timer.shown));
  try {
    console.log(`== CPU of the page at rest over ${SECONDS} s (% of one core, by Chromium's processes)`);
    await atRest(server, 'menu', seen, '',
      (s) => s.scene === 'Zorvan_MainMenu' && s.ads.fullScreen === null && s.buttons.some((b) => b.label === 'Play'));
    await atRest(server, 'level, timer running', seen, '?open=Easy:1', inLevel(true));
    await atRest(server, 'level, timer off', { ...seen, TimerEnabled: 'i0' }, '?open=Easy:1', inLevel(false));
  } finally {
    await server.close();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
