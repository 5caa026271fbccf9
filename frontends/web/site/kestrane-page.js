// The page's side of the browser program: the elements of the calculator's windows, made and
// updated from the program's view operations, and the queue of what the user does. Every
// handler here only queues a plain record; the program takes them one at a time (it is never
// called from here), runs them on its form model and sends back what changed.
'use strict';

const Kestrane = (() => {
  const SEP = '\x1f';
  const params = new URLSearchParams(location.search);
  const manualClock = params.get('clock') === 'manual';

  // ---- the queue of events ----
  const queue = [];
  let waiting = null;  // the program's pending request for the next event
  let running = true;  // the program has not ended

  function push(...fields) {
    if (!running) return;
    const record = fields.map((f) => String(f)).join(SEP);
    // A burst of pointer moves over one place, or of ticks, is one event.
    if (queue.length > 0 && queue[queue.length - 1] === record &&
        (fields[0] === 'hover' || fields[0] === 'hoverform' || fields[0] === 'tick')) {
      return;
    }
    enqueue(record);
  }

  // The program takes the next event in a task of its own, after the browser has finished
  // the default action of the input (a radio button's ticking and its undoing, say).
  const wake = new MessageChannel();
  wake.port1.onmessage = () => {
    if (waiting && queue.length > 0) {
      const resolve = waiting;
      waiting = null;
      resolve(queue.shift());
    }
  };
  function enqueue(record) {
    queue.push(record);
    if (waiting) wake.port2.postMessage(0);
  }

  function nextEvent() {
    if (queue.length > 0) return Promise.resolve(queue.shift());
    return new Promise((resolve) => { waiting = resolve; });
  }

  // ---- the clock ----
  let clockTimer = null;
  function clock(run) {
    if (manualClock) return;
    if (run && clockTimer === null) {
      clockTimer = setInterval(() => push('tick'), 50);
    } else if (!run && clockTimer !== null) {
      clearInterval(clockTimer);
      clockTimer = null;
    }
  }

  // ---- the windows ----
  const desk = () => document.getElementById('desk');
  const forms = new Map();     // name -> {root, client, menubar, controls: Map, modal}
  let topZ = 10;
  let mirroring = false;       // the page's own changes raise no events
  let focusTarget = '';        // "Form.Control" that the model gives the focus
  const keyTables = new Map(); // number -> the keys a control hands to the program (op 'keys')

  const px = (v) => `${v}px`;
  const pt = (size) => `${(size * 96) / 72}px`;

  // A caption's access key: "&File" shows "File" with the F underlined.
  function setCaption(el, caption) {
    el.textContent = '';
    let i = 0;
    while (i < caption.length) {
      const amp = caption.indexOf('&', i);
      if (amp < 0 || amp === caption.length - 1) {
        el.append(caption.slice(i));
        break;
      }
      el.append(caption.slice(i, amp));
      if (caption[amp + 1] === '&') {
        el.append('&');
      } else {
        const u = document.createElement('u');
        u.textContent = caption[amp + 1];
        el.append(u);
      }
      i = amp + 2;
    }
  }
  const plainCaption = (caption) => caption.replace(/&(.)/g, '$1');
  const accessKey = (caption) => {
    const m = /&([^&])/.exec(caption);
    return m ? m[1].toLowerCase() : '';
  };

  function makeForm(op) {
    const modal = op.modal;
    const root = document.createElement(modal ? 'dialog' : 'section');
    root.className = modal ? 'window modal' : 'window';
    root.dataset.form = op.form;
    root.hidden = true;
    if (!modal) root.setAttribute('role', op.main ? 'application' : 'dialog');
    const title = document.createElement('div');
    title.className = 'titlebar';
    const caption = document.createElement('span');
    caption.className = 'caption';
    title.append(caption);
    if (op.closeBox) {
      const close = document.createElement('button');
      close.className = 'close';
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u2715';
      close.addEventListener('mousedown', (e) => e.preventDefault());  // the focus stays
      close.addEventListener('click', (e) => { e.stopPropagation(); push('close', op.form); });
      title.append(close);
    }
    // The user moves the window: the form's place follows.
    dragWith(title, root, () => push('moved', op.form, Math.round(parseFloat(root.style.left) * 15),
                                      Math.round(parseFloat(root.style.top) * 15)),
             () => place(forms.get(op.form)));
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = px(op.width);
    client.style.height = px(op.height);
    const printed = document.createElement('div');
    printed.className = 'printed';
    client.append(printed);
    root.append(title, client);
    const form = {name: op.form, root, title: caption, client, printed, menubar: null,
                  controls: new Map(), modal, cancel: op.cancel, main: op.main};
    forms.set(op.form, form);
    client.addEventListener('click', (e) => {
      if (e.target === client || e.target === printed || e.target.parentNode === printed) {
        push('clickform', op.form);
      }
    });
    client.addEventListener('mousemove', (e) => {
      if (e.target === client || e.target === printed || e.target.parentNode === printed) {
        push('hoverform', op.form);
      }
    });
    root.addEventListener('mousedown', () => raise(form));
    if (modal) {
      // Esc is a key of the model (the window's cancel button), not the dialog's own close.
      root.addEventListener('cancel', (e) => e.preventDefault());
    }
    root.addEventListener('keydown', (e) => {
      if (e.defaultPrevented || e.target.closest('[data-control]')) return;
      if (e.target.closest('.menubar')) return;
      const k = keyOf(e);
      if (!k) return;
      if (k.name === 'Tab' || k.ch !== 0) {
        e.preventDefault();
        push('keyform', op.form, '', k.name, k.ch, +e.shiftKey, +e.ctrlKey, +e.altKey,
             +e.metaKey, +e.repeat);
      }
    });
    desk().append(root);
    return form;
  }

  // A window follows the pointer that holds its title bar. The place is the one of the
  // design's screen (style left and top); a scaled window is drawn from it (place()), which
  // moves it as far as the pointer goes.
  function dragWith(handle, root, moved, placed) {
    handle.addEventListener('pointerdown', (e) => {
      if (e.target.closest('button') || root.classList.contains('modal')) return;
      const from = [parseFloat(root.style.left) || 0, parseFloat(root.style.top) || 0];
      const move = (m) => {
        root.style.left = px(Math.max(0, from[0] + m.clientX - e.clientX));
        root.style.top = px(Math.max(0, from[1] + m.clientY - e.clientY));
        if (placed) placed();
      };
      const up = () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', up);
        if (moved && (parseFloat(root.style.left) !== from[0] ||
                      parseFloat(root.style.top) !== from[1])) {
          moved();
        }
      };
      window.addEventListener('pointermove', move);
      window.addEventListener('pointerup', up);
    });
  }

  // The main window stays beneath its companions, which it owns, as on the desktop.
  function raise(form) {
    if (form.modal) return;
    form.root.style.zIndex = form.main ? '1' : String(++topZ);
  }

  function setForm(op) {
    const form = forms.get(op.form);
    if (!form) return;
    form.title.textContent = op.caption;
    form.root.setAttribute('aria-label', op.caption);
    form.twips = [op.widthTwips, op.heightTwips];
    if (!form.modal) {
      form.root.style.left = px(op.left);
      form.root.style.top = px(op.top);
      place(form);
    }
    if (op.printed) {
      form.printed.textContent = '';
      for (const line of op.printed) {
        const div = document.createElement('div');
        div.textContent = line.text;
        div.style.fontSize = pt(line.size);
        // The line height of the design face; an empty line keeps it too.
        const height = px(Math.round((line.size * 96 / 72) * 1.22));
        div.style.lineHeight = height;
        div.style.height = height;
        div.style.fontWeight = line.bold ? 'bold' : 'normal';
        div.style.color = line.color;
        form.printed.append(div);
      }
      proseLines(form.printed, op.printed);
    }
  }

  // A narrow page runs the printed lines of a paragraph on as one text, wrapped at its width
  // (kestrane.css): a line continues the one above unless that one is empty, or it is set
  // in another size or weight, or it stands further in than the text's margin (an item of a
  // list), or it is an item itself.
  function proseLines(printed, lines) {
    const indent = (t) => t.length - t.trimStart().length;
    const filled = lines.filter((l) => l.text.trim() !== '');
    // The text's margin: where most of its lines begin.
    const counts = new Map();
    for (const l of filled) counts.set(indent(l.text), (counts.get(indent(l.text)) || 0) + 1);
    const margin = [...counts].reduce((m, e) => (!m || e[1] > m[1] ? e : m), null)?.[0] || 0;
    [...printed.children].forEach((div, i) => {
      const line = lines[i];
      const before = lines[i - 1];
      const blank = line.text.trim() === '';
      const starts = !before || before.text.trim() === '' || before.size !== line.size ||
        before.bold !== line.bold || indent(line.text) > margin ||
        /^-/.test(line.text.trim());
      div.className = blank ? 'blank' : starts ? 'starts' : 'goes-on';
      if (!blank && indent(line.text) > margin + 2) div.classList.add('inset');
    });
  }

  // Shows (and activates) or hides the window; a modal one opens as the page's modal dialog.
  function setVisible(op) {
    const form = forms.get(op.form);
    if (!form) return;
    const wasHidden = form.root.hidden;
    if (op.visible && wasHidden) {
      form.root.hidden = false;
      if (form.main) refit = true;
      reflowLater(form);
      if (form.modal) {
        if (!form.root.open) form.root.showModal();
      } else {
        raise(form);
      }
    } else if (!op.visible && !wasHidden) {
      if (form.modal && form.root.open) form.root.close();
      form.root.hidden = true;
    }
  }

  function dropForm(name) {
    const form = forms.get(name);
    if (!form) return;
    if (form.modal && form.root.open) form.root.close();
    const hadFocus = form.root.contains(document.activeElement);
    form.root.remove();
    forms.delete(name);
    if (hadFocus) applyFocus(focusTarget);
  }

  // ---- controls ----

  function controlName(form, name) {
    return form.name === 'Dizav' ? name : `${form.name}.${name}`;
  }

  function makeControl(op) {
    const form = forms.get(op.form);
    if (!form) return;
    op.keys = keyTables.get(op.keys) || {};
    const c = {op, kind: op.kind, form, el: null, focusEl: null, input: null, select: null,
               items: null, props: {}};
    const parent = op.container ? form.controls.get(op.container) : null;
    const host = parent ? (parent.inner || parent.el) : form.client;
    let el;
    switch (op.kind) {
      case 'text':
        el = document.createElement(op.multiLine ? 'textarea' : 'input');
        if (!op.multiLine) el.type = 'text';
        el.spellcheck = false;
        el.autocomplete = 'off';
        if (op.readOnly) el.readOnly = true;
        if (op.alignRight) el.style.textAlign = 'right';
        if (op.back) el.style.background = op.back;
        c.input = el;
        c.focusEl = el;
        break;
      case 'label':
      case 'status':
        el = document.createElement('div');
        el.className = op.kind;
        if (op.back) el.style.background = op.back;
        break;
      case 'panel':
        el = document.createElement('div');
        el.className = 'panel';
        el.setAttribute('role', 'group');
        if (op.back) el.style.background = op.back;
        break;
      case 'frame': {
        el = document.createElement('fieldset');
        el.className = 'frame';
        const legend = document.createElement('legend');
        el.append(legend);
        c.legend = legend;
        if (op.back) el.style.background = op.back;
        break;
      }
      case 'option':
      case 'check': {
        el = document.createElement('label');
        el.className = op.kind;
        const input = document.createElement('input');
        input.type = op.kind === 'option' ? 'radio' : 'checkbox';
        const span = document.createElement('span');
        el.append(input, span);
        c.input = input;
        c.focusEl = input;
        c.captionEl = span;
        break;
      }
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        c.focusEl = el;
        break;
      case 'combo': {
        el = document.createElement('div');
        el.className = 'combo';
        el.setAttribute('role', 'group');
        const input = document.createElement('input');
        input.type = 'text';
        input.autocomplete = 'off';
        input.spellcheck = false;
        input.setAttribute('role', 'combobox');
        const select = document.createElement('select');
        select.tabIndex = -1;
        el.append(input, select);
        c.input = input;
        c.select = select;
        c.focusEl = input;
        break;
      }
      case 'list':
        el = document.createElement('select');
        c.select = el;
        c.focusEl = el;
        break;
      case 'spin': {
        el = document.createElement('div');
        el.className = 'spin';
        el.setAttribute('role', 'group');
        for (const up of [true, false]) {
          const b = document.createElement('button');
          b.type = 'button';
          b.tabIndex = -1;
          b.className = up ? 'up' : 'down';
          b.setAttribute('aria-label', up ? 'Step up' : 'Step down');
          b.addEventListener('mousedown', (e) => e.preventDefault());  // keeps the focus
          b.addEventListener('click', () => push('spin', form.name, op.name, up ? 'up' : 'down'));
          // A held arrow steps again after 400 ms, then every 100 ms, as the desktop's do.
          let held = null;
          const release = () => { clearTimeout(held); clearInterval(held); held = null; };
          b.addEventListener('pointerdown', () => {
            release();
            held = setTimeout(() => {
              held = setInterval(() => push('spin', form.name, op.name, up ? 'up' : 'down'), 100);
            }, 400);
          });
          b.addEventListener('pointerup', release);
          b.addEventListener('pointerleave', release);
          b.addEventListener('pointercancel', release);
          el.append(b);
        }
        break;
      }
      case 'picture':
        el = document.createElement('canvas');
        el.className = 'picture';
        el.setAttribute('role', 'img');
        break;
      case 'line':
        el = document.createElement('div');
        el.className = 'line';
        el.setAttribute('aria-hidden', 'true');
        break;
      case 'menu':
        makeMenuItem(form, c);
        form.controls.set(op.name, c);
        return;
      default:
        return;  // timers have no element
    }
    el.dataset.control = controlName(form, op.name);
    if (op.tab >= 0) el.dataset.tab = String(op.tab);
    el.classList.add('control');
    if (op.helpPointer) el.style.cursor = 'help';
    el.style.fontSize = pt(op.fontSize);
    if (op.bold) el.style.fontWeight = 'bold';
    c.el = el;
    if (op.kind === 'frame' || op.kind === 'panel') c.inner = el;
    host.append(el);
    form.controls.set(op.name, c);
    wire(c);
    reflowLater(form);
  }

  // The keys of a control that go to the model, by the class of the key.
  function keyOf(e) {
    const named = {Enter: ['Enter', 13], Tab: ['Tab', 0], ArrowUp: ['Up', 0],
                   ArrowDown: ['Down', 0], ArrowLeft: ['Left', 0], ArrowRight: ['Right', 0],
                   F1: ['F1', 0], Backspace: ['Backspace', 8], Delete: ['Delete', 0],
                   Insert: ['Insert', 0]};
    let name = 'Other';
    let cls;
    let ch = 0;
    if (named[e.key]) {
      [name, ch] = named[e.key];
      cls = name;
    } else if (e.key === 'Escape') {
      cls = 'Escape';
      ch = 27;
    } else if (e.key === ' ') {
      cls = 'Space';
      ch = 32;
    } else if ([...e.key].length === 1) {
      ch = e.key.codePointAt(0);
      const lower = e.key.toLowerCase();
      cls = e.ctrlKey && 'xvzca'.includes(lower) ? lower : 'char';
    } else {
      return null;  // modifiers alone, Home, End, Page keys: the browser's
    }
    let prefix = '';
    if (e.repeat) prefix += 'R-';
    if (e.metaKey) prefix += 'M-';
    if (e.ctrlKey) prefix += 'C-';
    if (e.altKey) prefix += 'A-';
    if (e.shiftKey) prefix += 'S-';
    return {name, ch, cls: prefix + cls};
  }

  function wire(c) {
    const {form, op} = c;
    const send = (...fields) => push(fields[0], form.name, op.name, ...fields.slice(1));
    const el = c.el;
    // Keys.
    const keyTarget = c.focusEl;
    if (keyTarget) {
      keyTarget.addEventListener('keydown', (e) => {
        const k = keyOf(e);
        if (!k) return;
        const route = op.keys[k.cls];
        if (!route) return;  // the browser keeps it
        e.stopPropagation();
        if (route !== 'K') return;  // a paste or a cut: its own event follows
        e.preventDefault();
        send('key', k.name, k.ch, +e.shiftKey, +e.ctrlKey, +e.altKey, +e.metaKey, +e.repeat);
      });
      keyTarget.addEventListener('focus', () => {
        if (mirroring) return;
        focusTarget = `${form.name}.${op.name}`;  // where a closed box gives the focus back
        send('focus');
      });
    }
    if (c.input && (op.kind === 'text' || op.kind === 'combo')) {
      const input = c.input;
      input.addEventListener('paste', (e) => {
        e.preventDefault();
        const text = (e.clipboardData && e.clipboardData.getData('text/plain')) || '';
        send('key', 'Other', 118, 0, 1, 0, 0, 0, text);
      });
      input.addEventListener('cut', (e) => {
        e.preventDefault();
        const text = input.value.slice(input.selectionStart, input.selectionEnd);
        if (e.clipboardData) e.clipboardData.setData('text/plain', text);
        send('key', 'Other', 120, 0, 1, 0, 0, 0);
      });
      // What the browser still edits itself (a dropped text, an input method): the whole text.
      input.addEventListener('input', () => {
        send('edit', input.value, input.selectionStart);
      });
      const selected = () => {
        if (mirroring || document.activeElement !== input) return;
        const p = c.props;
        const start = input.selectionStart;
        const end = input.selectionEnd;
        if (input.value !== p.text || (start === p.selStart && end === p.selEnd)) return;
        p.selStart = start;
        p.selEnd = end;
        send('select', start, end - start);
      };
      input.addEventListener('select', selected);
      input.addEventListener('mouseup', selected);
      input.addEventListener('keyup', selected);
    }
    if (c.select) {
      c.select.addEventListener('change', () => {
        send('choose', c.select.selectedIndex);
      });
    }
    switch (op.kind) {
      case 'button':
        el.addEventListener('click', () => send('click'));
        break;
      case 'option':
      case 'check':
      case 'label':
      case 'status':
      case 'panel':
      case 'frame':
      case 'picture':
        el.addEventListener('click', (e) => {
          if (e.target.closest('[data-control]') !== el) return;  // a control inside a frame
          if (op.kind === 'option' || op.kind === 'check') e.preventDefault();  // the model ticks
          e.stopPropagation();
          send('click');
        });
        break;
      default:
        break;
    }
    el.addEventListener('mousemove', (e) => {
      if (e.target.closest('[data-control]') !== el) return;
      send('hover');
    });
    // A touch has no hover: a finger held on a control is the pointer resting over it, so
    // that its hint shows on the status line.
    let press = null;
    el.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'touch' || e.target.closest('[data-control]') !== el) return;
      clearTimeout(press);
      press = setTimeout(() => send('hover'), kLongPress);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave']) {
      el.addEventListener(end, () => clearTimeout(press));
    }
    el.addEventListener('contextmenu', (e) => {
      if (e.target.closest('[data-control]') === el && narrowPage()) e.preventDefault();
    });
  }

  function setControl(op) {
    const form = forms.get(op.form);
    const c = form && form.controls.get(op.name);
    if (!c) return;
    if (c.kind === 'menu') return setMenuItem(c, op);
    const el = c.el;
    const p = c.props;
    const change = (key) => p[key] !== op[key];
    if (change('left') || change('top') || change('width') || change('height')) {
      if (c.op.docked) {
        el.style.left = '0';
        el.style.right = '0';
        el.style.bottom = '0';
        el.style.height = px(op.height);
      } else {
        el.style.left = px(op.left);
        el.style.top = px(op.top);
        el.style.width = px(op.width);
        el.style.height = px(op.height);
      }
      if (c.kind === 'picture') drawPicture(c, op);
      reflowLater(form);
    }
    if (change('visible')) el.hidden = !op.visible;
    if (change('enabled')) {
      const off = !op.enabled;
      if ('disabled' in el) el.disabled = off;
      if (c.input && c.input !== el) c.input.disabled = off;
      if (c.select && c.select !== el) c.select.disabled = off;
      for (const b of el.querySelectorAll(':scope > button')) b.disabled = off;
      el.classList.toggle('disabled', off);
      if (!('disabled' in el)) el.setAttribute('aria-disabled', String(off));
    }
    if (change('color') || change('colorText')) {
      el.dataset.color = op.colorText;
      const target = c.kind === 'frame' ? c.legend : (c.input && c.kind !== 'option' &&
                     c.kind !== 'check' ? c.input : el);
      target.style.color = op.color;
      if (c.select) c.select.style.color = op.color;
      if (c.kind === 'line') el.style.background = op.color;
    }
    if (change('caption')) {
      switch (c.kind) {
        case 'label':
        case 'status':
          el.textContent = op.caption;
          break;
        case 'frame':
          c.legend.textContent = op.caption;
          c.legend.hidden = op.caption === '';
          break;
        case 'option':
        case 'check':
          setCaption(c.captionEl, op.caption);
          break;
        case 'button':
          setCaption(el, op.caption);
          break;
        default:
          break;
      }
    }
    if ((c.kind === 'option' || c.kind === 'check') && c.input.checked !== op.value) {
      c.input.checked = op.value;
    }
    if (c.kind === 'option') el.classList.toggle('highlight', op.highlight);
    if (c.select) {
      const items = JSON.stringify(op.items);
      if (c.items !== items) {
        c.select.textContent = '';
        for (const item of op.items) {
          const o = document.createElement('option');
          o.textContent = item;
          c.select.append(o);
        }
        c.items = items;
      }
      if (c.select.selectedIndex !== op.index) c.select.selectedIndex = op.index;
    }
    if (c.input && (c.kind === 'text' || c.kind === 'combo')) {
      if (c.input.value !== op.text) c.input.value = op.text;
      p.text = op.text;
      p.selStart = op.selStart;
      p.selEnd = op.selEnd;
      showSelection(c);
    }
    // What a screen reader says of it.
    const named = c.focusEl || el;
    if (change('accessibleName')) {
      el.dataset.name = op.accessibleName;  // the model's name, for users' own scripts
      if (c.kind === 'picture' || c.kind === 'text' || c.kind === 'list' || c.kind === 'combo' ||
          c.kind === 'spin' || c.kind === 'panel') {
        named.setAttribute('aria-label', op.accessibleName);
        if (c.select && c.select !== named) c.select.setAttribute('aria-label', op.accessibleName);
      } else if (c.kind === 'option' || c.kind === 'check') {
        // A box without a caption (the configuration's) is named by the model all the same.
        if (op.accessibleName) named.setAttribute('aria-label', op.accessibleName);
        else named.removeAttribute('aria-label');
      }
    }
    if (change('description')) {
      if (op.description) named.setAttribute('aria-description', op.description);
      else named.removeAttribute('aria-description');
    }
    if (change('presented') && c.kind !== 'line') {
      if (op.presented) el.removeAttribute('aria-hidden');
      else el.setAttribute('aria-hidden', 'true');
    }
    Object.assign(p, {left: op.left, top: op.top, width: op.width, height: op.height,
                      visible: op.visible, enabled: op.enabled, color: op.color,
                      colorText: op.colorText, caption: op.caption,
                      accessibleName: op.accessibleName, description: op.description,
                      presented: op.presented});
  }

  // A field shows the model's selection while it has the focus.
  function showSelection(c) {
    const input = c.input;
    if (document.activeElement !== input) return;
    const {selStart, selEnd} = c.props;
    if (input.selectionStart !== selStart || input.selectionEnd !== selEnd) {
      const was = mirroring;
      mirroring = true;
      input.setSelectionRange(selStart, selEnd);
      mirroring = was;
    }
  }

  function applyFocus(target) {
    focusTarget = target;
    if (!target) return;
    const dot = target.indexOf('.');
    const form = forms.get(target.slice(0, dot));
    const c = form && form.controls.get(target.slice(dot + 1));
    if (!c || !c.focusEl || form.root.hidden) return;
    if (document.activeElement !== c.focusEl) {
      mirroring = true;
      c.focusEl.focus({preventScroll: true});
      mirroring = false;
    }
    if (c.input && (c.kind === 'text' || c.kind === 'combo')) showSelection(c);
  }

  // ---- the page's size: the windows scaled to fit it, or the narrow page (a phone) ----

  // The windows keep the design's arrangement, all of them drawn at one scale: the one at
  // which the main window fills the page (at most kMaxScale). Where that scale would draw the
  // design's smallest text under 12 CSS px or its smallest target under 24 x 24 CSS px (what
  // a finger needs, WCAG 2.5.8), the page is a narrow one instead.
  // On a narrow page each window's blocks (its frames, and the controls that stand in no
  // frame) are stacked in the window's tab order, full width; a block's inside keeps the
  // design's arrangement, zoomed to the page's width (text and targets grow with it).
  const kLongPress = 450;  // ms a finger rests on a control before it counts as over it
  const kMaxZoom = 2.4;
  const kMaxScale = 2.5;
  const kMargin = 4;       // CSS px kept free around a scaled window
  const kTextFloor = 12;   // CSS px
  const kTargetFloor = 24; // CSS px
  let narrow = false;
  let scale = 1;
  let design = null;       // the main window at the design's size: {width, height, need}
  const narrowPage = () => narrow;
  const dirty = new Set();
  let refit = false;
  function reflowLater(form) { dirty.add(form); }
  // Before the focus goes to an element: a narrow page shows it only once laid out.
  function reflowDirty() {
    if (refit) fitPage();
    for (const form of dirty) if (forms.get(form.name) === form) reflow(form);
    dirty.clear();
  }
  const pageWidth = () => document.documentElement.clientWidth;
  const pageHeight = () => document.documentElement.clientHeight;

  // The scale the design needs for its smallest text and its targets, measured on the main
  // window as the desktop's arrangement draws it (the page is not narrow yet). A target is
  // large enough at a scale where it is 24 x 24 CSS px, or where a circle of 24 CSS px about
  // its centre meets no other target nor another's circle (WCAG 2.5.8's spacing). The arrows
  // of a spin box are not counted: its field, beside them and large enough, takes the same
  // value typed, and the arrow keys step it.
  function neededScale(root) {
    let text = Infinity;
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let t = walker.nextNode(); t; t = walker.nextNode()) {
      const el = t.parentElement;
      if (t.textContent.trim() === '' || el.getClientRects().length === 0) continue;
      text = Math.min(text, parseFloat(getComputedStyle(el).fontSize));
    }
    const targets = [...root.querySelectorAll('button, input, select, textarea, label.option, ' +
                                              'label.check')]
      .filter((el) => !el.matches('label.option input, label.check input'))
      .map((el) => ({el, r: el.getBoundingClientRect(), spin: !!el.closest('.spin')}))
      .filter((t) => t.r.width > 0 && t.r.height > 0)
      .map((t) => ({...t, x: t.r.left + t.r.width / 2, y: t.r.top + t.r.height / 2}));
    const toRect = (x, y, r) => Math.hypot(Math.max(r.left - x, 0, x - r.right),
                                           Math.max(r.top - y, 0, y - r.bottom));
    let need = kTextFloor / text;
    let by = 'text';
    for (const t of targets) {
      if (t.spin) continue;
      const size = kTargetFloor / Math.min(t.r.width, t.r.height);
      if (size <= need) continue;
      let room = Infinity;  // the largest radius of a free circle about its centre, in design px
      for (const o of targets) {
        if (o === t) continue;
        room = Math.min(room, toRect(t.x, t.y, o.r), Math.hypot(o.x - t.x, o.y - t.y) / 2);
      }
      const spaced = (kTargetFloor / 2) / room;
      const own = Math.min(size, spaced);
      if (own > need) {
        need = own;
        by = (t.el.closest('[data-control]') || t.el).dataset.control || t.el.className;
      }
    }
    return {need, by};
  }
  // Chooses the narrow page or the scale of the windows for the page's size.
  function fitPage() {
    refit = false;
    const main = [...forms.values()].find((f) => f.main);
    if (!main || main.root.hidden) return;
    if (!design) {
      // Measured once, at the design's size (the page starts wide; the design does not change).
      const r = main.root.getBoundingClientRect();
      if (!(r.width > 0)) return;
      design = {width: r.width, height: r.height, ...neededScale(main.root)};
    }
    const fit = fitOf(design.width, design.height);
    const wasNarrow = narrow;
    narrow = fit < design.need;
    scale = narrow ? 1 : Math.min(kMaxScale, fit);
    document.documentElement.classList.toggle('narrow', narrow);
    if (wasNarrow !== narrow) for (const form of forms.values()) dirty.add(form);
    for (const form of forms.values()) place(form);
  }
  // A window of a wide page drawn at the page's scale (a larger one at the scale that keeps
  // all of it on the page), its centre where the design has it, moved inside the page where
  // it would stand out of it.
  function place(form) {
    if (!form) return;
    const root = form.root;
    if (narrow) {
      root.style.zoom = '';
      root.style.translate = '';
      return;
    }
    placeAt(root, scale, form.modal);
  }
  // The scale at which a window of w x h CSS px fills the page.
  function fitOf(w, h) {
    return Math.min((pageWidth() - 2 * kMargin) / w, (pageHeight() - 2 * kMargin) / h);
  }
  function placeAt(root, scale, modal = false) {
    // Measured unzoomed: a zoomed window's borders are drawn in whole device pixels, so its
    // size over the zoom is not its own, and a window placed again would move.
    root.style.zoom = '';
    const r = root.getBoundingClientRect();
    if (!(r.width > 0)) return;  // hidden: placed when shown
    const [w, h] = [r.width, r.height];
    const s = Math.min(scale, fitOf(w, h));
    root.style.zoom = String(s);
    if (modal) return;  // centred on the page by the dialog's own place
    const left = parseFloat(root.style.left) || 0;
    const top = parseFloat(root.style.top) || 0;
    const inside = (v, low, high) => Math.max(low, Math.min(high, v));
    const x = inside(left + (w - s * w) / 2, kMargin, pageWidth() - kMargin - s * w);
    const y = inside(top + (h - s * h) / 2, kMargin, pageHeight() - kMargin - s * h);
    // The zoom draws the window's left and top, and its translation, s times as far.
    root.style.translate = `${x / s - left}px ${y / s - top}px`;
  }
  // A message box, a prompt, the save dialog: at the windows' scale, all of it on the page.
  function scaleBox(dialog) {
    dialog.style.zoom = '';
    if (narrow) return;
    const r = dialog.getBoundingClientRect();
    dialog.style.zoom = String(Math.min(scale, fitOf(r.width, r.height)));
  }
  function reflowAll() {
    if (firstView) showFirstView();
    fitPage();
    for (const form of forms.values()) reflow(form);
    for (const dialog of document.querySelectorAll('dialog.box[open]')) scaleBox(dialog);
    dirty.clear();
  }
  window.addEventListener('resize', reflowAll);

  function outsideWindow(form, c) {
    const {left = 0, top = 0, width = 0, height = 0} = c.props;
    const w = parseFloat(form.client.style.width);
    const h = parseFloat(form.client.style.height);
    return left + width <= 0 || top + height <= 0 || left >= w || top >= h;
  }
  function containerOf(form, c) {
    return c.op.container ? form.controls.get(c.op.container) : null;
  }
  function reflow(form) {
    for (const row of form.root.querySelectorAll('.reflow-pair')) row.replaceWith(...row.childNodes);
    for (const head of form.root.querySelectorAll('.reflow-head')) head.classList.remove('reflow-head');
    for (const row of form.root.querySelectorAll('.reflow-row, .reflow-table')) {
      row.replaceWith(...row.childNodes);
    }
    for (const c of form.controls.values()) {
      if (!c.el || c.kind === 'menu') continue;
      c.el.classList.remove('block', 'flat', 'unfolded');
      c.el.style.zoom = '';
      c.el.style.order = '';
    }
    unstretch(form);
    if (!narrowPage()) {
      place(form);
      return;
    }
    // A page as wide as a tablet's, or a phone's on its side: the main window's frames side by
    // side in its tab order, line after line, each at a zoom a finger's targets need.
    const flow = form.main && pageWidth() >= kFlowWidth;
    form.root.classList.toggle('flow', flow);
    layOut(form, null, form.client.clientWidth - 8, flow);
  }
  const kMinZoom = 1.1;  // the design's 11 px text drawn at 12 px at least
  const kUnfoldedEdges = 16;  // CSS px an opened frame's borders and padding take across
  const kFlowWidth = 600;     // CSS px of a page from which the main window's frames flow
  const kFlowZoom = 2;        // their zoom there: a spin box's arrows of 25 CSS px
  // Lays out the blocks of `parent` (the window's client, or a frame too wide to be zoomed to
  // the page's width, whose controls become blocks of their own under its caption).
  function layOut(form, parent, room, flow = false) {
    const below = (c, p) => {  // c stands in p, through panels only
      for (let q = containerOf(form, c); q !== p; q = containerOf(form, q)) {
        if (!q || q.kind !== 'panel') return false;
      }
      return true;
    };
    const blocks = [];
    for (const c of form.controls.values()) {
      if (!c.el || c.kind === 'menu' || c === parent || !below(c, parent)) continue;
      if (c.kind === 'line' || outsideWindow(form, c)) continue;
      // A label drawn as a rule between parts of the window is not shown.
      if (c.kind === 'label' && (c.props.width < 10 || c.props.height < 10)) continue;
      if (c.kind === 'panel') {
        c.el.classList.add('flat');
        continue;
      }
      c.el.classList.add('block');
      blocks.push(c);
    }
    if (blocks.length === 0) return;
    const inBlock = (c, b) => {
      for (let q = containerOf(form, c); q; q = containerOf(form, q)) if (q === b) return true;
      return false;
    };
    // A block's place: the first stop of the tab order inside it; one with none (a label, a
    // picture) follows the block nearest to it in the design.
    const at = (c) => {
      let [x, y] = [c.props.left || 0, c.props.top || 0];
      for (let p = containerOf(form, c); p; p = containerOf(form, p)) {
        x += p.props.left || 0;
        y += p.props.top || 0;
      }
      return [x + (c.props.width || 0) / 2, y + (c.props.height || 0) / 2];
    };
    const inside = new Map(blocks.map((b) => [b, []]));
    for (const c of form.controls.values()) {
      if (!c.el || c.kind === 'menu') continue;
      for (const b of blocks) if (inBlock(c, b)) inside.get(b).push(c);
    }
    const place = new Map();
    for (const b of blocks) {
      const tabs = [b, ...inside.get(b)].map((c) => c.op.tab).filter((t) => t >= 0);
      place.set(b, tabs.length ? Math.min(...tabs) : Infinity);
    }
    const placed = blocks.filter((b) => place.get(b) !== Infinity);
    for (const b of blocks) {
      if (place.get(b) !== Infinity) continue;
      if (b.op.docked) {
        place.set(b, 1e6);
        continue;
      }
      // The nearest: the least room between the two in the design (a caption across the
      // window stands next to the field under its left end), then the nearest centre.
      const [x, y] = at(b);
      let best = null;
      let distance = [Infinity, Infinity];
      for (const o of placed) {
        const [ox, oy] = at(o);
        const apart = (a, w) => Math.max(0, a - ((w(o) || 0) + (w(b) || 0)) / 2);
        const across = apart(Math.abs(ox - x), (c) => c.props.width);
        const down = apart(Math.abs(oy - y), (c) => c.props.height);
        const d = [Math.hypot(across, down), Math.hypot(ox - x, oy - y)];
        if (d[0] < distance[0] || (d[0] === distance[0] && d[1] < distance[1])) {
          [best, distance] = [o, d];
        }
      }
      // A caption left of or above its control comes before it.
      const before = best && (() => {
        const [bx, by] = at(best);
        return x < bx - 2 || y < by - 2;
      })();
      place.set(b, best ? place.get(best) + (before ? -0.5 : 0.5) : 1e5);
    }
    const ranked = [...blocks].sort((a, b) => place.get(a) - place.get(b));
    // The controls that stand side by side in the design outside any frame, or inside a frame
    // opened up (a row of a table, a caption and its field), stay side by side, wrapped at the
    // page's width. Frames are stacked each on its own.
    const rowOf = new Map();
    {
      const byTop = blocks.filter((b) => parent || (b.kind !== 'frame' && !b.op.docked))
        .sort((a, b) => (at(a)[1] - a.props.height / 2) - (at(b)[1] - b.props.height / 2));
      let row = null;
      for (const b of byTop) {
        const top = at(b)[1] - b.props.height / 2;
        const bottom = top + b.props.height;
        const shared = row ? Math.min(bottom, row.bottom) - Math.max(top, row.top) : 0;
        if (row && shared >= 0.5 * Math.min(b.props.height, row.bottom - row.top)) {
          row.members.push(b);
          row.bottom = Math.max(row.bottom, bottom);
        } else {
          row = {top, bottom, members: [b]};
        }
        rowOf.set(b, row);
      }
      const rows = [...new Set(rowOf.values())].filter((r) => r.members.length >= 2);
      for (const r of rows) {
        r.members.sort((a, b) => at(a)[0] - at(b)[0]);
        r.width = r.members.reduce((w, m) => w + m.props.width, 0);
        r.zoom = Math.max(kMinZoom, Math.min(kMaxZoom, (room - 8 * r.members.length) / r.width));
      }
      // Rows one under the other with their controls in the same columns (a table: its head
      // and its lines) that do not fit the page's width on one line each stay a table: one
      // grid, its columns as wide as their widest text, a text wrapped in its column.
      const lefts = (r) => r.members.map((m) => at(m)[0] - m.props.width / 2);
      const columns = (a, b) => a.members.length === b.members.length &&
        lefts(a).every((x, i) => Math.abs(x - lefts(b)[i]) < 6);
      let table = null;
      for (const r of rows) {
        if (table && columns(table.rows[0], r)) {
          table.rows.push(r);
        } else {
          table = {rows: [r]};
        }
        r.table = table;
      }
      for (const r of rows) {
        const t = r.table;
        const wide = t.rows.some((q) => q.width * kMinZoom + 8 * q.members.length > room);
        if (t.rows.length >= 3 && wide) {
          r.zoom = kMinZoom;
          if (!t.el) {
            t.el = document.createElement('div');
            t.el.className = 'reflow-table';
            t.el.style.gridTemplateColumns = `repeat(${r.members.length}, auto)`;
            t.first = r;
            (parent ? parent.el : form.client).append(t.el);
          }
          r.el = t.el;
          r.cells = t.rows.indexOf(r) * r.members.length;
          for (const m of r.members) t.el.append(m.el);
          continue;
        }
        r.table = null;
        r.el = document.createElement('div');
        r.el.className = 'reflow-row';
        (parent ? parent.el : form.client).append(r.el);
        // A caption and the field after it stay together where the row wraps; a caption of
        // choices that do not fit beside it stands on its own line above them.
        const fits = r.width * r.zoom + 8 * r.members.length <= room;
        const choices = r.members.slice(1).every((m) => m.kind === 'option' || m.kind === 'check');
        if (!fits && r.members[0].kind === 'label' && choices) {
          r.members[0].el.classList.add('reflow-head');
        }
        for (let k = 0; k < r.members.length; ++k) {
          const [m, next] = [r.members[k], r.members[k + 1]];
          if (m.kind === 'label' && next && kFields.has(next.kind)) {
            const pair = document.createElement('div');
            pair.className = 'reflow-pair';
            pair.style.order = String(k);
            pair.append(m.el, next.el);
            r.el.append(pair);
            ++k;
          } else {
            r.el.append(m.el);
          }
        }
      }
      for (const r of rows) {
        if (r.table && r.table.first !== r) continue;
        // The row (a table) comes where its first stop of the tab order does.
        const members = r.table ? r.table.rows.flatMap((q) => q.members) : r.members;
        const stops = members.filter((m) => place.get(m) === Math.floor(place.get(m)) &&
                                             place.get(m) < 1e5);
        r.el.style.order = String(Math.min(...(stops.length ? stops : members)
          .map((m) => ranked.indexOf(m))));
      }
    }
    ranked.forEach((b, i) => {
      const row = rowOf.get(b);
      b.el.style.order = String(row && row.el ? (row.cells || 0) + row.members.indexOf(b) : i);
      if (b.kind === 'status' || !(b.props.width > 0)) return;
      if (row && row.table) {
        // A cell of a table: as wide as its column, its text wrapped there.
        b.el.style.zoom = String(row.zoom);
        b.el.style.width = 'auto';
        if (b.kind === 'label') b.el.style.height = 'auto';
        const low = kTargets.has(b.kind) && b.props.visible ? b.props.height * row.zoom : Infinity;
        if (low < kTarget) stretch(b, inside.get(b), kTarget / low);
        return;
      }
      let zoom = row && row.el ? row.zoom
        : Math.min(flow ? kFlowZoom : kMaxZoom, room / b.props.width);
      if (row && row.el && b.props.width * zoom > room) zoom = Math.max(kMinZoom, room / b.props.width);
      if (zoom < kMinZoom) {
        if (b.kind === 'frame') {
          b.el.classList.add('unfolded');
          layOut(form, b, room - kUnfoldedEdges);
          return;
        }
        // A field or a label across the window: as wide as the page, its text wrapped.
        zoom = kMinZoom;
        b.el.style.width = px(room / zoom);
        if (b.kind === 'label') b.el.style.height = 'auto';
      }
      b.el.style.zoom = String(zoom);
      // A block too wide to grow enough for a finger's targets grows in height alone: its
      // controls keep their places across and spread down.
      const heights = [b, ...inside.get(b)].filter((c) => kTargets.has(c.kind) && c.props.visible)
        .map((c) => (c.kind === 'spin' ? c.props.height / 2 : c.props.height))
        .filter((h) => h > 0);
      const low = heights.length ? Math.min(...heights) * zoom : Infinity;
      if (low < kTarget) stretch(b, inside.get(b), kTarget / low);
    });
  }
  const kTarget = 25;  // CSS px a finger's target needs at least (24), with a margin
  const kTargets = new Set(['option', 'check', 'button', 'text', 'combo', 'list', 'spin']);
  const kFields = new Set(['text', 'combo', 'list']);
  function stretch(block, controls, k) {
    block.el.style.height = px(block.props.height * k);
    for (const c of controls) {
      if (c.op.docked) continue;
      c.el.style.top = px(c.props.top * k);
      c.el.style.height = px(c.props.height * k);
    }
  }
  // Back on a wide page, each control at the design's place again.
  function unstretch(form) {
    for (const c of form.controls.values()) {
      if (!c.el || c.kind === 'menu' || c.op.docked || c.props.top === undefined) continue;
      c.el.style.top = px(c.props.top);
      c.el.style.height = px(c.props.height);
      c.el.style.width = px(c.props.width);
    }
  }

  // ---- the narrow page's summary of the drop ----

  // On a narrow page the main window's results stand below a screenful of its inputs. While
  // none of them is in view, a line held at the foot of the screen shows what they show (the
  // model's captions, in their colours: nothing is worked out here); a tap on it brings the
  // results into view. Each part: the frame whose caption names it, and its captions.
  const kSummary = [['Frame3D10', ['VDL', 'Label9']], ['Frame3D11', ['VDPR', 'Label10']],
                    ['Frame3D14', ['Ampacit', 'Ampacitf']]];
  let summary = null;
  function summarize() {
    const main = forms.get('Dizav');
    if (!main || !main.main) return;
    const frames = kSummary.map(([frame]) => main.controls.get(frame)).filter((c) => c && c.el);
    if (frames.length !== kSummary.length) return;
    if (!summary || summary.form !== main) {
      const el = document.createElement('div');
      el.className = 'summary';
      // The same texts are the results' own for a screen reader: not said twice.
      el.setAttribute('aria-hidden', 'true');
      el.addEventListener('click', () => frames[0].el.scrollIntoView({block: 'start'}));
      main.root.append(el);
      const seen = new Set();
      const watch = new IntersectionObserver((entries) => {
        for (const e of entries) {
          if (e.isIntersecting) seen.add(e.target); else seen.delete(e.target);
        }
        el.classList.toggle('away', seen.size === 0);
      });
      for (const f of frames) watch.observe(f.el);
      summary = {form: main, el, parts: []};
    }
    // On the frames' own face, where the captions' colours (a white unit) read as in them.
    summary.el.style.background = frames[0].el.style.background;
    const texts = kSummary.map(([frame, labels]) => ({
      what: main.controls.get(frame).props.caption || '',
      values: labels.map((n) => main.controls.get(n)).filter((c) => c && c.props.visible)
        .map((c) => ({text: c.props.caption || '', color: c.el.style.color})),
    }));
    const key = JSON.stringify(texts);
    if (summary.key === key) return;
    summary.key = key;
    summary.el.textContent = '';
    for (const t of texts) {
      const part = document.createElement('span');
      part.className = 'part';
      const what = document.createElement('span');
      what.className = 'what';
      what.textContent = t.what.trim();
      part.append(what);
      for (const v of t.values) {
        const value = document.createElement('span');
        value.className = 'value';
        value.textContent = v.text;
        if (v.color) value.style.color = v.color;
        part.append(value);
      }
      summary.el.append(part);
    }
  }

  // ---- the menu bar ----

  function menuBar(form) {
    if (form.menubar) return form.menubar;
    const bar = document.createElement('div');
    bar.className = 'menubar';
    bar.setAttribute('role', 'menubar');
    bar.setAttribute('aria-label', 'Menu bar');
    form.client.before(bar);
    form.menubar = bar;
    bar.addEventListener('keydown', (e) => menuKey(form, e));
    return bar;
  }

  function makeMenuItem(form, c) {
    const {op} = c;
    const parent = op.container ? form.controls.get(op.container) : null;
    if (!parent) {
      const bar = menuBar(form);
      const item = document.createElement('div');
      item.className = 'menutop';
      const button = document.createElement('button');
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      button.tabIndex = -1;
      const popup = document.createElement('div');
      popup.className = 'menupopup';
      popup.setAttribute('role', 'menu');
      popup.hidden = true;
      item.append(button, popup);
      bar.append(item);
      c.el = button;
      c.popup = popup;
      button.dataset.control = controlName(form, op.name);
      button.addEventListener('mousedown', (e) => e.preventDefault());  // the focus stays
      button.addEventListener('click', (e) => {
        e.stopPropagation();
        if (popup.hidden) openMenu(form, c, false); else closeMenus();
      });
      button.addEventListener('mouseenter', () => {
        if (openTop && openTop !== c && openTop.form === form) openMenu(form, c, false);
      });
      return;
    }
    if (op.caption === '-' || op.name.startsWith('MnuSep')) {
      const sep = document.createElement('div');
      sep.setAttribute('role', 'separator');
      sep.className = 'menusep';
      parent.popup.append(sep);
      c.el = sep;
      c.separator = true;
      sep.dataset.control = controlName(form, op.name);
      return;
    }
    const item = document.createElement('div');
    item.setAttribute('role', 'menuitem');
    item.className = 'menuitem';
    item.tabIndex = -1;
    const label = document.createElement('span');
    const key = document.createElement('span');
    key.className = 'shortcut';
    key.textContent = op.shortcut;
    item.append(label, key);
    item.dataset.control = controlName(form, op.name);
    c.el = item;
    c.label = label;
    parent.popup.append(item);
    item.addEventListener('click', (e) => {
      e.stopPropagation();
      if (item.getAttribute('aria-disabled') === 'true') return;
      closeMenus();
      push('click', form.name, op.name);
    });
    item.addEventListener('mousedown', (e) => e.preventDefault());
    item.addEventListener('mouseenter', () => item.focus({preventScroll: true}));
  }

  function setMenuItem(c, op) {
    if (c.separator) {
      c.el.hidden = !op.visible;
      return;
    }
    if (c.popup) setCaption(c.el, op.caption); else setCaption(c.label, op.caption);
    c.caption = op.caption;
    c.el.hidden = !op.visible;
    if (c.popup) c.el.parentNode.hidden = !op.visible;
    c.el.setAttribute('aria-disabled', String(!op.enabled));
    c.enabled = op.enabled;
    c.el.setAttribute('aria-label', plainCaption(op.caption));
    if (!c.popup) {
      if (op.value) c.el.setAttribute('aria-checked', 'true');
      else c.el.removeAttribute('aria-checked');
      c.el.classList.toggle('checked', op.value);
    }
  }

  let openTop = null;
  let menuReturn = null;  // the element that had the focus before the menu bar took it
  function tops(form) {
    return [...form.controls.values()].filter((c) => c.kind === 'menu' && c.popup &&
                                                    !c.el.hidden);
  }
  function itemsOf(top) {
    return [...top.popup.querySelectorAll('[role=menuitem]')].filter((i) => !i.hidden);
  }
  function openMenu(form, c, focusFirst) {
    closeMenus(true);
    if (!menuReturn) menuReturn = document.activeElement;
    openTop = c;
    c.popup.hidden = false;
    c.el.setAttribute('aria-expanded', 'true');
    c.el.classList.add('open');
    if (focusFirst) {
      const first = itemsOf(c)[0];
      if (first) first.focus({preventScroll: true});
    } else {
      c.el.focus({preventScroll: true});
    }
  }
  function closeMenus(keepFocus) {
    if (openTop) {
      openTop.popup.hidden = true;
      openTop.el.setAttribute('aria-expanded', 'false');
      openTop.el.classList.remove('open');
      openTop = null;
    }
    if (!keepFocus) {
      for (const b of document.querySelectorAll('.menutop > button.active')) {
        b.classList.remove('active');
      }
      if (menuReturn && document.contains(menuReturn)) {
        mirroring = true;
        menuReturn.focus({preventScroll: true});
        mirroring = false;
      }
      menuReturn = null;
    }
  }
  // Alt or F10: the bar takes the keys, its first menu marked; the arrows walk it.
  function activateBar(form) {
    const list = tops(form);
    if (list.length === 0) return;
    menuReturn = document.activeElement;
    list[0].el.classList.add('active');
    list[0].el.focus({preventScroll: true});
  }
  function menuKey(form, e) {
    const list = tops(form);
    const current = list.findIndex((t) => t.el === document.activeElement || t === openTop ||
                                          t.popup.contains(document.activeElement));
    const at = Math.max(0, current);
    const go = (i) => {
      const next = list[(i + list.length) % list.length];
      for (const t of list) t.el.classList.remove('active');
      next.el.classList.add('active');
      if (openTop) openMenu(form, next, true); else next.el.focus({preventScroll: true});
    };
    switch (e.key) {
      case 'ArrowRight': go(at + 1); break;
      case 'ArrowLeft': go(at - 1); break;
      case 'ArrowDown':
      case 'ArrowUp':
        if (!openTop) {
          openMenu(form, list[at], true);
        } else {
          const items = itemsOf(openTop);
          const i = items.indexOf(document.activeElement);
          const n = e.key === 'ArrowDown' ? i + 1 : i - 1;
          if (items.length) items[(n + items.length) % items.length].focus({preventScroll: true});
        }
        break;
      case 'Enter':
      case ' ':
        if (openTop && document.activeElement.getAttribute('role') === 'menuitem' &&
            document.activeElement !== openTop.el) {
          document.activeElement.click();
        } else {
          openMenu(form, list[at], true);
        }
        break;
      case 'Escape':
      case 'Alt':
      case 'F10':
        closeMenus();
        break;
      default: {
        const letter = e.key.length === 1 ? e.key.toLowerCase() : '';
        if (!letter) return;
        if (openTop) {
          const item = [...form.controls.values()].find((c) => c.kind === 'menu' && !c.popup &&
            c.el.parentNode === openTop.popup && accessKey(c.caption || '') === letter);
          if (item) item.el.click();
        } else {
          const top = list.find((t) => accessKey(t.caption || '') === letter);
          if (top) openMenu(form, top, true);
        }
      }
    }
    e.preventDefault();
    e.stopPropagation();
  }
  document.addEventListener('click', (e) => {
    if (openTop && !e.target.closest('.menubar')) closeMenus();
  });
  let altAlone = false;
  document.addEventListener('keydown', (e) => {
    const main = forms.get('Dizav');
    altAlone = e.key === 'Alt' && !e.ctrlKey && !e.shiftKey;
    if (!main || !main.menubar || document.querySelector('dialog[open]')) return;
    if (e.key === 'F10' && !e.shiftKey && !e.target.closest('.menubar')) {
      e.preventDefault();
      activateBar(main);
    } else if (e.altKey && !e.ctrlKey && e.key.length === 1 && !e.target.closest('.menubar')) {
      const top = tops(main).find((t) => accessKey(t.caption || '') === e.key.toLowerCase());
      if (top) {
        e.preventDefault();
        menuReturn = document.activeElement;
        openMenu(main, top, true);
      }
    } else if (e.ctrlKey && !e.altKey && e.key.length === 1) {
      // The shortcuts of the menu items ("Ctrl+S").
      const want = `Ctrl+${e.key.toUpperCase()}`;
      const item = [...main.controls.values()].find((c) => c.kind === 'menu' &&
                                                        c.op.shortcut === want);
      if (item) {
        e.preventDefault();
        if (item.enabled && !item.el.hidden) push('click', main.name, item.op.name);
      }
    }
  }, true);
  document.addEventListener('keyup', (e) => {
    if (e.key === 'Alt' && altAlone) {
      const main = forms.get('Dizav');
      if (main && main.menubar && !document.querySelector('dialog[open]')) {
        e.preventDefault();
        if (main.menubar.contains(document.activeElement)) closeMenus();
        else activateBar(main);
      }
    }
    altAlone = false;
  });

  // ---- pictures ----

  // A picture box shows the program's drawing operations (platform/picture.h), in the
  // picture's own pixels, scaled to the control.
  function paint(g, picture) {
    g.fillStyle = picture.background;
    g.fillRect(0, 0, picture.width, picture.height);
    for (const op of picture.ops) {
      g.lineWidth = op.penWidth;
      g.strokeStyle = op.pen;
      g.fillStyle = op.fill;
      g.lineCap = op.op === 'polyline' ? 'round' : 'butt';
      g.lineJoin = op.op === 'polyline' ? 'round' : 'miter';
      const [left, top, right, bottom] = op.rect;
      switch (op.op) {
        case 'polyline':
        case 'line':
        case 'polygon':
          g.beginPath();
          op.points.forEach(([x, y], i) => (i === 0 ? g.moveTo(x, y) : g.lineTo(x, y)));
          if (op.op === 'polygon') {
            g.closePath();
            g.fill();
          } else {
            g.stroke();
          }
          break;
        case 'ellipse':
          g.beginPath();
          g.ellipse((left + right) / 2, (top + bottom) / 2, (right - left) / 2,
                    (bottom - top) / 2, 0, 0, 2 * Math.PI);
          g.fill();
          if (op.penWidth > 0) g.stroke();
          break;
        case 'rectangle':
          g.fillRect(left, top, right - left, bottom - top);
          if (op.penWidth > 0) g.strokeRect(left, top, right - left, bottom - top);
          break;
        case 'text':
          g.fillStyle = op.pen;
          g.font = `${op.bold ? 'bold ' : ''}${op.textPixels}px ${getComputedStyle(document.documentElement).fontFamily}`;
          g.textAlign = 'center';
          g.textBaseline = 'middle';
          g.fillText(op.text, (left + right) / 2, (top + bottom) / 2);
          break;
        default:
          break;
      }
    }
  }
  function drawPicture(c, op) {
    const canvas = c.el;
    const scale = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(op.width * scale));
    canvas.height = Math.max(1, Math.round(op.height * scale));
    const g = canvas.getContext('2d');
    g.setTransform(scale, 0, 0, scale, 0, 0);
    g.fillStyle = c.op.back || '#ffffff';
    g.fillRect(0, 0, op.width, op.height);
    if (c.op.picture) paint(g, c.op.picture);
  }

  // ---- boxes: message boxes, prompts, the save dialog ----

  const iconOfStyle = {16: '\u26d4', 32: '?', 48: '\u26a0', 64: '\u2139'};
  function box(id, kind, text, style, title, answer) {
    const dialog = document.createElement('dialog');
    dialog.className = `box ${kind}`;
    dialog.dataset.box = String(id);
    dialog.dataset.kind = kind;
    dialog.dataset.style = String(style);
    const bar = document.createElement('div');
    bar.className = 'titlebar';
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = title || (kind === 'save' ? 'Save As' : 'Kestrane');
    bar.append(caption);
    const body = document.createElement('div');
    body.className = 'boxbody';
    const icon = iconOfStyle[style & 0x70];
    if (icon) {
      const i = document.createElement('span');
      i.className = 'icon';
      i.setAttribute('aria-hidden', 'true');
      i.textContent = icon;
      body.append(i);
    }
    const message = document.createElement('div');
    message.className = 'message';
    message.textContent = kind === 'save' ? 'File name:' : text;
    body.append(message);
    let field = null;
    if (kind !== 'message') {
      field = document.createElement('input');
      field.type = 'text';
      field.value = answer;
      field.setAttribute('aria-label', kind === 'save' ? 'File name' : text);
      message.after(field);
    }
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = kind === 'save' ? 'Save' : 'OK';
    ok.className = 'ok';
    buttons.append(ok);
    let cancel = null;
    if (kind !== 'message') {
      cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.textContent = 'Cancel';
      cancel.className = 'cancel';
      buttons.append(cancel);
    }
    dialog.append(bar, body, buttons);
    dialog.setAttribute('aria-label', caption.textContent);
    document.body.append(dialog);
    const done = (button) => {
      if (!dialog.open) return;
      const value = field ? field.value : '';
      dialog.close();
      dialog.remove();
      push('answer', id, button, value);
      applyFocus(focusTarget);
    };
    ok.addEventListener('click', () => done('ok'));
    if (cancel) cancel.addEventListener('click', () => done('cancel'));
    dialog.addEventListener('cancel', (e) => {  // Esc
      e.preventDefault();
      done(kind === 'message' ? 'ok' : 'cancel');
    });
    dialog.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && e.target === field) {
        e.preventDefault();
        done('ok');
      }
    });
    dialog.showModal();
    scaleBox(dialog);
    if (field) {
      field.focus();
      field.select();
    } else {
      ok.focus();
    }
    test.boxes.push({kind, style, title, text, answer});
  }

  // ---- the page's Notepad ----

  const notepads = new Map();
  function notepad(id, title, open, text, active) {
    let pad = notepads.get(id);
    if (!pad) {
      const root = document.createElement('section');
      root.className = 'notepad';
      root.dataset.notepad = String(id);
      root.setAttribute('role', 'dialog');
      const bar = document.createElement('div');
      bar.className = 'titlebar';
      const caption = document.createElement('span');
      caption.className = 'caption';
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'close';
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u2715';
      close.addEventListener('click', () => push('notepadclose', id));
      bar.append(caption, close);
      dragWith(bar, root);
      const tools = document.createElement('div');
      tools.className = 'tools';
      const area = document.createElement('textarea');
      area.spellcheck = false;
      area.setAttribute('aria-label', 'Document');
      area.addEventListener('input', () => push('notepadedit', id, area.value));
      const tool = (label, run) => {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.addEventListener('click', run);
        tools.append(b);
        return b;
      };
      tool('Save', () => download('Untitled.txt', encode(area.value.replace(/\n/g, '\r\n'))));
      tool('Copy', () => copy(area.value));
      if (navigator.share) {
        tool('Share', () => navigator.share({title: caption.textContent, text: area.value})
          .catch(() => {}));
      }
      root.append(bar, tools, area);
      root.style.zIndex = String(++topZ);
      root.addEventListener('mousedown', () => { root.style.zIndex = String(++topZ); });
      desk().append(root);
      const offset = 24 * notepads.size;
      root.style.left = px(Math.max(0, Math.min(window.innerWidth - 460, 560) + offset));
      root.style.top = px(40 + offset);
      pad = {root, caption, area};
      notepads.set(id, pad);
    }
    pad.caption.textContent = title;
    pad.root.setAttribute('aria-label', title);
    if (pad.area.value !== text) pad.area.value = text;
    pad.root.hidden = !open;
    if (active && open) pad.root.style.zIndex = String(++topZ);
  }

  // ---- the browser's services ----

  const encode = (text) => new TextEncoder().encode(text);

  function download(name, bytes) {
    const blob = new Blob([bytes], {type: 'text/plain'});
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    test.downloads.push({name, text: new TextDecoder().decode(bytes)});
  }

  function copy(text) {
    test.clipboard = text;
    const fallback = () => {
      const area = document.createElement('textarea');
      area.value = text;
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.append(area);
      const was = document.activeElement;
      area.select();
      try { document.execCommand('copy'); } catch (e) { /* nothing to copy to */ }
      area.remove();
      if (was) {
        mirroring = true;
        was.focus({preventScroll: true});
        mirroring = false;
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(fallback);
    } else {
      fallback();
    }
  }

  let audio = null;
  function beep() {
    test.beeps += 1;
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 800;
      gain.gain.value = 0.1;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) { /* no sound here */ }
  }

  function shortDate() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${two(d.getMonth() + 1)}/${two(d.getDate())}/${d.getFullYear()}`;
  }

  function screenTwips(height) {
    return (height ? window.screen.height : window.screen.width) * 15;
  }

  // Storage: the bytes of a file as the characters 0-255 of a text.
  function storageUsable() {
    try {
      localStorage.setItem('Kestrane/.probe', '1');
      localStorage.removeItem('Kestrane/.probe');
      return true;
    } catch (e) {
      return false;
    }
  }
  function storageGet(key) {
    let text;
    try { text = localStorage.getItem(key); } catch (e) { return null; }
    if (text === null) return null;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  function storageSet(key, bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    try {
      localStorage.setItem(key, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  function ended(text = 'Kestrane has ended. Reload the page to start it again.') {
    dropFirstView();
    running = false;
    test.timers = {};  // the program has ended: no timer of it runs
    clock(false);
    const note = document.createElement('p');
    note.className = 'ended';
    note.textContent = text;
    desk().append(note);
  }
  // The module could not be fetched or started: the window the page drew before it is taken
  // away (it would look as if it worked) and the page says so.
  function cannotStart() {
    if (!running) return;
    firstOps = null;
    for (const name of [...forms.keys()]) dropForm(name);
    ended('Kestrane could not start in this browser. Reload the page to try again.');
  }

  // ---- the view operations ----

  // The program's view operations.
  function apply(json) {
    let ops = JSON.parse(json);
    if (recording && !recorded && ops.some((op) => op.op === 'form')) recorded = json;
    if (firstOps && ops.some((op) => op.op === 'form')) ops = takeOver(ops);
    applyOps(ops);
    test.applied += 1;
  }
  function applyOps(ops) {
    const was = mirroring;
    mirroring = true;
    try {
      for (const op of ops) {
        switch (op.op) {
          case 'form': makeForm(op); break;
          case 'keys': keyTables.set(op.id, op.keys); break;
          case 'control': makeControl(op); break;
          case 'formset': setForm(op); break;
          case 'visible': setVisible(op); break;
          case 'set': setControl(op); break;
          case 'unform': dropForm(op.form); break;
          case 'front': { const f = forms.get(op.form); if (f) raise(f); break; }
          case 'focus': reflowDirty(); applyFocus(op.target); break;
          case 'ended': ended(); break;
          case 'timers': test.timers = op.timers; break;
          default: break;
        }
      }
      reflowDirty();
      summarize();
      if (firstView && [...forms.values()].some((f) => f.main && !f.root.hidden)) dropFirstView();
    } finally {
      mirroring = was;
    }
  }

  // ---- the first view ----

  // The page comes with the main window as the program draws it when it starts on the shipped
  // settings (first-view.html, made by the program in this page and checked against it by the
  // tests), so that the browser draws it with the page, before the module has arrived. The
  // program's own window takes its place as soon as it is drawn. It is a picture: inert,
  // hidden from assistive technology, its elements named by data-first-view instead of
  // data-control (and data-first-form for data-form), no ids. It stands only where it is what
  // the program will draw: storage holds no settings or just the ones the program leaves at
  // its start, and the page is wide.
  // A narrow page lays its windows out itself: there the page applies the program's first view
  // operations, which come with the page too (#first-ops), and its window is the page's own,
  // taking input at once; what the user does waits in the queue for the program. When the
  // program's first operations are these (but for the window's place on the screen), the
  // window is kept as it is; otherwise it is made again from them.
  let firstView = document.getElementById('first-view');
  let firstOps = null;  // the text of the operations applied before the program's, until it
                        // sends its own
  const recording = params.has('record-first-view');
  let recorded = null;  // with ?record-first-view, the program's first operations

  // What storage holds of the program, as a hash ('' when it holds nothing or is refused: the
  // program then starts on the shipped settings).
  function storedFingerprint() {
    let hash = 0x811c9dc5;
    try {
      const keys = Object.keys(localStorage)
        .filter((k) => k.startsWith('Kestrane/') && k !== 'Kestrane/.probe').sort();
      if (keys.length === 0) return '';
      for (const key of keys) {
        const text = `${key}\n${localStorage.getItem(key)}\n`;
        for (let i = 0; i < text.length; ++i) {
          hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
        }
      }
    } catch (e) {
      return '';
    }
    return hash.toString(16).padStart(8, '0');
  }

  function dropFirstView() {
    if (firstView) firstView.remove();
    firstView = null;
    const ops = document.getElementById('first-ops');
    if (ops) ops.remove();
  }

  function showFirstView() {
    try {
      placeFirstView();
    } catch (e) {
      dropFirstView();  // a first view not of this page: the program draws the window alone
    }
  }
  function placeFirstView() {
    const root = firstView && firstView.firstElementChild;
    const data = firstView && firstView.dataset;
    const stored = storedFingerprint();
    if (!root || (stored !== '' && stored !== data.storage)) {
      dropFirstView();
      return;
    }
    // Where the program puts its main window: centred across the screen and a third of the
    // way down its free height (whole twips), in CSS px as the program sends them.
    const [w, h] = data.twips.split(' ').map(Number);
    const whole = (a, b) => Math.trunc(a / b);
    const pixels = (twips) => Number((twips / 15).toPrecision(10));
    root.style.left = px(pixels(whole(screenTwips(false) - w, 2)));
    root.style.top = px(pixels(whole(screenTwips(true) - h, 3)));
    // Measured as the page measures the program's window (unzoomed, with this browser's
    // faces), against the scale the design needs.
    root.style.zoom = '';
    const r = root.getBoundingClientRect();
    if (!(fitOf(r.width, r.height) >= Number(data.need))) {
      startNarrow();
      return;
    }
    placeAt(root, Math.min(kMaxScale, fitOf(r.width, r.height)));
  }
  // A narrow page: the window made and laid out from the program's first operations.
  function startNarrow() {
    const ops = document.getElementById('first-ops');
    const text = ops && ops.textContent;
    dropFirstView();
    if (!text || forms.size > 0) return;
    firstOps = text;
    applyOps(JSON.parse(text));  // the page keeps what it is given of them: a copy
  }
  // The program's first operations, where the page has applied its own: those that place the
  // windows, give the focus and tell the timers if the rest are the page's; all of them, on a
  // page made empty again, if not.
  function takeOver(ops) {
    const placeless = (list) => JSON.stringify(list.filter((op) => op.op !== 'timers')
      .map((op) => (op.op === 'formset' ? {...op, left: 0, top: 0} : op)));
    const same = placeless(ops) === placeless(JSON.parse(firstOps));
    firstOps = null;
    if (same) return ops.filter((op) => ['formset', 'focus', 'timers'].includes(op.op));
    for (const name of [...forms.keys()]) dropForm(name);
    keyTables.clear();
    return ops;
  }

  // The main window as it stands, as the page's first view: its elements' states written as
  // their attributes, its names and ids taken off; with the window's size in twips, the scale
  // its text and targets need as the page measured it, and the hash of what storage holds now.
  function firstViewOf() {
    const main = [...forms.values()].find((f) => f.main);
    if (!main || main.root.hidden || !design || !main.twips) return null;
    const copy = main.root.cloneNode(true);
    const live = [main.root, ...main.root.querySelectorAll('*')];
    const copies = [copy, ...copy.querySelectorAll('*')];
    live.forEach((el, i) => {
      const c = copies[i];
      if (el.tagName === 'INPUT' && (el.type === 'radio' || el.type === 'checkbox')) {
        c.toggleAttribute('checked', el.checked);
      } else if (el.tagName === 'INPUT') {
        c.setAttribute('value', el.value);
      } else if (el.tagName === 'SELECT') {
        [...c.options].forEach((o, j) => o.toggleAttribute('selected', j === el.selectedIndex));
        // None chosen: a list of the page shows its first, unless an empty one is.
        if (el.selectedIndex < 0) c.prepend(Object.assign(document.createElement('option'),
                                                          {selected: true, hidden: true}));
      } else if (el.tagName === 'TEXTAREA') {
        c.textContent = el.value;
      } else if (el.tagName === 'CANVAS') {
        const picture = document.createElement('img');
        picture.className = el.className;
        picture.style.cssText = el.style.cssText;
        picture.alt = '';
        picture.src = el.toDataURL('image/png');
        c.replaceWith(picture);
      }
      if ('control' in c.dataset) {
        c.dataset.firstView = c.dataset.control;
        delete c.dataset.control;
      }
      if ('form' in c.dataset) {
        c.dataset.firstForm = c.dataset.form;
        delete c.dataset.form;
      }
      for (const name of ['id', 'for', 'name']) c.removeAttribute(name);
    });
    for (const name of ['zoom', 'translate', 'left', 'top']) copy.style.removeProperty(name);
    // The program's first operations but the timers' (which the program tells again), in a
    // script element that no text of them ends.
    const ops = recorded && JSON.stringify(JSON.parse(recorded).filter((op) => op.op !== 'timers'))
      .replace(/</g, '\\u003c');
    return `<div id="first-view" inert aria-hidden="true" data-twips="${main.twips.join(' ')}" ` +
      `data-need="${design.need}" ` +
      `data-storage="${storedFingerprint()}">\n${copy.outerHTML}\n</div>\n` +
      (ops ? `<script type="application/json" id="first-ops">${ops}</script>\n` : '');
  }

  // ---- what tests and users' own scripts may use ----
  const test = {
    // The page's arrangement: narrow, or the windows' scale and what sets its least.
    layout: () => ({narrow, scale, need: design && design.need, by: design && design.by}),
    // The page's first view as first-view.html holds it, made from the main window now.
    firstView: firstViewOf,
    boxes: [], downloads: [], clipboard: null, beeps: 0, applied: 0,
    timers: {},  // "Form.Timer" -> whether it runs (the model's)
    // Resolves once every queued event has been run and the program waits for the next.
    idle() {
      return new Promise((resolve) => {
        const check = (n) => {
          if (!running || (waiting && queue.length === 0)) {
            if (n >= 2) return resolve(true);
            return setTimeout(() => check(n + 1), 0);
          }
          setTimeout(() => check(0), 1);
        };
        check(0);
      });
    },
    // Ticks of the clock by hand (the page opened with ?clock=manual).
    tick(n = 1) { for (let i = 0; i < n; ++i) enqueue('tick'); },
    ended: () => !running,
    clockRunning: () => clockTimer !== null,
  };

  if (firstView) showFirstView();

  return {
    nextEvent, apply, clock, box, beep, shortDate, screenTwips, copy, download, notepad,
    storageUsable, storageGet, storageSet, ended, cannotStart, manualClock, test,
  };
})();

window.kestrane = Kestrane.test;
