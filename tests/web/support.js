// What the browser tests share: the local server on the web build's site, Debian's Chromium
// through Playwright's core in a phone-sized touch screen, and the game's own answers about
// itself (the automation driver's questions that run no frame, apps/web/main.cpp).
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { start } = require('../../apps/web/serve.js');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.ZORVAN_WEB_BUILD || path.join(ROOT, 'build/web');
const SITE = path.join(BUILD, 'site');
const ARTEFACTS = path.join(BUILD, 'test-artefacts');
const CHROMIUM = process.env.ZORVAN_CHROMIUM || '/usr/bin/chromium';

// A phone in portrait: 360 x 640 CSS pixels at a device pixel ratio of 3.
const PHONE = { width: 360, height: 640, scale: 3 };

// The first move of each stored shortest solution of a mode's levels.
function storedSolution(mode, level) {
  const file = path.join(ROOT, 'assets/levels', `${mode}.solutions.json`);
  const entry = JSON.parse(fs.readFileSync(file, 'utf8')).levels[level - 1];
  return entry.moves.map((m) => (Array.isArray(m) ? { from: m[0], to: m[1] } : m));
}

// Chromium on the profile folder: a fresh one, or with { keep: true } the one left there (a
// browser started again); { locale: 'de-DE' } gives the browser that language (its
// navigator.languages).
async function launch(profileDir, { keep = false, locale } = {}) {
  if (!keep) fs.rmSync(profileDir, { recursive: true, force: true });
  return chromium.launchPersistentContext(profileDir, {
    executablePath: CHROMIUM,
    headless: true,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
    ...(locale ? { locale } : {}),
    // WebGL without a GPU: Chromium's software rasteriser.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run'],
  });
}

const atRest = (s) => s.panels.every((p) => p.state === 'Show' || p.state === 'Hide');

// One page of the game with everything it logs kept in order.
class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.lines.push(`[pageerror] ${e.message}`));
  }

  async open(url) {
    this.lines.length = 0;
    await this.page.goto(url);
    await this.firstFrame();
  }
  async reload() {
    this.lines.length = 0;
    await this.page.reload();
    await this.firstFrame();
  }
  async firstFrame() {
    await this.page.waitForFunction(() => window.zorvan && zorvan.firstFrame !== null, null,
      { timeout: 30000 });
  }

  // The driver's answer to a question ("state", "where Play", "where holder 2").
  async ask(line) {
    return this.page.evaluate((l) => Module.ccall('zorvan_driver', 'string', ['string'], [l]), line);
  }
  async state() {
    const answer = await this.ask('state');
    assert.match(answer, /^ok \{/, answer);
    return JSON.parse(answer.slice(3));
  }
  // Where a player taps for `what` in CSS pixels of the page, or null when it cannot be tapped.
  async where(what) {
    const answer = await this.ask(`where ${what}`);
    const m = /^ok (\S+) (\S+)$/.exec(answer);
    if (!m) return null;
    return this.page.evaluate(([x, y]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
    }, [Number(m[1]), Number(m[2])]);
  }
  // Waits until `what` can be tapped; its point.
  async reachable(what, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const p = await this.where(what);
      if (p) return p;
      if (Date.now() > end) {
        throw new Error(`"${what}" never became tappable: ${await this.ask(`where ${what}`)}`);
      }
      await this.page.waitForTimeout(100);
    }
  }
  // Waits until no panel is coming or going, as a player waits for the screen to settle.
  async settled() {
    return this.until('the panels at rest', atRest);
  }
  // Waits until the game has run `n` more frames (what was tapped has been read).
  async frames(n) {
    const from = (await this.state()).frame;
    await this.until(`${n} frames`, (s) => s.frame >= from + n);
  }
  // Where `what` can be tapped once the screen has settled (the panels at rest).
  async settledPoint(what, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (atRest(await this.state())) {
        const p = await this.where(what);
        if (p) return p;
      }
      if (Date.now() > end) {
        throw new Error(`"${what}" never became tappable: ${await this.ask(`where ${what}`)}`);
      }
      await this.page.waitForTimeout(100);
    }
  }
  // A finger's tap (touch start and end) on what the driver names, once the screen has settled;
  // it returns when the game has read it.
  async tap(what) {
    const p = await this.settledPoint(what);
    await this.page.touchscreen.tap(p.x, p.y);
    await this.frames(2);
    return p;
  }
  // The same with the mouse.
  async click(what) {
    const p = await this.settledPoint(what);
    await this.page.mouse.click(p.x, p.y);
    await this.frames(2);
    return p;
  }
  async until(what, test, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
      const s = await this.state();
      if (test(s)) return s;
      if (Date.now() > end) throw new Error(`waited in vain for ${what}; state: ${JSON.stringify(s).slice(0, 1500)}`);
      await this.page.waitForTimeout(100);
    }
  }
  // Keeps a picture of the page in the artefacts folder.
  async picture(name) {
    fs.mkdirSync(ARTEFACTS, { recursive: true });
    const file = path.join(ARTEFACTS, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }
  // The game's own log lines ("[info] ...") since the page was opened.
  logLines() {
    return this.lines.filter((l) => /^\[(info|warning|error)\] /.test(l));
  }
}

async function serve() {
  assert.ok(fs.existsSync(path.join(SITE, 'sw.js')), `no web build in ${SITE}: run scripts/web`);
  return start(SITE);
}

module.exports = { ROOT, BUILD, SITE, ARTEFACTS, PHONE, GamePage, launch, serve, storedSolution };
