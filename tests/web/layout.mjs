// Measures of a window as the page lays it out, for the browser tests: every caption inside
// its control (at any size), and on a phone-sized page the rules for a thumb: no sideways
// scrolling, text of at least 12 CSS px, every target at least 24 x 24 CSS px (WCAG 2.5.8), the
// window's blocks one under the other in its tab order, no frame's caption over another element.
// Each function resolves with a list of problems (texts), empty when the window is right.

// Every caption (label, frame caption, option and check box, button, status line, the title)
// drawn inside its element: the text's boxes within the element's inner box.
export async function captionsFit(page, form) {
  return page.evaluate((form) => {
    const root = document.querySelector(`[data-form="${form}"]`);
    if (!root) return [`no window ${form}`];
    const problems = [];
    const slack = 0.75;
    const shown = (el) => {
      for (let e = el; e && e !== document.body; e = e.parentElement) {
        if (e.hidden || getComputedStyle(e).display === 'none') return false;
      }
      return true;
    };
    const targets = [...root.querySelectorAll('.label, .status, legend, button.control, ' +
                                              'label.option > span, label.check > span')];
    for (const el of targets) {
      if (!shown(el) || el.textContent.trim() === '') continue;
      // The box the text must stay in: a caption span's label, else the element itself.
      const holder = el.matches('label > span') ? el.parentElement
        : el.matches('legend') ? el.parentElement : el;
      const h = holder.getBoundingClientRect();
      const zoom = holder.currentCSSZoom || 1;
      const inner = {
        left: h.left + holder.clientLeft * zoom - slack,
        top: h.top + (el.matches('legend') ? -h.height : holder.clientTop * zoom) - slack,
        right: h.left + (holder.clientLeft + holder.clientWidth) * zoom + slack,
        bottom: h.top + (holder.clientTop + holder.clientHeight) * zoom + slack,
      };
      const range = document.createRange();
      range.selectNodeContents(el);
      const lines = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
      const name = (el.closest('[data-control]') || {}).dataset?.control || 'the title';
      const out = lines.filter((r) => r.left < inner.left || r.right > inner.right ||
                                      r.top < inner.top || r.bottom > inner.bottom);
      if (out.length) {
        const r = out[0];
        problems.push(`${name}: ${JSON.stringify(el.textContent)} overflows its element ` +
                      `(text ${r.left.toFixed(1)}..${r.right.toFixed(1)} x ${r.top.toFixed(1)}..` +
                      `${r.bottom.toFixed(1)}, room ${inner.left.toFixed(1)}..` +
                      `${inner.right.toFixed(1)} x ${inner.top.toFixed(1)}..${inner.bottom.toFixed(1)})`);
      }
      // A caption designed on one line stays on one line, unless the element has room for
      // more (a label of several lines).
      if (lines.length > 1 && !el.matches('.label') &&
          lines.some((r) => Math.abs(r.top - lines[0].top) > r.height / 2)) {
        problems.push(`${name}: ${JSON.stringify(el.textContent)} wraps to ${lines.length} lines`);
      }
    }
    return problems;
  }, form);
}

