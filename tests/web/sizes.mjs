// The browser program at the sizes of the screens it meets, measured as the page lays it out:
// where the design's window, scaled to fill the page, keeps its text at 12 CSS px and its
// targets at 24 x 24 CSS px (or with the room about them), the window keeps its design; where
// it would not, the page is a narrow one with the rules for a thumb (layout.mjs). The disclaimer,
// the longest window, opened from About, the configuration dialog and a message box all of it
// on the page at every size, the box's text of 12 CSS px and its button a finger's target; on a
// narrow page a caption above its field in the design stands above it. And on a phone's
// page, a finger held on a control shows its hint on the status line as the pointer over it
// does on the desktop, while a short tap does what a click does and leaves no other hint.
// With SHOTS_DIR the screen is pictured at each size (SHOTS_DIR/WIDTHxHEIGHT.png) and the
// picture checked (shots.mjs).
// Usage: node sizes.mjs SITE_DIR [SHOTS_DIR]
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { serve, launch, openCalculator, settle, runCases } from './browser.mjs';
import { captionsFit, thumbRules, scaledRules } from './layout.mjs';
import { checkShot } from './shots.mjs';

const [site, shotsDir] = process.argv.slice(2);
if (!site) {
  console.error('usage: node sizes.mjs SITE_DIR [SHOTS_DIR]');
  process.exit(2);
}

// [width, height, a touch screen, the arrangement the page must choose]
const kSizes = [
  [1920, 1080, false, 'scaled'],
  [1280, 800, false, 'scaled'],
  [1024, 768, false, 'scaled'],
  [800, 600, false, 'narrow'],
  [600, 900, true, 'narrow'],
  [480, 800, true, 'narrow'],
  [390, 844, true, 'narrow'],
  [844, 390, true, 'narrow'],
];
const kMargin = 4;  // what the page keeps free about a scaled window
// [a caption with no tab stop, the field the design puts under it]: on a narrow page the
// caption stands above the field.
const kCaptionsAbove = [['EffCon.Label5', 'EffCon.Text1']];

function contextOf(context, width, height, touch) {
  return context.browser().newContext(touch
    ? { viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }
    : { viewport: { width, height } });
}

