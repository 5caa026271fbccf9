// The page's first view: the main window as the program draws it at its start on the shipped
// settings, shipped in the page (frontends/web/site/first-view.html) so that the browser draws
// it before the module has arrived, with the program's first view operations for a narrow page.
//   node first_view.mjs SITE_DIR OUT          writes the first view the site's program draws
//   node first_view.mjs --check SITE_DIR FILE checks FILE against the program, and the page
// The check: FILE is what the program draws now; with the module held back, at wide pages and
// screens the first view stands where the program then draws its window, with the same texts
// and states, and is taken away for it; it takes no focus and no element of it is named as a
// control. On narrow pages the page's own window stands before the program runs, the program
// keeps it, and a tap made before it ran does what it does after. Nothing is drawn before the
// program with other settings in storage; a second visit with what the program left draws it;
// without the module the page says it could not start, without JavaScript that it needs it.
import { readFile, writeFile } from 'node:fs/promises';
import { serve, launch, settle } from './browser.mjs';

const args = process.argv.slice(2);
const check = args[0] === '--check';
if (check) args.shift();
const [site, file] = args;
if (!site || !file) {
  console.error('usage: node first_view.mjs [--check] SITE_DIR FILE');
  process.exit(2);
}
const kRefresh = `node tests/web/first_view.mjs build/web/site frontends/web/site/first-view.html`;

const server = await serve(site);
const browser = await launch();
const failures = [];
const fail = (text) => failures.push(text);