// The rules of a phone-sized page for one window; and no frame's caption over another element.
export async function thumbRules(page, form) {
  return page.evaluate((form) => {
    const root = document.querySelector(`[data-form="${form}"]`);
    if (!root) return [`no window ${form}`];
    const problems = [];
    const doc = document.documentElement;
    if (doc.scrollWidth > doc.clientWidth + 1) {
      problems.push(`the page scrolls sideways: ${doc.scrollWidth} px wide in ${doc.clientWidth}`);
    }
    const shown = (el) => {
      for (let e = el; e && e !== document.body; e = e.parentElement) {
        if (e.hidden || getComputedStyle(e).display === 'none') return false;
      }
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    };
    const name = (el) => (el.closest('[data-control]') || {}).dataset?.control ||
      el.className || el.tagName;
    const rootBox = root.getBoundingClientRect();
    if (rootBox.left < -0.5 || rootBox.right > doc.clientWidth + 0.5) {
      problems.push(`${form} spans ${rootBox.left.toFixed(0)}..${rootBox.right.toFixed(0)}`);
    }
    // Every text as drawn: its font size times the zoom it is drawn at.
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const small = new Map();
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      const el = t.parentElement;
      if (t.textContent.trim() === '' || !shown(el)) continue;
      const px = parseFloat(getComputedStyle(el).fontSize) * (el.currentCSSZoom || 1);
      if (px < 12 - 0.01) small.set(name(el), `${JSON.stringify(t.textContent.trim())} at ${px.toFixed(1)} px`);
    }
    for (const el of root.querySelectorAll('input[type=text], textarea, select')) {
      if (!shown(el)) continue;
      const px = parseFloat(getComputedStyle(el).fontSize) * (el.currentCSSZoom || 1);
      if (px < 12 - 0.01) small.set(name(el), `its text at ${px.toFixed(1)} px`);
    }
    for (const [where, what] of small) problems.push(`${where}: text ${what}`);
    // Every target: what a finger can press.
    const targets = root.querySelectorAll(
      'button, input, select, textarea, label.option, label.check, [role=menuitem], ' +
      '.menutop > button');
    for (const el of targets) {
      if (!shown(el)) continue;
      if (el.matches('label.option input, label.check input')) continue;  // its label is the target
      if (el.matches('.combo select')) continue;  // the combo's arrow: measured below
      const r = el.getBoundingClientRect();
      if (r.width < 24 - 0.01 || r.height < 24 - 0.01) {
        problems.push(`${name(el)}: a target of ${r.width.toFixed(1)} x ${r.height.toFixed(1)} px`);
      }
      if (r.left < -0.5 || r.right > doc.clientWidth + 0.5) {
        problems.push(`${name(el)}: outside the page (${r.left.toFixed(0)}..${r.right.toFixed(0)})`);
      }
    }
    for (const el of root.querySelectorAll('.combo select')) {
      if (!shown(el)) continue;
      const r = el.getBoundingClientRect();
      if (r.width < 24 - 0.01 || r.height < 24 - 0.01) {
        problems.push(`${name(el)}: its list's arrow is ${r.width.toFixed(1)} x ${r.height.toFixed(1)} px`);
      }
    }
    // The blocks apart from each other, in the order of the window's tab stops.
    const blocks = [...root.querySelectorAll('.block')].filter(shown)
      .map((el) => ({ el, r: el.getBoundingClientRect() }))
      .sort((a, b) => a.r.top - b.r.top);
    for (let i = 0; i < blocks.length; ++i) {
      for (let j = 0; j < i; ++j) {
        const [a, b] = [blocks[j], blocks[i]];
        if (a.el.contains(b.el) || b.el.contains(a.el)) continue;  // a frame's own blocks
        if (b.r.top < a.r.bottom - 0.5 && a.r.top < b.r.bottom - 0.5 &&
            b.r.left < a.r.right - 0.5 && a.r.left < b.r.right - 0.5) {
          problems.push(`${name(b.el)} overlaps ${name(a.el)}`);
        }
      }
    }
    // A frame's caption (drawn at its frame's zoom, on the frame's top edge) over nothing
    // else: its box and its glyphs' against every other control, button, caption and frame's
    // border box of the window, and the menu bar; only the frames it stands in hold it.
    const captions = [...root.querySelectorAll('fieldset.frame > legend')]
      .filter((el) => shown(el) && el.textContent.trim() !== '');
    const others = [...root.querySelectorAll('[data-control], legend, .menubar, .titlebar')]
      .filter((el) => !el.matches('[role=menuitem], [role=separator], .line, .panel') &&
                      shown(el) && !(el.matches('.label') &&
                                     Math.min(el.offsetWidth, el.offsetHeight) < 10));
    const textBox = (el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      return [el.getBoundingClientRect(), ...range.getClientRects()]
        .filter((r) => r.width > 0 && r.height > 0)
        .reduce((u, r) => ({ left: Math.min(u.left, r.left), top: Math.min(u.top, r.top),
                             right: Math.max(u.right, r.right), bottom: Math.max(u.bottom, r.bottom) }));
    };
    for (const legend of captions) {
      const c = textBox(legend);
      const own = legend.parentElement.dataset.control;
      for (const el of others) {
        if (el === legend || el.contains(legend) || legend.contains(el)) continue;
        const r = el.matches('legend') ? textBox(el) : el.getBoundingClientRect();
        const w = Math.min(c.right, r.right) - Math.max(c.left, r.left);
        const h = Math.min(c.bottom, r.bottom) - Math.max(c.top, r.top);
        if (w > 0.5 && h > 0.5) {
          const what = el.matches('legend') ? `the caption of ${name(el)}`
            : el.matches('fieldset') ? `the frame ${name(el)}` : name(el);
          problems.push(`the caption ${JSON.stringify(legend.textContent)} of ${own} lies over ` +
                        `${what} (${w.toFixed(1)} x ${h.toFixed(1)} px)`);
        }
      }
    }
    const stops = [...root.querySelectorAll('[data-tab]')].filter(shown)
      .map((el) => ({ tab: Number(el.dataset.tab), top: el.getBoundingClientRect().top, el }))
      .sort((a, b) => a.tab - b.tab);
    // What is stacked: a block or a row of controls side by side, outside any other.
    const blockOf = (el) => {
      let unit = null;
      for (let e = el; e && e !== root; e = e.parentElement) {
        if (e.matches('.block, .reflow-row')) unit = e;
      }
      return unit;
    };
    for (let i = 1; i < stops.length; ++i) {
      const [a, b] = [blockOf(stops[i - 1].el), blockOf(stops[i].el)];
      if (a && b && a !== b && b.getBoundingClientRect().top < a.getBoundingClientRect().top) {
        problems.push(`tab stop ${name(stops[i].el)} stands above ${name(stops[i - 1].el)}, ` +
                      'which comes before it');
      }
    }
    if (blocks.length === 0) problems.push(`${form} has no blocks`);
    return problems;
  }, form);
}

