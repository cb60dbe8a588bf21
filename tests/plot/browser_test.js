// browser_test.js — one IBIS file through vortanik-plot and into headless Chromium: the page
// loads with no console error, loads nothing and runs no script, shows every plot its tables
// call for, draws each curve with as many points as the table has usable rows (up to the
// bound), and every SVG file written beside it parses as XML. A screenshot of the page and of
// its first model is left in the work directory.
//
//   node browser_test.js --program P --input FILE --work DIR [--as-2.1] [--long] [--hostile]
//
// --as-2.1: the copy checked has its version line set to 2.1 (for corpus files of later
// versions). --long: FILE is written here first, a model whose pulldown has 100 000 rows.
// --hostile: FILE holds markup and odd bytes in its texts; they must show as text.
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
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[A-Za-z]*$/;

// Per model in file order: its VI tables and waveforms, each as rows of four flags (is the
// column a number?), from rows of four numbers or NA.
function readModels(text) {
  const models = [];
  let model = null, rows = null;
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.split('|')[0];
    const keyword = line.match(/^\[([^\]]*)\]/);
    if (keyword) {
      const name = keyword[1].trim().toLowerCase().replace(/[ _]+/g, '_');
      // The checker reports the data under an unknown keyword as such and keeps none of it.
      rows = null;
      if (!KEYWORDS.has(name)) continue;
      if (!MODEL_GROUP.has(name)) { model = null; continue; }
      if (name === 'model') {
        model = { vi: {}, rising: [], falling: [] };
        models.push(model);
      } else if (model && VI[name]) {
        rows = model.vi[VI[name]] = [];
      } else if (model && name.endsWith('_waveform')) {
        rows = [];
        model[name.split('_')[0]].push(rows);
      }
      continue;
    }
    if (!rows) continue;
    const fields = line.trim().split(/\s+/);
    if (fields.length !== 4) continue;
    if (!fields.every((f) => NUMBER.test(f) || /^NA$/i.test(f))) continue;
    rows.push(fields.map((f) => NUMBER.test(f)));
  }
  return models;
}

const usable = (rows, k) => rows.filter((r) => r[0] && r[k]).length;

// The plots the page must show and the points of each curve in them.
function expectedPlots(models) {
  const plots = [];
  models.forEach((model, m) => {
    const id = `model-${m + 1}`;
    for (const [key, rows] of Object.entries(model.vi)) {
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

  const expected = expectedPlots(readModels(fs.readFileSync(input, 'latin1')));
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
    for (const plot of expected) {
      const figure = await page.$(`figure#${plot.id}`);
      if (!figure) { fail(`${plot.id}: no plot`); continue; }
      const box = await (await figure.$('svg')).boundingBox();
      if (!box || box.width < 100 || box.height < 100) fail(`${plot.id}: not visible (${JSON.stringify(box)})`);
      const drawn = await figure.evaluate((f) => {
        const counts = {};
        for (const c of f.querySelectorAll('.curve')) {
          counts[c.dataset.curve] = c.tagName === 'circle' ? 1 : c.points.numberOfItems;
        }
        return { counts, reason: f.querySelector('.empty-reason') !== null };
      });
      let any = false;
      for (const [key, rows] of Object.entries(plot.curves)) {
        const points = drawn.counts[key] || 0;
        any = any || rows > 0;
        const ok = rows <= POINT_BOUND ? points === rows : points > 0 && points <= POINT_BOUND;
        if (!ok) fail(`${plot.id} ${key}: ${points} points drawn for ${rows} usable rows`);
      }
      if (!any && !drawn.reason) fail(`${plot.id}: nothing drawn and no word why`);
    }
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
      const text = fs.readFileSync(path.join(svgDir, name), 'utf8');
      const error = await page.evaluate((t) => {
        const doc = new DOMParser().parseFromString(t, 'image/svg+xml');
        const e = doc.querySelector('parsererror');
        return e ? e.textContent : doc.documentElement.localName === 'svg' ? null : 'not an svg';
      }, text);
      if (error) fail(`${name}: ${error}`);
    }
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