// A page of the site in a fresh context; the module is held back until `release()`.
async function open({ width = 1280, height = 800, screen = null, storage = null, touch = false,
                      hold = false, query = '' } = {}) {
  const options = { viewport: { width, height }, screen: screen || { width, height } };
  if (touch) Object.assign(options, { deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const context = await browser.newContext({ ...options, serviceWorkers: 'block' });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  if (storage) {
    await page.addInitScript((s) => {
      if (sessionStorage.getItem('set')) return;
      sessionStorage.setItem('set', '1');
      for (const [k, v] of Object.entries(s)) localStorage.setItem(k, v);
    }, storage);
  }
  await page.addInitScript(watchSwap, viewOf.toString());
  let release = () => {};
  if (hold) {
    const gate = new Promise((resolve) => { release = resolve; });
    await page.route('**/kestrane.wasm', async (route) => { await gate; await route.continue(); });
  }
  await page.goto(server.url + 'index.html' + query);
  await page.waitForFunction(() => window.kestrane !== undefined);
  return { context, page, problems, release: () => release() };
}

const started = (page) => page.waitForFunction(() => window.kestrane.applied > 0)
  .then(() => settle(page));

// A window as the page draws it: its place and each named element's text or state.
function viewOf(named) {
  const root = named === 'data-first-view'
    ? document.querySelector('#first-view > .window')
    : document.querySelector('[data-form][role=application]');
  if (!root) return null;
  const r = root.getBoundingClientRect();
  const texts = {};
  for (const el of root.querySelectorAll(`[${named}]`)) {
    const input = el.matches('input, select, textarea') ? el : el.querySelector('input, select');
    texts[el.getAttribute(named)] = input
      ? (input.type === 'radio' || input.type === 'checkbox' ? String(input.checked) : input.value)
      : el.textContent;
  }
  return { rect: [r.left, r.top, r.width, r.height], texts };
}
// The program's window as it stands when the first view is taken away (before that is drawn).
function watchSwap(viewOf) {
  let seen = false;
  new MutationObserver((changes, observer) => {
    if (document.getElementById('first-view')) seen = true;
    if (!seen || document.getElementById('first-view')) return;
    window.__atSwap = eval(`(${viewOf})`)('data-control');
    observer.disconnect();
  }).observe(document, { childList: true, subtree: true });
}

const kRecord = '?record-first-view';
if (!check) {
  const { context, page, problems } = await open({ query: kRecord });
  await started(page);
  const view = await page.evaluate(() => window.kestrane.firstView());
  if (!view) throw new Error('the page drew no main window');
  await writeFile(file, view);
  console.log(`${file}: ${view.length} characters`);
  if (problems.length) console.log(problems.join('\n'));
  await context.close();
} else {
  const shipped = await readFile(file, 'utf8');
  // What the program draws now at its start, and the storage it leaves.
  {
    const { context, page, problems } = await open({ query: kRecord });
    await started(page);
    const view = await page.evaluate(() => window.kestrane.firstView());
    if (view !== shipped) {
      const at = [...view].findIndex((ch, i) => ch !== shipped[i]);
      fail(`${file} is not the window the program draws at its start (first difference at ` +
           `${at}: "${view.slice(at, at + 60)}" against "${shipped.slice(at, at + 60)}"); ` +
           `after the change is meant, make it again: ${kRefresh}`);
    }
    failures.push(...problems);
    await context.close();
  }

  // [viewport, screen]: the window scaled to fill the page, or held at its largest scale
  // on a large page, placed from where the program centres it on the screen.
  const kWide = [
    [[1280, 800], [1280, 800]],
    [[1920, 1080], [1920, 1080]],
    [[1024, 768], [1366, 768]],
    [[1200, 700], [2560, 1440]],
    [[3840, 2160], [3840, 2160]],
  ];
  for (const [[width, height], [sw, sh]] of kWide) {
    const at = `${width}x${height} on a ${sw}x${sh} screen`;
    const { context, page, problems, release } =
      await open({ width, height, screen: { width: sw, height: sh }, hold: true });
    const before = await page.evaluate(`(${viewOf})('data-first-view')`);
    const named = await page.evaluate(() => document.querySelectorAll('[data-control], [data-form]').length);
    if (!before) {
      fail(`${at}: no first view`);
      await context.close();
      continue;
    }
    if (named !== 0) fail(`${at}: ${named} elements named as controls or windows before the program runs`);
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.closest('#first-view') !== null);
    if (focused) fail(`${at}: Tab moved the focus into the first view`);
    const hidden = await page.evaluate(() => {
      const v = document.getElementById('first-view');
      return v.inert && v.getAttribute('aria-hidden') === 'true';
    });
    if (!hidden) fail(`${at}: the first view is not inert and hidden from assistive technology`);
    release();
    await started(page);
    const left = await page.evaluate(() => document.querySelectorAll('#first-view, [data-first-view]').length);
    if (left !== 0) fail(`${at}: the first view stays once the program has drawn its window`);
    // The program's window where the first view was and showing what it showed, both when it
    // takes the first view's place and once it has settled.
    const swap = await page.evaluate(() => window.__atSwap);
    const settled = await page.evaluate(`(${viewOf})('data-control')`);
    for (const [when, after] of [['when it replaces it', swap], ['settled', settled]]) {
      if (!after) {
        fail(`${at}: no program's window ${when}`);
        continue;
      }
      const far = before.rect.map((v, i) => Math.abs(v - after.rect[i]));
      if (Math.max(...far) > 0.5) {
        fail(`${at}: the first view at ${before.rect.map((v) => v.toFixed(1))}, the program's ` +
             `window ${when} at ${after.rect.map((v) => v.toFixed(1))}`);
      }
      const names = Object.keys(after.texts);
      if (names.length < 20) fail(`${at}: ${names.length} controls in the program's window`);
      for (const name of names) {
        if (before.texts[name] !== after.texts[name]) {
          fail(`${at}: ${name} shows "${before.texts[name]}" in the first view, ` +
               `"${after.texts[name]}" in the program's window ${when}`);
        }
      }
    }
    failures.push(...problems.map((p) => `${at}: ${p}`));
    await context.close();
  }

  // A narrow page: no first view, but the page's own window made from the program's first
  // operations, taking input before the program runs; the program keeps that window, and a
  // tap made before it ran does what it does after.
  const kNarrow = [
    ['a phone', { width: 390, height: 844, touch: true }],
    ['a phone on its side', { width: 844, height: 390, touch: true }],
    ['a tablet', { width: 600, height: 900, touch: true }],
    ['800x600', { width: 800, height: 600 }],
  ];
  const tapped = async (page, touch) => {
    const option = page.locator('[data-control="SPh"]');
    await (touch ? option.tap() : option.click());
  };
  for (const [what, options] of kNarrow) {
    const { context, page, problems, release } = await open({ ...options, hold: true });
    const shown = await page.evaluate(() => document.getElementById('first-view') !== null);
    if (shown) fail(`${what}: the first view is drawn`);
    const before = await page.evaluate(`(${viewOf})('data-control')`);
    if (!before) {
      fail(`${what}: no window before the program runs`);
      await context.close();
      continue;
    }
    await page.evaluate(() => { window.__made = document.querySelector('[data-form][role=application]'); });
    release();
    await started(page);
    const kept = await page.evaluate(() => window.__made === document.querySelector('[data-form][role=application]'));
    if (!kept) fail(`${what}: the program made its window again`);
    const after = await page.evaluate(`(${viewOf})('data-control')`);
    const far = before.rect.map((v, i) => Math.abs(v - after.rect[i]));
    if (Math.max(...far) > 0.5) {
      fail(`${what}: the window at ${before.rect.map((v) => v.toFixed(1))} before the program ` +
           `ran, at ${after.rect.map((v) => v.toFixed(1))} after`);
    }
    for (const name of Object.keys(after.texts)) {
      if (before.texts[name] !== after.texts[name]) {
        fail(`${what}: ${name} showed "${before.texts[name]}" before the program ran, ` +
             `"${after.texts[name]}" after`);
      }
    }
    failures.push(...problems.map((p) => `${what}: ${p}`));
    await context.close();
    // "1 - Phase" tapped before the program runs, and after.
    const states = [];
    for (const early of [true, false]) {
      const run = await open({ ...options, hold: early });
      if (early) {
        await tapped(run.page, options.touch);
        run.release();
      }
      await started(run.page);
      if (!early) await tapped(run.page, options.touch);
      await settle(run.page);
      states.push(await run.page.evaluate(`(${viewOf})('data-control')`));
      failures.push(...run.problems.map((p) => `${what}: ${p}`));
      await run.context.close();
    }
    const [early, late] = states;
    if (early.texts.SPh !== 'true') fail(`${what}: "1 - Phase" tapped before the program ran is not chosen`);
    for (const name of Object.keys(late.texts)) {
      if (early.texts[name] !== late.texts[name]) {
        fail(`${what}: after "1 - Phase" tapped before the program ran ${name} shows ` +
             `"${early.texts[name]}", after it ran "${late.texts[name]}"`);
      }
    }
  }

  // Settings the user changed: nothing drawn before the program runs.
  const changed = { 'Kestrane/KT32.ini': (await readFile(new URL('../../packaging/KT32.ini', import.meta.url), 'latin1')).replace(/\d/, '9') };
  for (const [what, options] of [['other settings in storage', {}],
                                 ['other settings in storage, a phone', kNarrow[0][1]]]) {
    const { context, page, problems, release } = await open({ ...options, storage: changed, hold: true });
    const drawn = await page.evaluate(() => document.querySelectorAll('#first-view, [data-form]').length);
    if (drawn) fail(`${what}: a window is drawn before the program runs`);
    release();
    await started(page);
    failures.push(...problems.map((p) => `${what}: ${p}`));
    await context.close();
  }

  // The module not to be had: the window drawn before it is taken away, and the page says so.
  for (const [what, options, file] of [['a wide page', {}, 'kestrane.wasm'],
                                       ['a phone', kNarrow[0][1], 'kestrane.wasm'],
                                       ['a phone, no loader', kNarrow[0][1], 'kestrane.js']]) {
    const { context, page } = await open({ ...options, hold: true });
    await page.unroute('**/kestrane.wasm');
    await page.route(`**/${file}`, (route) => route.abort());
    await page.reload();
    const note = await page.waitForFunction(() => {
      const p = document.querySelector('p.ended');
      return p && p.textContent;
    }, null, { timeout: 10000 }).then((h) => h.jsonValue()).catch(() => null);
    const drawn = await page.evaluate(() => document.querySelectorAll('#first-view, [data-form]').length);
    if (note !== 'Kestrane could not start in this browser. Reload the page to try again.' || drawn) {
      fail(`${what}, ${file} not loaded: ${drawn} windows drawn, the page says "${note}"`);
    }
    await context.close();
  }

  // No JavaScript: no first view, and the page says what it needs.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
                                               javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(server.url + 'index.html');
    const drawn = await page.locator('#first-view').isVisible();
    const text = (await page.locator('body').innerText()).trim();
    if (drawn || text !== 'Kestrane needs JavaScript and WebAssembly.') {
      fail(`without JavaScript: the first view ${drawn ? 'drawn' : 'not drawn'}, the page says "${text}"`);
    }
    await context.close();
  }

  // A second visit, storage holding what the program left at the first: drawn.
  {
    const { context, page, problems } = await open();
    await started(page);
    await page.route('**/kestrane.wasm', () => {});  // held for good
    await page.reload();
    await page.waitForFunction(() => window.kestrane !== undefined);
    const shown = await page.evaluate(() => document.getElementById('first-view') !== null);
    if (!shown) fail('a second visit with the settings the program left: no first view');
    failures.push(...problems.map((p) => `second visit: ${p}`));
    await context.close();
  }
  if (failures.length) {
    console.error(failures.join('\n'));
  } else {
    console.log(`${file}: the program's first view; drawn and replaced where it must be, at ` +
                `${kWide.length} wide pages and screens; on ${kNarrow.length} narrow ones the ` +
                'page\'s own window from the program\'s first operations');
  }
}
await browser.close();
await server.close();
process.exit(failures.length ? 1 : 0);
