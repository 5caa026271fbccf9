// Checks a screenshot of a window: a picture of one colour, or one where a caption, a label or
// a field's text is not drawn, fails. The picture is read back in the page itself.
import { readFile } from 'node:fs/promises';

// `box`: where the picture was taken on the page, when not the window's own box (a picture of
// the screen, say); only what the picture holds is looked at.
export async function checkShot(page, root, file, box = null) {
  const png = (await readFile(file)).toString('base64');
  box = box || await root.boundingBox();
  return page.evaluate(async ({ png, box, form }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d', { willReadFrequently: true });
    g.drawImage(image, 0, 0);
    const scale = image.width / box.width;
    const colours = (x, y, w, h) => {
      const seen = new Set();
      const left = Math.max(0, Math.floor(x * scale));
      const top = Math.max(0, Math.floor(y * scale));
      const width = Math.min(image.width - left, Math.ceil(w * scale));
      const height = Math.min(image.height - top, Math.ceil(h * scale));
      if (width <= 0 || height <= 0) return seen;
      const data = g.getImageData(left, top, width, height).data;
      for (let i = 0; i < data.length; i += 4) {
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
      return seen;
    };
    const problems = [];
    const all = colours(0, 0, box.width, box.height);
    if (all.size < 8) problems.push(`only ${all.size} colours in the whole picture`);
    // Every shown text: the window's caption, labels, frame captions, buttons, fields, lists.
    const root = document.querySelector(`[data-form="${form}"]`);
    const texts = [root.querySelector('.titlebar .caption'),
      ...root.querySelectorAll('.label, .status, legend, button.control, label.option > span, ' +
                               'label.check > span, input[type=text], select.control, canvas, .printed > div')];
    let checked = 0;
    for (const el of texts) {
      const r = el.getBoundingClientRect();
      if (r.width < 2 || r.height < 2 || el.closest('[hidden]')) continue;
      const text = el.matches('input, select') ? (el.value || '') : el.textContent;
      if (!el.matches('canvas') && text.trim() === '') continue;
      // Only what the window shows: a control placed outside it or under another is not seen.
      const atCentre = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (!atCentre || !(el.contains(atCentre) ||
                         el.closest('[data-control]') === atCentre.closest('[data-control]'))) {
        continue;
      }
      const where = el.closest('[data-control]');
      const name = where ? where.dataset.control : 'the title';
      // Inside its border (a field's or a button's edge is not its text), and a picture must
      // show more than its background.
      // (The client sizes are the element's own, before the zoom it is drawn at.)
      const z = el.currentCSSZoom || 1;
      const inner = [r.left + el.clientLeft * z + 1, r.top + el.clientTop * z + 1,
                     (el.clientWidth * z || r.width) - 2, (el.clientHeight * z || r.height) - 2];
      const need = el.matches('canvas') ? 4 : 2;
      const seen = colours(inner[0] - box.x, inner[1] - box.y, inner[2], inner[3]).size;
      if (seen < need) {
        problems.push(`${name} shows ${el.matches('canvas') ? 'a picture' : JSON.stringify(text)}` +
                      ` but its area has ${seen} colour(s)`);
      }
      ++checked;
    }
    if (checked < 3) problems.push(`only ${checked} texts to look at`);
    return problems;
  }, { png, box, form: await root.getAttribute('data-form') });
}
