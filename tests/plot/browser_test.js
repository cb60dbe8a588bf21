// browser_test.js — one IBIS file through vortanik-plot and into headless Chromium: the page
// loads with no console error, loads nothing and runs no script, shows every plot its tables
// call for, draws each curve with as many points as the table has usable rows (up to the
// bound), gives a table swept far past its rails a second plot of its operating range with the
// curves cut to it, keeps every title and legend label whole and inside its plot, and every SVG
// file written beside it parses as XML. A screenshot of the page and of its first model is left
// in the work directory.
//
//   node browser_test.js --program P --input FILE --work DIR [--as-2.1] [--long] [--hostile]
//                        [--ranges] [--later] [--submodels]
//
// --as-2.1: the copy checked has its version line set to 2.1 (for corpus files of later
// versions). --long: FILE is written here first, a model whose pulldown has 100 000 rows.
// --hostile: FILE holds markup and odd bytes in its texts; they must show as text.
// --ranges: FILE has tables swept far past their rails and fixtures that make long legends:
// operating-range plots and wrapped legend labels must be there. --later: FILE has the tables of
// later versions (ISSO tables, series elements, composite currents), which must be drawn too.
// --submodels: FILE, of IBIS 3.2 or later, has submodels, ISSO tables, composite currents,
// thresholds and a model selector: each submodel must have its section with a plot of each of
// its tables (its pulse tables too) and none of an operating range, the thresholds must be marked
// inside the frames of the model's plots, and the selector must have its section.
// Every page: each link within the page leads to an element of it.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

// A curve keeps every point up to this count (four per column of the 560-unit plot area).
const POINT_BOUND = 2240;

function parseArgs(argv) {
  const args = { flags: new Set() };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (['--program', '--input', '--work'].includes(a)) args[a.slice(2)] = argv[++i];
    else args.flags.add(a.slice(2));
  }
  return args;
}

// --- What the file holds, read here on its own -----------------------------------------------

// The keywords the 2.1 checker knows; any other ends a table but not its model.
const KEYWORDS = new Set([
  'ibis_ver', 'comment_char', 'file_name', 'file_rev', 'date', 'source', 'notes', 'disclaimer',
  'copyright', 'component', 'manufacturer', 'package', 'pin', 'package_model', 'pin_mapping',
  'diff_pin', 'model', 'temperature_range', 'voltage_range', 'pullup_reference',
  'pulldown_reference', 'power_clamp_reference', 'gnd_clamp_reference', 'pulldown', 'pullup',
  'gnd_clamp', 'power_clamp', 'rgnd', 'rpower', 'rac', 'cac', 'ramp', 'rising_waveform',
  'falling_waveform', 'define_package_model', 'oem', 'description', 'number_of_pins',
  'pin_numbers', 'model_data', 'resistance_matrix', 'inductance_matrix', 'capacitance_matrix',
  'bandwidth', 'row', 'end_model_data', 'end_package_model', 'end']);
const MODEL_GROUP = new Set([
  'model', 'temperature_range', 'voltage_range', 'pullup_reference', 'pulldown_reference',
  'power_clamp_reference', 'gnd_clamp_reference', 'pulldown', 'pullup', 'gnd_clamp',
  'power_clamp', 'rgnd', 'rpower', 'rac', 'cac', 'ramp', 'rising_waveform', 'falling_waveform']);
const VI = { pulldown: 'pulldown', pullup: 'pullup', gnd_clamp: 'gnd-clamp',
             power_clamp: 'power-clamp' };
// The tables of later versions a file of IBIS 3.0 or later draws as VI tables (without an
// operating range), keyed by keyword; a series table's key begins with its state's.
const LATER_VI = { isso_pu: 'isso-pu', isso_pd: 'isso-pd', series_current: 'series-current',
                   series_mosfet: 'series-mosfet' };
