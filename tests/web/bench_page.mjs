// A benchmark, not a test: the browser program beside its floor, measured in one run of headless
// Chromium. The floor is a static page with the same elements at the same places with the same
// captions (the calculator window's elements as the program made them, saved with the style
// sheet and no script), doing nothing. Prints figures:
// - the transfer size of everything the first visit loads, raw and gzip-compressed;
// - navigation to the first result shown (the current field's text, at the next animation frame)
//   beside the floor's first paint, over ROUNDS visits of each in turn (and the program's own
//   window drawn, both pages' first contentful paint, and the floor's field by the same
//   measure as the program's);
// - a key to its result painted: from the key's event to the next animation frame after the
//   mirror wrote the power's new text (median, 90th percentile);
// - idle: timer and animation-frame callbacks over 10 s while nothing changes (focus on a
//   button, so no caret blinks);
// - memory: the page's JS heap and the module's memory, beside the floor's heap.
// Usage: node bench_page.mjs SITE_DIR [KEYS] [IDLE_SECONDS] [ROUNDS]
import { mkdtemp, cp, writeFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { serve, launch, settle } from './browser.mjs';

const [siteDir, keyCount = '200', idleSeconds = '10', startRounds = '15'] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node bench_page.mjs SITE_DIR [KEYS] [IDLE_SECONDS] [ROUNDS]');
  process.exit(2);
}
const folder = await mkdtemp(path.join(tmpdir(), 'kestrane-bench-'));
await cp(siteDir, folder, { recursive: true });
const server = await serve(folder);
const browser = await launch();
const viewport = { width: 1280, height: 800 };

// Counts the callbacks of timers and animation frames that the page runs; with `firstResult`,
// notes the first result shown: the window shown with the current field's text as the program
// formats it ("10.0" of the shipped settings), at the next animation frame.
const counting = (firstResult) => {
  const counts = { timeout: 0, interval: 0, frame: 0 };
  window.__counts = counts;
  const wrap = (name, key) => {
    const original = window[name];
    window[name] = function (f, ...rest) {
      if (typeof f !== "function") return original.call(window, f, ...rest);
      return original.call(window, function (...a) { counts[key] += 1; return f.apply(this, a); },
                           ...rest);
    };
  };
  wrap('setTimeout', 'timeout');
  wrap('setInterval', 'interval');
  wrap('requestAnimationFrame', 'frame');
  if (!firstResult) return;
  const frame = window.requestAnimationFrame;
  // The field shown: the program's, or the first view's (the page's picture of the window
  // until the program draws its own).
  const shown = (selector) => {
    const field = document.querySelector(selector);
    return field && field.value !== '' && !field.closest('[hidden]');
  };
  const look = () => {
    if (window.__firstResult === undefined &&
        shown('[data-control="A"], #first-view [data-first-view="A"]')) {
      frame(() => { window.__firstResult = performance.now(); });
    }
    if (shown('[data-control="A"]')) {
      frame(() => { window.__programDrawn = performance.now(); });
      return;
    }
    frame(look);
  };
  frame(look);
};

// Opens URL in a fresh context; resolves with the page and the bytes of every response.
async function visit(url, { firstResult = false } = {}) {
  const context = await browser.newContext({ viewport, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(counting, firstResult);
  const bodies = [];
  page.on('response', async (response) => {
    try {
      bodies.push({ url: response.url(), bytes: await response.body() });
    } catch {
      // a response without a body
    }
  });
  await page.goto(url);
  return { context, page, bodies };
}

// The paint entries, once the first contentful paint is among them (it is reported a frame or
// more after the paint itself).
const paints = async (page) => {
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
                             null, { timeout: 10000 }).catch(() => {});
  return page.evaluate(() => Object.fromEntries(
    performance.getEntriesByType('paint').map((e) => [e.name, e.startTime])));
};

const idle = async (page) => {
  await page.evaluate(() => {
    window.__counts.timeout = 0;
    window.__counts.interval = 0;
    window.__counts.frame = 0;
  });
  await page.waitForTimeout(Number(idleSeconds) * 1000);
  return page.evaluate(() => ({ ...window.__counts }));
};

const heap = async (page) => {
  const cdp = await page.context().newCDPSession(page);
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  await cdp.detach();
  return usedSize;
};

// ---- the program ----
const program = await visit(server.url + 'index.html', { firstResult: true });
const { page } = program;
await page.waitForFunction(() => window.__firstResult !== undefined, null, { timeout: 30000 });
await page.waitForFunction(() => window.kestrane !== undefined);
await settle(page);
const firstResult = await page.evaluate(() => window.__firstResult);
const programPaints = await paints(page);
// The floor: the calculator window's elements as they stand now, with the style sheet only.
const floorHtml = await page.evaluate(() => {
  const desk = document.getElementById('desk').cloneNode(true);
  for (const el of desk.querySelectorAll('dialog, .notepad')) el.remove();
  // The field's texts as attributes, so that the static page shows them.
  const live = document.getElementById('desk').querySelectorAll('input[type=text], textarea');
  const copies = desk.querySelectorAll('input[type=text], textarea');
  live.forEach((el, i) => {
    if (copies[i].tagName === 'TEXTAREA') copies[i].textContent = el.value;
    else copies[i].setAttribute('value', el.value);
  });
  for (const c of desk.querySelectorAll('canvas')) c.remove();
  return `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Kestrane</title>` +
    `<link rel="stylesheet" href="kestrane.css"></head><body>${desk.outerHTML}</body></html>`;
});
await writeFile(path.join(folder, 'floor.html'), floorHtml);

// Keys to their result painted: the key's event to the next animation frame after the power's
// new text (the clock paced as a user's).
// The voltage 208 and 2081 in turn: a digit typed at its end, then taken back.
await page.locator('[data-control="V"]').click();
await page.keyboard.press('End');
await settle(page);
const keys = [];
let missed = 0;
for (let i = 0; i < Number(keyCount); ++i) {
  await page.evaluate(() => {
    const power = document.querySelector('[data-control="W"]');
    window.__before = power.value;
    document.addEventListener('keydown', (e) => { window.__keyAt = e.timeStamp; },
                              { once: true, capture: true });
  });
  await page.keyboard.press(i % 2 === 0 ? '1' : 'Backspace');
  const time = await page.evaluate(() => new Promise((resolve) => {
    const power = document.querySelector('[data-control="W"]');
    const look = () => {
      if (power.value !== window.__before) {
        requestAnimationFrame((t) => resolve(t - window.__keyAt));
      } else if (performance.now() - window.__keyAt > 2000) {
        resolve(null);
      } else {
        setTimeout(look, 0);
      }
    };
    look();
  }));
  if (time === null) ++missed; else keys.push(time);
}
keys.sort((a, b) => a - b);
const q = (p) => keys[Math.min(keys.length - 1, Math.floor(p * keys.length))];

// Idle, the focus on a button.
await page.locator('[data-control="CmdAbout"]').focus();
await settle(page);
const programIdle = await idle(page);
const programHeap = await heap(page);
const moduleMemory = await page.evaluate(() => (window.Module && Module.HEAP8
  ? Module.HEAP8.buffer.byteLength : null));
const programBytes = program.bodies.filter((b) => !b.url.endsWith('floor.html'));
await program.context.close();

// ---- navigation to the first result, the program and the floor in turn ----
// One visit of each per round, in the order A B, B A, ... so that a load that rises or falls
// weighs on both; the ratio is the median of the rounds'.
const rounds = [];
for (let i = 0; i < Number(startRounds); ++i) {
  const round = {};
  for (const which of i % 2 === 0 ? ['program', 'floor'] : ['floor', 'program']) {
    const v = await visit(server.url + (which === 'program' ? 'index.html' : 'floor.html'),
                          { firstResult: true });
    if (which === 'program') {
      await v.page.waitForFunction(() => window.__programDrawn !== undefined, null,
                                   { timeout: 30000 });
      Object.assign(round, await v.page.evaluate(() => ({
        first: window.__firstResult, drawn: window.__programDrawn })));
    } else {
      await v.page.waitForLoadState('load');
      round.floor = (await paints(v.page))['first-paint'];
    }
    await v.context.close();
  }
  rounds.push(round);
}
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const m = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
};