// The main window, and the disclaimer (About, then its button), at one size.
async function checkSize(context, url, [width, height, touch, want]) {
  const ctx = await contextOf(context, width, height, touch);
  const problems = [];
  try {
    const page = await openCalculator(ctx, url);
    await page.evaluate(() => window.kestrane.tick(2));  // the results worked out and shown
    await settle(page);
    const layout = await page.evaluate(() => window.kestrane.layout());
    const narrow = await page.evaluate(() => document.documentElement.classList.contains('narrow'));
    if (narrow !== (want === 'narrow')) {
      problems.push(`the page is ${narrow ? 'narrow' : 'scaled'}, not ${want} ` +
                    `(scale ${layout.scale.toFixed(2)}, the design needs ${layout.need.toFixed(2)} for ${layout.by})`);
    }
    const check = async (form) => {
      if (narrow) {
        for (const p of await thumbRules(page, form)) problems.push(`${form}: ${p}`);
        return null;
      }
      const { scale, problems: found } = await scaledRules(page, form);
      for (const p of found) problems.push(`${form} at ${scale.toFixed(2)}: ${p}`);
      return scale;
    };
    for (const p of await captionsFit(page, 'Dizav')) problems.push(`Dizav: ${p}`);
    const scale = await check('Dizav');
    const figures = [`${width}x${height}`, narrow ? 'narrow' : `scale ${scale.toFixed(3)}`];
    if (!narrow) {
      // Scaled to fit: the window fills the page across or down, unless at its largest scale.
      const box = await page.locator('[data-form="Dizav"]').boundingBox();
      const fills = box.width >= width - 2 * kMargin - 1 || box.height >= height - 2 * kMargin - 1;
      if (!fills && scale < 2.5 - 0.001) {
        problems.push(`Dizav at ${scale.toFixed(2)} is ${box.width.toFixed(0)} x ` +
                      `${box.height.toFixed(0)} px on a page of ${width} x ${height}: it does not fill it`);
      }
      figures.push(`window ${box.width.toFixed(0)}x${box.height.toFixed(0)} at ${box.x.toFixed(0)},${box.y.toFixed(0)}`);
    } else {
      const doc = await page.evaluate(() => [document.documentElement.scrollWidth,
                                             document.documentElement.scrollHeight]);
      figures.push(`page ${doc[0]}x${doc[1]}`);
    }
    if (shotsDir) {
      await mkdir(shotsDir, { recursive: true });
      const file = path.join(shotsDir, `${width}x${height}.png`);
      // The screen as the user sees it first: the window scaled on the page, or the top of
      // the narrow page with the summary of the drop at its foot.
      await page.evaluate(() => scrollTo(0, 0));
      await page.waitForTimeout(300);  // the summary's observer runs
      await page.screenshot({ path: file });
      const screen = { x: 0, y: 0, width, height };
      for (const p of await checkShot(page, page.locator('[data-form="Dizav"]'), file, screen)) {
        problems.push(`${file}: ${p}`);
      }
    }
    // The disclaimer: its text and its button on the page.
    const tap = async (name) => {
      const el = page.locator(`[data-control="${name}"]`);
      await el.scrollIntoViewIfNeeded();
      await (touch ? el.tap() : el.click());
      await settle(page);
    };
    await tap('CmdAbout');
    await tap('About.Command2');
    if (await page.locator('[data-form="Discl"]').count() === 0) {
      problems.push('About\'s button opens no disclaimer');
    } else {
      for (const p of await captionsFit(page, 'Discl')) problems.push(`Discl: ${p}`);
      const discl = await check('Discl');
      if (discl !== null) figures.push(`Discl scale ${discl.toFixed(3)}`);
      await tap('Discl.Command3');
      if (await page.locator('[data-form="Discl"]').count() !== 0) {
        problems.push('the disclaimer\'s button does not close it');
      }
    }
    // The configuration dialog (the calculator's button): on a narrow page its caption of the
    // energy assumptions, which has no tab stop, above the first of their fields, as the design
    // has it.
    await tap('Command2');
    if (await page.locator('[data-form="EffCon"]').count() === 0) {
      problems.push('the calculator\'s Configuration opens no dialog');
    } else {
      for (const p of await captionsFit(page, 'EffCon')) problems.push(`EffCon: ${p}`);
      const effCon = await check('EffCon');
      if (effCon !== null) figures.push(`EffCon scale ${effCon.toFixed(3)}`);
      if (narrow) {
        for (const [caption, field] of kCaptionsAbove) {
          const [c, f] = await Promise.all([caption, field].map((n) =>
            page.locator(`[data-control="${n}"]`).boundingBox()));
          if (!c || !f || c.y + c.height > f.y + 0.5) {
            problems.push(`${caption} (${c && c.y.toFixed(0)}..${c && (c.y + c.height).toFixed(0)}) ` +
                          `does not stand above ${field} (${f && f.y.toFixed(0)})`);
          }
        }
      }
      await tap('EffCon.Command2');
      if (await page.locator('[data-form="EffCon"]').count() !== 0) {
        problems.push('the configuration dialog\'s Cancel does not close it');
      }
    }
    // A message box (the ampacity note, from a click on the ampacity): all of it on the page,
    // its text of 12 CSS px, its button a finger's target.
    await tap('Ampacit');
    const box = await page.evaluate(() => {
      const d = document.querySelector('dialog.box[open]');
      if (!d) return null;
      const r = d.getBoundingClientRect();
      const ok = d.querySelector('button.ok').getBoundingClientRect();
      const message = d.querySelector('.message');
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
               text: parseFloat(getComputedStyle(message).fontSize) * message.currentCSSZoom,
               ok: [ok.width, ok.height] };
    });
    if (!box) {
      problems.push('a click on the ampacity shows no box');
    } else {
      if (box.left < -0.5 || box.top < -0.5 || box.right > width + 0.5 || box.bottom > height + 0.5) {
        problems.push(`the ampacity note's box at ${box.left.toFixed(0)},${box.top.toFixed(0)}..` +
                      `${box.right.toFixed(0)},${box.bottom.toFixed(0)} stands out of the page`);
      }
      if (box.text < 12 - 0.01) problems.push(`the ampacity note's text at ${box.text.toFixed(1)} px`);
      if (box.ok[0] < 24 - 0.01 || box.ok[1] < 24 - 0.01) {
        problems.push(`the ampacity note's OK is ${box.ok[0].toFixed(1)} x ${box.ok[1].toFixed(1)} px`);
      }
      figures.push(`box text ${box.text.toFixed(1)} px`);
      await (touch ? page.locator('dialog.box[open] button.ok').tap()
        : page.locator('dialog.box[open] button.ok').click());
      await settle(page);
    }
    problems.push(...page.problems);
    console.log(`  ${figures.join(', ')}`);
  } finally {
    await ctx.close();
  }
  return problems;
}