// A submodel's pulse tables, drawn against time as its corners.
const PULSE = { gnd_pulse_table: 'gnd-pulse', power_pulse_table: 'power-pulse' };
const LATER_KEYWORDS = new Set([...Object.keys(LATER_VI), 'composite_current', 'on', 'off',
                                'r_series', 'l_series', 'rl_series', 'c_series', 'lc_series',
                                'rc_series', 'ttgnd', 'ttpower']);
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[A-Za-z]*$/;
const SCALE = { T: 1e12, G: 1e9, M: 1e6, k: 1e3, m: 1e-3, u: 1e-6, n: 1e-9, p: 1e-12, f: 1e-15 };
// A number as IBIS writes it: digits, a scale letter, a unit ("3.3V", "500mA").
function valueOf(text) {
  const m = text.match(/^([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)([TGMkmunpf]?)/);
  return m ? parseFloat(m[1]) * (SCALE[m[4]] || 1) : null;
}
// The keywords whose typ value sets a rail of the model.
const RAILS = new Set(['voltage_range', 'pullup_reference', 'pulldown_reference',
                       'power_clamp_reference', 'gnd_clamp_reference']);

// Per model in file order: its VI tables and waveforms, each as rows of four values (a number,
// or null for NA), from rows of four numbers or NA; its rails' typ values and its Model_type. In
// a file of IBIS 3.0 or later also its later tables and the composite current of each waveform.
// In a file of IBIS 3.2 or later, the same of each [Submodel] in `submodels`, its pulse tables
// among its tables: a submodel takes the model keywords after it, up to the next [Model].
function readModels(text) {
  const models = [], submodels = [];
  const version = text.match(/^\[IBIS[ _]Ver\][ \t]*(\d)/im);
  const later = version !== null && version[1] >= '3';
  const record = (submodel) => ({ vi: {}, rising: [], falling: [], rails: {}, type: '', later: {},
                                  state: '', mosfets: {}, composite: { rising: {}, falling: {} },
                                  submodel });
  let model = null, rows = null, previous = '';
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.split('|')[0];
    const keyword = line.match(/^\[([^\]]*)\]/);
    if (keyword) {
      const name = keyword[1].trim().toLowerCase().replace(/[ _]+/g, '_');
      const before = previous;
      previous = name;
      // The checker reports the data under an unknown keyword as such and keeps none of it.
      rows = null;
      if (later && name === 'submodel') {
        model = record(true);
        submodels.push(model);
        continue;
      }
      if (later && model && model.submodel && PULSE[name]) {
        rows = model.vi[PULSE[name]] = [];
        continue;
      }
      if (later && model && LATER_KEYWORDS.has(name)) {
        if (name === 'on' || name === 'off') model.state = `${name}-`;
        if (LATER_VI[name]) {
          let key = LATER_VI[name];
          if (name.startsWith('series_')) key = model.state + key;
          if (name === 'series_mosfet') {
            model.mosfets[model.state] = (model.mosfets[model.state] || 0) + 1;
            key += `-${model.mosfets[model.state]}`;
          }
          rows = model.later[key] = [];
        } else if (name === 'composite_current' && before.endsWith('_waveform')) {
          const waves = model[before.split('_')[0]];
          rows = model.composite[before.split('_')[0]][waves.length - 1] = [];
        }
        continue;
      }
      if (!KEYWORDS.has(name)) continue;
      if (!MODEL_GROUP.has(name)) { model = null; continue; }
      if (name === 'model') {
        model = record(false);
        models.push(model);
      } else if (model && VI[name]) {
        rows = model.vi[VI[name]] = [];
      } else if (model && name.endsWith('_waveform')) {
        rows = [];
        model[name.split('_')[0]].push(rows);
      } else if (model && RAILS.has(name)) {
        const typ = line.slice(keyword[0].length).trim().split(/\s+/)[0] || '';
        model.rails[name] = NUMBER.test(typ) ? valueOf(typ) : null;
      }
      continue;
    }
    const type = line.match(/^\s*Model_type\s+(\S+)/i);
    if (model && !rows && type) model.type = type[1];
    if (!rows) continue;
    const fields = line.trim().split(/\s+/);
    if (fields.length !== 4) continue;
    if (!fields.every((f) => NUMBER.test(f) || /^NA$/i.test(f))) continue;
    rows.push(fields.map((f) => (NUMBER.test(f) ? valueOf(f) : null)));
  }
  return { models, submodels };
}

const given = (v) => v !== null;
const usable = (rows, k) => rows.filter((r) => given(r[0]) && given(r[k])).length;

