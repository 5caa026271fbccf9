// The browser's ports and roles, in headless Chromium: settings refused by the browser's storage
// (said once, the shipped settings used), settings kept across a reload, and the roles and
// names that the accessibility tree gives the main window's controls.
// Usage: node ports.mjs SITE_DIR      Prints one line per case; exits 0 when all held.
import { serve, launch, settle, openCalculator, readPage, runCases } from './browser.mjs';

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();

const cases = [
  {
    name: 'storage refused: one box, the shipped settings',
    async run(context) {
      const page = await openCalculator(context, server.url, { refuseStorage: true });
      const problems = [];
      const boxes = page.locator('dialog.box[open]');
      if (await boxes.count() !== 1) problems.push(`${await boxes.count()} boxes open at the start`);
      const text = await boxes.first().locator('.message').textContent();
      if (!/does not let the page keep the settings/.test(text)) problems.push(`box says ${text}`);
      await boxes.first().locator('button.ok').click();
      await settle(page);
      const shown = await readPage(page);
      const c = shown.windows.Dizav.controls;
      // The shipped KT32.ini: "CEC",1,24,7,.1 (the CEC tables, metres).
      if (c.NECCommd.caption !== 'CEC') problems.push(`code ${c.NECCommd.caption}, not CEC`);
      if (c.CmdUnit.caption !== 'm') problems.push(`unit ${c.CmdUnit.caption}, not m`);
      // The choice of tables cannot be kept either: no second box about the storage.
      await page.locator('[data-control="MnuTables"]').click();
      await page.locator('[data-control="MnuNec2023"]').click();
      await settle(page);
      const after = await readPage(page);
      const refused = after.boxes.filter((b) => /keep the settings/.test(b.text));
      if (refused.length !== 1) problems.push(`${refused.length} boxes about the storage`);
      for (const box of await page.locator('dialog.box[open] button.ok').all()) await box.click();
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'settings kept across a reload',
    async run(context) {
      const page = await openCalculator(context, server.url);
      const problems = [];
      await page.locator('[data-control="MnuTables"]').click();
      await page.locator('[data-control="MnuNec2023"]').click();
      await settle(page);
      const stored = await page.evaluate(() => localStorage.getItem('Kestrane/Tables.ini'));
      if (stored !== 'Tables=NEC2023\r\n') problems.push(`stored ${JSON.stringify(stored)}`);
      await page.reload();
      await page.waitForFunction(() => window.kestrane !== undefined);
      await settle(page);
      const shown = await readPage(page);
      if (!shown.windows.Dizav.controls.MnuNec2023.checked) {
        problems.push('NEC 2023 not chosen after the reload');
      }
      if (shown.windows.Dizav.controls.MnuClassic.checked) problems.push('Classic still chosen');
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'the menu bar by the keyboard: F10, the arrows, Enter; Alt and a letter; Esc',
    async run(context) {
      const page = await openCalculator(context, server.url);
      const problems = [];
      const active = () => page.evaluate(() => document.activeElement.textContent);
      await page.keyboard.press('F10');
      if (await active() !== 'File') problems.push(`F10 put the focus on ${await active()}`);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowDown');
      if (!/Size and Length/.test(await active())) problems.push(`Down opened ${await active()}`);
      await page.keyboard.press('Enter');
      await settle(page);
      if (!await page.locator('[data-form="Solve"]').isVisible()) {
        problems.push('Enter on "Size and Length..." did not open its window');
      }
      // Alt and the underlined letter open a menu; Esc closes it and gives the focus back.
      const before = await page.evaluate(() => document.activeElement.closest('[data-control]')
        ?.dataset.control);
      await page.keyboard.press('Alt+h');
      if (await page.locator('[data-control="MnuAbout"]').isHidden()) {
        problems.push('Alt+H did not open the Help menu');
      }
      await page.keyboard.press('Escape');
      const after = await page.evaluate(() => document.activeElement.closest('[data-control]')
        ?.dataset.control);
      if (after !== before) problems.push(`Esc left the focus on ${after}, not ${before}`);
      return [...problems, ...page.problems];
    },
  },
  {
    name: "the page's Notepad: the report typed in, saved as a download with CR LF",
    async run(context) {
      const page = await openCalculator(context, server.url);
      const problems = [];
      await page.locator('[data-control="CmdPrint"]').click();
      for (const answer of ['Job', 'F1']) {
        const box = page.locator('dialog.box[open]');
        await box.locator('input').fill(answer);
        await box.locator('button.ok').click();
        await settle(page);
      }
      const text = await page.locator('.notepad textarea').inputValue();
      if (!/Voltage Drop Calculations for Job/.test(text) || !/Feeder - F1/.test(text)) {
        problems.push(`the Notepad holds ${JSON.stringify(text.slice(0, 120))}`);
      }
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.locator('.notepad .tools button', { hasText: 'Save' }).click()]);
      const saved = await page.evaluate(() => window.kestrane.downloads.at(-1));
      if (download.suggestedFilename() !== 'Untitled.txt') {
        problems.push(`saved as ${download.suggestedFilename()}`);
      }
      if (saved.text !== text.replace(/\n/g, '\r\n')) problems.push('the download is not the text');
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'the 50 ms clock: results follow a key, the clock rests while nothing changes',
    async run(context) {
      const page = await openCalculator(context, server.url, { query: '' });
      const problems = [];
      const rests = () => page.waitForFunction(() => !window.kestrane.clockRunning(), null,
                                               { timeout: 5000 }).then(() => true, () => false);
      if (!await rests()) problems.push('the clock still runs after the start');
      const before = await page.locator('[data-control="W"]').inputValue();
      await page.locator('[data-control="V"]').click();
      await page.keyboard.press('End');
      await page.keyboard.type('0');
      await page.waitForFunction((w) => document.querySelector('[data-control="W"]').value !== w,
                                 before, { timeout: 5000 }).catch(() => {});
      const after = await page.locator('[data-control="W"]').inputValue();
      if (after === before) problems.push(`the power stayed ${before} after a key`);
      if (!await rests()) problems.push('the clock still runs after the result');
      await page.waitForTimeout(300);
      const ticks = await page.evaluate(() => window.kestrane.clockRunning());
      if (ticks) problems.push('the clock started again with nothing to do');
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'idle: no timer, interval or frame callback runs while nothing changes',
    async run(context) {
      // Every callback of a timer or an animation frame the page runs, counted by kind.
      await context.addInitScript(() => {
        const counts = { timeout: 0, interval: 0, frame: 0 };
        window.__callbacks = counts;
        for (const [name, kind] of [['setTimeout', 'timeout'], ['setInterval', 'interval'],
                                    ['requestAnimationFrame', 'frame']]) {
          const original = window[name];
          window[name] = function (f, ...rest) {
            if (typeof f !== 'function') return original.call(window, f, ...rest);
            return original.call(window, function (...a) { counts[kind] += 1; return f.apply(this, a); },
                                 ...rest);
          };
        }
      });
      const page = await openCalculator(context, server.url, { query: '' });
      const problems = [];
      const fields = () => page.evaluate(() => [...document.querySelectorAll(
        '[data-form="Dizav"] input[type=text]')].map((el) => el.value).join('|'));
      const counts = () => page.evaluate(() => ({ ...window.__callbacks }));
      const reset = (kinds) => page.evaluate((kinds) => {
        for (const k of kinds) window.__callbacks[k] = 0;
      }, kinds);
      const rests = () => page.waitForFunction(() => !window.kestrane.clockRunning(), null,
                                               { timeout: 5000 }).then(() => true, () => false);
      // After `what`, nothing runs over half a second (ten ticks of the clock) once the clock
      // rests: no callback at all (the program's waits for the settling use timeouts of their
      // own, so those are counted from after it).
      const quiet = async (what) => {
        await settle(page);
        if (!await rests()) problems.push(`the clock still runs after ${what}`);
        await settle(page);
        await reset(['timeout', 'interval', 'frame']);
        await page.waitForTimeout(500);
        const seen = await counts();
        if (seen.timeout || seen.interval || seen.frame) {
          problems.push(`after ${what}, idle: ${JSON.stringify(seen)}`);
        }
      };
      await quiet('the start');
      // A key that changes the results, the clock runs until a tick changes nothing.
      const before = await fields();
      await page.locator('[data-control="V"]').click();
      await page.keyboard.press('End');
      await page.keyboard.type('0');
      await settle(page);
      if (await fields() === before) problems.push('a key in the voltage changed no field');
      await quiet('a key in the voltage');
      // A key, then at once a focus on a button (the clock running still): the focus's tick
      // changes nothing, so the clock stops there and no tick of it follows.
      await page.locator('[data-control="V"]').focus();
      await page.keyboard.press('Backspace');
      await page.locator('[data-control="CmdAbout"]').focus();
      await settle(page);
      await reset(['timeout', 'interval', 'frame']);
      await page.waitForTimeout(500);
      const afterFocus = await counts();
      if (afterFocus.timeout || afterFocus.interval || afterFocus.frame) {
        problems.push(`after a key and a focus on a button: ${JSON.stringify(afterFocus)}`);
      }
      // A spin arrow held steps again and again (its repeat an interval), and stops repeating
      // once let go.
      const arrow = page.locator('[data-form="Dizav"] .spin button.up').first();
      const held = await fields();
      await arrow.hover();
      await page.mouse.down();
      const repeated = await page.waitForFunction(() => window.__callbacks.interval >= 2, null,
                                                  { timeout: 5000 }).then(() => true, () => false);
      await page.mouse.up();
      if (!repeated) problems.push('a held spin arrow did not repeat');
      await settle(page);
      if (await fields() === held) problems.push('a held spin arrow changed no field');
      await quiet('a spin arrow let go');
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'offline after one visit: the page reloads and computes with the network cut',
    async run(context) {
      const page = await openCalculator(context, server.url, { query: '' });
      const problems = [];
      // The service worker installed (it keeps the site) and in charge of the page.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                 { timeout: 10000 });
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.kestrane !== undefined);
      await settle(page);
      const before = await page.locator('[data-control="W"]').inputValue();
      if (await page.locator('[data-form="Dizav"]').count() !== 1) {
        problems.push('offline, the calculator window did not open');
      } else {
        await page.locator('[data-control="V"]').click();
        await page.keyboard.press('End');
        await page.keyboard.type('0');
        await page.waitForFunction((w) => document.querySelector('[data-control="W"]').value !== w,
                                   before, { timeout: 5000 }).catch(() => {});
        const after = await page.locator('[data-control="W"]').inputValue();
        if (after === before) problems.push(`offline, the power stayed ${before} after a key`);
      }
      await context.setOffline(false);
      return [...problems, ...page.problems];
    },
  },
  {
    name: 'roles and names of the main window',
    async run(context) {
      const page = await openCalculator(context, server.url);
      const tree = await page.locator('[data-form="Dizav"]').ariaSnapshot();
      const want = ['menubar "Menu bar"', 'menuitem "File"', 'menuitem "Tools"',
                    'radio "3 - Phase"', 'radio "Copper"', 'textbox "Voltage (U) (Phase to Phase)"',
                    'button "About"', 'button "Paste to Notepad"', 'combobox', 'button "Step up"'];
      const problems = want.filter((w) => !tree.includes(w)).map((w) => `no ${w} in the tree`);
      if (problems.length) problems.push(`the tree:\n${tree}`);
      return [...problems, ...page.problems];
    },
  },
];

await runCases(browser, server, cases);