// ---- the floor ----
const floor = await visit(server.url + 'floor.html', { firstResult: true });
await floor.page.waitForLoadState('load');
await floor.page.waitForFunction(() => window.__firstResult !== undefined);
await floor.page.waitForTimeout(300);
const floorPaints = await paints(floor.page);
const floorFirstResult = await floor.page.evaluate(() => window.__firstResult);
const floorIdle = await idle(floor.page);
const floorHeap = await heap(floor.page);
await floor.context.close();

// ---- the figures ----
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
let raw = 0;
let gz = 0;
console.log('first visit (service worker blocked, so that each file is counted once):');
for (const { url, bytes } of programBytes) {
  const z = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += z;
  console.log(`  ${new URL(url).pathname.padEnd(24)} ${String(bytes.length).padStart(9)} B, ` +
              `gzip ${String(z).padStart(8)} B`);
}
console.log(`  all: ${kb(raw)}, gzip ${kb(gz)} (limit 400 KB)`);
const ratios = rounds.map((r) => r.first / r.floor);
console.log(`navigation to the first result shown (${rounds.length} rounds, the medians): ` +
            `${median(rounds.map((r) => r.first)).toFixed(1)} ms; the floor's first paint ` +
            `${median(rounds.map((r) => r.floor)).toFixed(1)} ms: ${median(ratios).toFixed(2)}x ` +
            `(limit 1.2x; rounds ${Math.min(...ratios).toFixed(2)} to ${Math.max(...ratios).toFixed(2)}x)`);
console.log(`  the program's own window drawn (it takes input from then): ` +
            `${median(rounds.map((r) => r.drawn)).toFixed(1)} ms; before it the page's first view`);
console.log(`  the first visit alone: the first result ${firstResult.toFixed(1)} ms, the floor's ` +
            `first paint ${floorPaints['first-paint'].toFixed(1)} ms`);
console.log(`  the floor's field by the program's measure (its text seen, the next animation ` +
            `frame): ${floorFirstResult.toFixed(1)} ms`);
const fcp = (paints) => paints['first-contentful-paint']?.toFixed(1) ?? 'not reported';
console.log(`  first contentful paint: the program ${fcp(programPaints)} ms, the floor ${fcp(floorPaints)} ms`);
console.log(`a key to its result painted (${keys.length} keys): median ${q(0.5).toFixed(2)} ms, ` +
            `90th percentile ${q(0.9).toFixed(2)} ms, slowest ${keys[keys.length - 1].toFixed(2)} ms ` +
            `(limit 16 ms at the median)${missed ? `; ${missed} keys changed nothing` : ''}`);
console.log(`idle ${idleSeconds} s: the program ${JSON.stringify(programIdle)}, the floor ` +
            `${JSON.stringify(floorIdle)}`);
console.log(`memory: the program's JS heap ${kb(programHeap)}, its module's memory ` +
            `${moduleMemory === null ? 'unknown' : kb(moduleMemory)}; the floor's JS heap ${kb(floorHeap)}`);
await browser.close();
await server.close();
await rm(folder, { recursive: true, force: true });