// The operating range of a table, by the rule the page states: from 0 to the voltage between
// the rails of the table's structure at typ (the output stage's: [Pullup Reference], else
// [Voltage Range], and [Pulldown Reference], else 0; the clamps': [POWER Clamp Reference], else
// [Voltage Range], and [GND Clamp Reference], else 0); none for ECL models. Drawn when it covers
// less than half of the table's drawn voltages and they reach into it.
function operatingRange(model, key, rows) {
  // A submodel's voltages are the adding model's: its tables get no range of their own.
  if (model.submodel || /ECL/i.test(model.type)) return null;
  const stage = key === 'pulldown' || key === 'pullup';
  const rail = (name, fallback) => (name in model.rails ? model.rails[name]
                                    : fallback === undefined ? 0 : model.rails[fallback]);
  const upper = stage ? rail('pullup_reference', 'voltage_range')
                      : rail('power_clamp_reference', 'voltage_range');
  const lower = stage ? rail('pulldown_reference') : rail('gnd_clamp_reference');
  if (upper === null || upper === undefined || lower === null) return null;
  const hi = upper - lower;
  const xs = rows.filter((r) => given(r[0]) && (given(r[1]) || given(r[2]) || given(r[3])))
                 .map((r) => r[0]);
  if (!(hi > 0) || xs.length === 0) return null;
  const lo = Math.min(...xs), top = Math.max(...xs);
  return hi < (top - lo) / 2 && lo < hi && top > 0 ? { lo: 0, hi } : null;
}

// The points of a corner's curve cut to the range: those within, and one where a line between
// two points crosses an end of it.
function clippedPoints(rows, k, range) {
  const xs = rows.filter((r) => given(r[0]) && given(r[k])).map((r) => r[0]);
  let n = xs.filter((x) => x >= range.lo && x <= range.hi).length;
  for (let i = 1; i < xs.length; i++) {
    for (const end of [range.lo, range.hi]) {
      if ((xs[i - 1] < end && xs[i] > end) || (xs[i - 1] > end && xs[i] < end)) n++;
    }
  }
  return n;
}

// The plots the page must show and the points of each curve in them.
function expectedPlots({ models, submodels }) {
  const plots = [];
  const records = models.map((model, m) => [`model-${m + 1}`, model])
    .concat(submodels.map((submodel, s) => [`submodel-${s + 1}`, submodel]));
  records.forEach(([id, model]) => {
    for (const [key, rows] of Object.entries(model.vi)) {
      const curves = {};
      ['typ', 'min', 'max'].forEach((corner, k) => { curves[corner] = usable(rows, k + 1); });
      const range = operatingRange(model, key, rows);
      plots.push({ id: `${id}-${key}`, curves, whole: range !== null });
      if (range) {
        const cut = {};
        ['typ', 'min', 'max'].forEach((corner, k) => { cut[corner] = clippedPoints(rows, k + 1, range); });
        plots.push({ id: `${id}-${key}-range`, curves: cut, range });
      }
    }
    for (const [key, rows] of Object.entries(model.later)) {
      const curves = {};
      ['typ', 'min', 'max'].forEach((corner, k) => { curves[corner] = usable(rows, k + 1); });
      plots.push({ id: `${id}-${key}`, curves });
    }
    for (const edge of ['rising', 'falling']) {
      if (model[edge].length === 0) continue;
      const curves = {};
      model[edge].forEach((rows, w) => {
        ['typ', 'min', 'max'].forEach((corner, k) => {
          curves[`w${w + 1}-${corner}`] = usable(rows, k + 1);
        });
      });
      plots.push({ id: `${id}-${edge}`, curves });
      // Each composite current beside the waveforms, under its waveform's number.
      const composite = Object.entries(model.composite[edge]);
      if (composite.length === 0) continue;
      const currents = {};
      for (const [w, rows] of composite) {
        ['typ', 'min', 'max'].forEach((corner, k) => {
          currents[`w${Number(w) + 1}-${corner}`] = usable(rows, k + 1);
        });
      }
      plots.push({ id: `${id}-${edge}-composite`, curves: currents });
    }
  });
  return plots;
}