// The status line's text, and what it shows on the desktop once the mouse has clicked a control
// (the pointer over it: its hint).
const statusText = (page) => page.locator('[data-control="Stat"]').textContent();

async function desktopHints(context, url, over, clicked) {
  const page = await openCalculator(context, url);
  const hints = { start: await statusText(page) };
  await page.locator(`[data-control="${over}"]`).hover();
  await settle(page);
  hints[over] = await statusText(page);
  // Over the control, then its click (which a tap is).
  await page.locator(`[data-control="${clicked}"]`).click();
  await settle(page);
  hints[clicked] = await statusText(page);
  await page.close();
  return hints;
}

async function longPress(context, url) {
  const problems = [];
  const [held, tapped] = ['OptPF09', 'OptPF08'];  // the power factors 0.9 and 0.8
  const hints = await desktopHints(context, url, held, tapped);
  if (hints[held] === hints.start || hints[tapped] === hints.start || hints[held] === hints[tapped]) {
    return [`the desktop's hints do not tell the controls apart: ${JSON.stringify(hints)}`];
  }
  const ctx = await contextOf(context, 390, 844, true);
  try {
    const page = await openCalculator(ctx, url);
    const cdp = await ctx.newCDPSession(page);
    const centre = async (name) => {
      const el = page.locator(`[data-control="${name}"]`);
      await el.scrollIntoViewIfNeeded();
      const r = await el.boundingBox();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    };
    const touch = async (at, ms) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await page.waitForTimeout(ms);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settle(page);
    };
    // Held: nothing yet a moment after the finger comes down; the field's hint (the model's)
    // while it is still held, past the time of a long press.
    const field = await centre(held);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [field] });
    await page.waitForTimeout(100);
    const early = await statusText(page);
    await page.waitForTimeout(600);
    await settle(page);
    const afterHeld = await statusText(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await settle(page);
    if (early !== hints.start) {
      problems.push(`0.1 s into the press the status line shows ${JSON.stringify(early)}, ` +
                    `not yet a hint: ${JSON.stringify(hints.start)}`);
    }
    if (afterHeld !== hints[held]) {
      problems.push(`a finger held on ${held} shows ${JSON.stringify(afterHeld)}, not its hint ` +
                    `${JSON.stringify(hints[held])}`);
    }
    // A short tap on the option: it is chosen (the model's click), and the status line shows
    // that option's hint as a click of the mouse leaves it, not the field's any more.
    const option = await centre(tapped);
    const was = await page.locator(`[data-control="${tapped}"] input`).isChecked();
    await touch(option, 60);
    await page.waitForTimeout(700);
    await settle(page);
    const chosen = await page.locator(`[data-control="${tapped}"] input`).isChecked();
    if (was || !chosen) problems.push(`a tap on ${tapped} leaves it ${chosen ? 'chosen' : 'not chosen'} (it was ${was ? 'chosen' : 'not'})`);
    const afterTap = await statusText(page);
    if (afterTap === hints[held]) {
      problems.push(`after a tap on ${tapped} the status line still shows ${held}'s hint ${JSON.stringify(afterTap)}`);
    }
    if (afterTap !== hints[tapped]) {
      problems.push(`after a tap on ${tapped} the status line shows ${JSON.stringify(afterTap)}, not its hint ` +
                    `${JSON.stringify(hints[tapped])}`);
    }
    console.log(`  held ${held}: ${JSON.stringify(afterHeld)}; tapped ${tapped}: ${JSON.stringify(afterTap)}`);
    problems.push(...page.problems);
  } finally {
    await ctx.close();
  }
  return problems;
}