// The rules of a page wide enough for the windows' design, scaled: the window and all its
// controls on the page (no sideways scrolling, nothing cut off at its edges), no two controls
// of one container over each other, every text drawn at 12 CSS px at least, every target
// 24 x 24 CSS px or with a free circle of 24 CSS px about its centre (WCAG 2.5.8's spacing:
// the circle meets no other target nor another's circle). A spin box's arrows are left out:
// the field beside them takes the same value typed. Resolves with {scale, problems}.
export async function scaledRules(page, form) {
  return page.evaluate((form) => {
    const root = document.querySelector(`[data-form="${form}"]`);
    if (!root) return { scale: 0, problems: [`no window ${form}`] };
    const problems = [];
    const doc = document.documentElement;
    const [vw, vh] = [doc.clientWidth, doc.clientHeight];
    if (doc.scrollWidth > vw + 1) problems.push(`the page scrolls sideways: ${doc.scrollWidth} px in ${vw}`);
    const shown = (el) => {
      for (let e = el; e && e !== document.body; e = e.parentElement) {
        if (e.hidden || getComputedStyle(e).display === 'none') return false;
      }
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0;
    };
    const name = (el) => (el.closest('[data-control]') || {}).dataset?.control ||
      el.className || el.tagName;
    const box = root.getBoundingClientRect();
    const scale = root.currentCSSZoom || 1;
    if (box.left < -0.5 || box.top < -0.5 || box.right > vw + 0.5 || box.bottom > vh + 0.5) {
      problems.push(`${form} at ${box.left.toFixed(0)},${box.top.toFixed(0)}..` +
                    `${box.right.toFixed(0)},${box.bottom.toFixed(0)} stands out of the ` +
                    `page of ${vw} x ${vh}`);
    }
    const client = root.querySelector('.client').getBoundingClientRect();
    // What the window shows: a control the design puts wholly outside it is not seen, and a
    // label of under 10 px across is a rule drawn between parts of the window.
    const outside = (r) => r.right <= client.left || r.bottom <= client.top ||
      r.left >= client.right || r.top >= client.bottom;
    const rule = (el) => el.matches('.label') &&
      Math.min(el.offsetWidth, el.offsetHeight) < 10;
    const controls = [...root.querySelectorAll('[data-control]')]
      .filter((el) => !el.matches('[role=menuitem], [role=separator], .line') && shown(el) &&
                      !outside(el.getBoundingClientRect()) && !rule(el));
    for (const el of controls) {
      const r = el.getBoundingClientRect();
      if (r.left < client.left - 0.5 || r.top < client.top - 0.5 || r.right > client.right + 0.5 ||
          r.bottom > client.bottom + 0.5) {
        problems.push(`${name(el)} is cut off by its window's edge`);
      }
    }
    // Two controls of one container over each other (a rule drawn across a frame is a line).
    for (let i = 0; i < controls.length; ++i) {
      for (let j = 0; j < i; ++j) {
        const [a, b] = [controls[i], controls[j]];
        if (a.parentElement !== b.parentElement) continue;
        const [p, q] = [a.getBoundingClientRect(), b.getBoundingClientRect()];
        const w = Math.min(p.right, q.right) - Math.max(p.left, q.left);
        const h = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
        if (w > 1 && h > 1) problems.push(`${name(a)} lies over ${name(b)} (${w.toFixed(1)} x ${h.toFixed(1)} px)`);
      }
    }
    const small = new Map();
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      const el = t.parentElement;
      if (t.textContent.trim() === '' || !shown(el)) continue;
      const px = parseFloat(getComputedStyle(el).fontSize) * (el.currentCSSZoom || 1);
      if (px < 12 - 0.01) small.set(name(el), `${JSON.stringify(t.textContent.trim())} at ${px.toFixed(1)} px`);
    }
    for (const [where, what] of small) problems.push(`${where}: text ${what}`);
    const targets = [...root.querySelectorAll('button, input, select, textarea, label.option, label.check')]
      .filter((el) => !el.matches('label.option input, label.check input') && shown(el))
      .map((el) => {
        const r = el.getBoundingClientRect();
        return { el, r, x: r.left + r.width / 2, y: r.top + r.height / 2,
                 small: r.width < 24 - 0.01 || r.height < 24 - 0.01 };
      });
    const toRect = (x, y, r) => Math.hypot(Math.max(r.left - x, 0, x - r.right),
                                           Math.max(r.top - y, 0, y - r.bottom));
    for (const t of targets) {
      if (!t.small || t.el.closest('.spin')) continue;
      const near = targets.find((o) => o !== t &&
        (toRect(t.x, t.y, o.r) < 12 - 0.01 || (o.small && Math.hypot(o.x - t.x, o.y - t.y) < 24 - 0.01)));
      if (near) {
        problems.push(`${name(t.el)}: a target of ${t.r.width.toFixed(1)} x ${t.r.height.toFixed(1)} px ` +
                      `within 12 px of ${name(near.el)}`);
      }
    }
    return { scale, problems };
  }, form);
}