// 100 000 rows of a small ripple with one spike up to 60 mA and one down to -40 mA, from -6 V to
// 6 V: whole ticks at both ends, so a curve that keeps its extremes fills its frame exactly. The
// min corner is given in every 100th row only: 1 000 points, all drawn.
function writeLong(file) {
  const lines = ['[IBIS Ver] 2.1', '[File Name] long.ibs', '[File Rev] 1', '[Model] long',
                 'Model_type Input', 'Vinl = 0.8', 'Vinh = 2.0', 'C_comp 1p 1p 1p',
                 '[Voltage Range] 3.3 3 3.6', '[GND Clamp]'];
  const n = 100000;
  for (let i = 0; i < n; i++) {
    const v = -6 + (12 * i) / (n - 1);
    let typ = Math.sin(i * 0.7) * 1e-3;
    if (i === 50017) typ = 0.06;
    if (i === 70001) typ = -0.04;
    const min = i % 100 === 0 ? (v * 1e-3).toExponential(4) : 'NA';
    lines.push(`${v.toFixed(6)} ${typ.toExponential(5)} ${min} NA`);
  }
  lines.push('[End]');
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

// --- The test ---------------------------------------------------------------------------------

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const failures = [];
  const fail = (message) => { failures.push(message); };
  fs.mkdirSync(args.work, { recursive: true });
  const base = path.basename(args.input).replace(/\.ibs$/i, '');
  const input = path.join(args.work, base + '.ibs');
  if (args.flags.has('long')) {
    writeLong(input);
  } else {
    let text = fs.readFileSync(args.input, 'latin1');
    if (args.flags.has('as-2.1')) text = text.replace(/^\[IBIS Ver\].*$/im, '[IBIS Ver] 2.1');
    fs.writeFileSync(input, text, 'latin1');
  }
  const svgDir = path.join(args.work, base + '-svg');
  fs.rmSync(svgDir, { recursive: true, force: true });
  const pagePath = path.join(args.work, base + '.html');
  fs.rmSync(pagePath, { force: true });
  execFileSync(args.program, ['--svg', svgDir, input], { stdio: ['ignore', 'ignore', 'inherit'] });

  const read = readModels(fs.readFileSync(input, 'latin1'));
  const expected = expectedPlots(read);
  const executablePath = fs.existsSync('/usr/bin/chromium') ? '/usr/bin/chromium'
    : execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    const url = 'file://' + path.resolve(pagePath);
    page.on('console', (m) => { if (m.type() === 'error') fail(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => fail(`page error: ${e.message}`));
    page.on('request', (r) => { if (r.url() !== url) fail(`request made: ${r.url()}`); });
    page.on('dialog', async (d) => { fail(`dialog opened: ${d.message()}`); await d.dismiss(); });
    await page.goto(url, { waitUntil: 'load' });

    // Every plot the tables call for is there, visible, and each curve has its points.
    // What each figure shows, gathered in one call: a large page has hundreds.
    const shown = Object.fromEntries(await page.$$eval('figure.plot', (figures) => figures.map((f) => {
      const counts = {};
      // A curve cut to a range may be drawn in stretches: its points are theirs together.
      for (const c of f.querySelectorAll('.curve')) {
        counts[c.dataset.curve] = (counts[c.dataset.curve] || 0) +
          (c.tagName === 'circle' ? 1 : c.points.numberOfItems);
      }
      const frame = f.querySelector('rect.frame').getBBox();
      const curves = [...f.querySelectorAll('.curve')].map((c) => c.getBBox());
      const inFrame = curves.every((b) => b.x >= frame.x - 0.5 &&
                                          b.x + b.width <= frame.x + frame.width + 0.5);
      const subtitle = f.querySelector('.chart-subtitle');
      const box = f.querySelector('svg').getBoundingClientRect();
      return [f.id, { counts, reason: f.querySelector('.empty-reason') !== null, inFrame,
                      subtitle: subtitle ? subtitle.textContent : '',
                      box: { width: box.width, height: box.height } }];
    })));
    for (const plot of expected) {
      const drawn = shown[plot.id];
      if (!drawn) { fail(`${plot.id}: no plot`); continue; }
      const box = drawn.box;
      if (box.width < 100 || box.height < 100) fail(`${plot.id}: not visible (${JSON.stringify(box)})`);
      let any = false;
      for (const [key, rows] of Object.entries(plot.curves)) {
        const points = drawn.counts[key] || 0;
        any = any || rows > 0;
        const ok = rows <= POINT_BOUND ? points === rows : points > 0 && points <= POINT_BOUND;
        if (!ok) fail(`${plot.id} ${key}: ${points} points drawn for ${rows} usable rows`);
      }
      if (!any && !drawn.reason) fail(`${plot.id}: nothing drawn and no word why`);
      // A plot of its operating range, and the whole table's beside it, say what they show.
      if (plot.range) {
        if (!drawn.inFrame) fail(`${plot.id}: a curve runs past the range's frame`);
        if (!drawn.subtitle.startsWith('Operating range, 0 V to ')) {
          fail(`${plot.id}: does not say its range: ${drawn.subtitle}`);
        }
      }
      if (plot.whole && !drawn.subtitle.startsWith('The whole table, ')) {
        fail(`${plot.id}: does not say it is the whole table: ${drawn.subtitle}`);
      }
    }
    if (args.flags.has('submodels')) {
      // Each submodel has its section, in file order, and every pulse table its plot.
      const sections = await page.$$eval('section.record.submodel', (s) => s.map((e) => e.id));
      const want = read.submodels.map((_, s) => `submodel-${s + 1}`);
      if (JSON.stringify(sections) !== JSON.stringify(want)) {
        fail(`submodel sections ${JSON.stringify(sections)}, ${JSON.stringify(want)} expected`);
      }
      for (const part of ['-gnd-pulse', '-power-pulse', '-isso-pu', '-isso-pd',
                          '-rising-composite', '-falling-composite']) {
        if (!expected.some((p) => p.id.endsWith(part))) fail(`no ${part} plot expected`);
      }
      if (expected.some((p) => p.id.startsWith('submodel-') && p.range)) {
        fail('a submodel table given an operating range');
      }
      // The thresholds are marked on each VI table and waveform plot of the model that has
      // them, inside the frame, and on none of a submodel's.
      const marks = await page.$$eval('figure.plot', (figures) => figures.map((f) => {
        const frame = f.querySelector('rect.frame').getBBox();
        const lines = [...f.querySelectorAll('line.mark')].map((l) => l.getBBox());
        const inside = lines.every((b) => b.x >= frame.x - 0.5 && b.x + b.width <= frame.x + frame.width + 0.5 &&
                                          b.y >= frame.y - 0.5 && b.y + b.height <= frame.y + frame.height + 0.5);
        return { id: f.id, count: lines.length, inside };
      }));
      for (const { id, count, inside } of marks) {
        const marked = /^model-1-(pulldown|pullup|rising|falling)(-range)?$/.test(id);
        if (marked && count === 0) fail(`${id}: no threshold marked`);
        if (!marked && count !== 0) fail(`${id}: ${count} marks where none belong`);
        if (!inside) fail(`${id}: a mark drawn past its frame`);
      }
      const selectors = await page.$$eval('section.record.model-selector', (s) => s.length);
      if (selectors === 0) fail('no model selector section');
    }
    // Every link within the page has its target.
    const broken = await page.$$eval('a[href^="#"]', (links) => links
      .map((a) => a.getAttribute('href').slice(1))
      .filter((id) => document.getElementById(id) === null));
    if (broken.length) fail(`links without a target: ${[...new Set(broken)].slice(0, 10).join(', ')}`);
    const ranges = expected.filter((p) => p.range).length;
    if (args.flags.has('ranges') && ranges < 2) fail(`only ${ranges} operating-range plots expected`);
    if (args.flags.has('later')) {
      for (const part of ['-isso-pu', '-isso-pd', '-on-series-mosfet-2', '-series-current',
                          '-rising-composite', '-falling-composite']) {
        if (!expected.some((p) => p.id.endsWith(part))) fail(`no ${part} plot expected`);
      }
    }

    // Every title and legend label is whole, in as many lines as it takes, and no text of a
    // plot runs past its edge.
    const texts = await page.$$eval('figure.plot svg', (svgs) => svgs.map((svg) => {
      const bare = (t) => t.replace(/\s+/g, '');
      const edges = svg.getBoundingClientRect();
      const out = [];
      const title = svg.querySelector('.chart-title');
      out.push({ what: 'title', whole: bare(title.textContent) === bare(svg.querySelector('title').textContent) });
      for (const entry of svg.querySelectorAll('.legend-entry')) {
        out.push({ what: `legend ${entry.querySelector('title').textContent.slice(0, 40)}`,
                   whole: bare(entry.querySelector('text').textContent) ===
                          bare(entry.querySelector('title').textContent) });
      }
      for (const text of svg.querySelectorAll('text')) {
        const b = text.getBoundingClientRect();
        if (b.left < edges.left - 0.5 || b.right > edges.right + 0.5) {
          out.push({ what: `text past the edge (${b.left - edges.left}, ${b.right - edges.left} of ${edges.width}): ${text.textContent.slice(0, 40)}`, whole: false });
        }
      }
      return { id: svg.id, out };
    }));
    let wrapped = 0;
    for (const { id, out } of texts) {
      for (const t of out) if (!t.whole) fail(`${id}: ${t.what}`);
    }
    wrapped = await page.$$eval('figure.plot .legend-entry text tspan', (t) => t.length);
    if (args.flags.has('ranges') && wrapped === 0) fail('no legend label took more than one line');
    const figures = await page.$$eval('figure.plot', (fs) => fs.length);
    if (figures !== expected.length) fail(`${figures} plots on the page, ${expected.length} expected`);

    if (args.flags.has('long')) {
      // The spikes are the extremes: the reduced curve must reach the frame on all four sides.
      const fit = await page.$eval('figure#model-1-gnd-clamp', (f) => {
        const frame = f.querySelector('rect.frame').getBBox();
        const curve = f.querySelector('[data-curve="typ"]').getBBox();
        return [curve.x - frame.x, curve.y - frame.y, frame.x + frame.width - (curve.x + curve.width),
                frame.y + frame.height - (curve.y + curve.height)];
      });
      if (fit.some((d) => Math.abs(d) > 0.5)) fail(`long curve does not reach its extremes: ${fit}`);
    }

    if (args.flags.has('hostile')) {
      const seen = await page.evaluate(() => ({
        active: document.querySelectorAll('script, img, iframe, object, embed, link, base').length,
        pwned: window.pwned === true,
        text: document.body.innerText,
      }));
      if (seen.active !== 0) fail(`${seen.active} active elements made from the file's texts`);
      if (seen.pwned) fail('a script of the file ran');
      for (const literal of ['<script>window.pwned=true</script>', '"><img src=x onerror=',
                             'Fish & Chips', ']]>', 'Ol\u00e9', '\ufffd']) {
        if (!seen.text.includes(literal)) fail(`text not shown as written: ${literal}`);
      }
    }

    await page.screenshot({ path: path.join(args.work, base + '.png') });
    const firstModel = await page.$('section.model');
    if (firstModel) await firstModel.screenshot({ path: path.join(args.work, base + '-model.png') });

    // Every SVG file is well-formed XML.
    const svgs = fs.existsSync(svgDir) ? fs.readdirSync(svgDir) : [];
    if (svgs.length !== expected.length) fail(`${svgs.length} SVG files, ${expected.length} expected`);
    for (const name of svgs) {
      if (!/^[A-Za-z0-9_][A-Za-z0-9._-]*\.svg$/.test(name)) fail(`unsafe SVG file name: ${name}`);
    }
    const parsed = await page.evaluate((files) => files.map((t) => {
      const doc = new DOMParser().parseFromString(t, 'image/svg+xml');
      const e = doc.querySelector('parsererror');
      return e ? e.textContent : doc.documentElement.localName === 'svg' ? null : 'not an svg';
    }), svgs.map((name) => fs.readFileSync(path.join(svgDir, name), 'utf8')));
    parsed.forEach((error, i) => { if (error) fail(`${svgs[i]}: ${error}`); });
    console.log(`${base}: ${expected.length} plots, ${svgs.length} SVG files checked`);
  } finally {
    await browser.close();
  }
  if (failures.length) {
    console.error(failures.slice(0, 50).join('\n'));
    process.exit(1);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