// The narrow page's summary of the drop: at the foot of the screen while the results are out of
// view, with the texts the results show; after a change of an input, their new texts; gone once
// the results are in view.
async function summary(context, url) {
  const problems = [];
  const ctx = await contextOf(context, 390, 844, true);
  try {
    const page = await openCalculator(ctx, url);
    const read = () => page.evaluate(() => {
      const el = document.querySelector('[data-form="Dizav"] .summary');
      if (!el) return null;
      const r = el.getBoundingClientRect();
      const text = (name) => document.querySelector(`[data-control="${name}"]`).textContent;
      return { shown: getComputedStyle(el).visibility === 'visible' && r.height > 0,
               top: r.top, bottom: r.bottom, height: innerHeight, text: el.textContent,
               results: ['VDL', 'VDPR', 'Ampacit'].map(text),
               seen: ['Frame3D10', 'Frame3D11', 'Frame3D14'].some((f) => {
                 const b = document.querySelector(`[data-control="${f}"]`).getBoundingClientRect();
                 return b.bottom > 0 && b.top < innerHeight;
               }) };
    });
    const next = () => new Promise((r) => setTimeout(r, 300));  // the page's observer runs
    const tick = async () => {  // the calculator's timer works the results out
      await page.evaluate(() => window.kestrane.tick(2));
      await settle(page);
    };
    await tick();
    await page.evaluate(() => scrollTo(0, 0));
    await next();
    let s = await read();
    if (!s) return ['no summary on the narrow page'];
    const check = (when) => {
      if (s.seen) problems.push(`${when}: a result is in view; the case needs them out of it`);
      if (!s.shown) problems.push(`${when}: no summary while the results are out of view`);
      if (s.bottom > s.height + 0.5 || s.top < s.height - 80) {
        problems.push(`${when}: the summary at ${s.top.toFixed(0)}..${s.bottom.toFixed(0)} is not at the foot of the screen of ${s.height}`);
      }
      for (const r of s.results) {
        if (!s.text.includes(r)) problems.push(`${when}: the summary ${JSON.stringify(s.text)} lacks ${JSON.stringify(r)}`);
      }
    };
    check('at the top');
    const before = s.results;
    // An input changed from the top of the page: the voltage, 480 V typed over the field's.
    const field = page.locator('[data-control="V"]');
    await field.tap();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('480');
    await page.keyboard.press('Tab');
    await tick();
    await page.evaluate(() => scrollTo(0, 0));
    await next();
    s = await read();
    check('after 480 V');
    if (JSON.stringify(s.results) === JSON.stringify(before)) {
      problems.push(`480 V changes no result (${JSON.stringify(before)}): the case shows nothing`);
    }
    await page.locator('[data-control="Frame3D10"]').evaluate((e) => e.scrollIntoView({ block: 'center' }));
    await next();
    s = await read();
    if (s.shown) problems.push('the summary still shows with the results in view');
    console.log(`  summary ${JSON.stringify((await read()).text)}; results before ${JSON.stringify(before)}`);
    problems.push(...page.problems);
  } finally {
    await ctx.close();
  }
  return problems;
}

const server = await serve(site);
const browser = await launch();
await runCases(browser, server, [
  ...kSizes.map((size) => ({ name: `${size[0]}x${size[1]}${size[2] ? ' touch' : ''}`,
                             run: (context, url) => checkSize(context, url, size) })),
  { name: 'long press and tap at 390x844', run: longPress },
  { name: 'summary of the drop at 390x844', run: summary },
]);
