// The page's first paint against a static page that shows one Chinese
// caption (bench/web/floor.html), in Debian's headless Chromium: loads of the
// two alternating, each in a fresh tab, LOADS of each (15 by default); the
// median first paint of each and their ratio. Run by bench/web_timing.sh.
//
//   node first_paint.js PAGE FLOOR [LOADS]
'use strict';
const path = require('path');
const fs = require('fs');
const os = require('os');
const {chromium} = require(path.join(__dirname, '../../tests/web/node_modules/playwright-core'));

const [page, floor, loadsText] = process.argv.slice(2);
const loads = Number(loadsText || 15);

async function firstPaint(context, file) {
  const tab = await context.newPage();
  await tab.goto('file://' + path.resolve(file));
  const ms = await tab.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      if (paint) resolve(paint.startTime);
      else setTimeout(look, 10);
    };
    look();
  }));
  await tab.close();
  return ms;
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-paint-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: {width: 1280, height: 800},
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  // One load of each first, not counted: the fonts and the browser's own start.
  await firstPaint(context, floor);
  await firstPaint(context, page);
  const times = {page: [], floor: []};
  for (let i = 0; i < loads; ++i) {
    times.floor.push(await firstPaint(context, floor));
    times.page.push(await firstPaint(context, page));
  }
  await context.close();
  fs.rmSync(profile, {recursive: true, force: true});
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const p = median(times.page), f = median(times.floor);
  console.log(`first paint, median of ${loads} loads each: page ${p.toFixed(1)} ms, floor ${f.toFixed(1)} ms, ` +
              `ratio ${(p / f).toFixed(2)}`);
  console.log(`  page:  ${times.page.map((t) => t.toFixed(0)).join(' ')}`);
  console.log(`  floor: ${times.floor.map((t) => t.toFixed(0)).join(' ')}`);
})();
