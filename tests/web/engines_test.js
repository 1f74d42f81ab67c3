// The page in both engines a surveyor may open it in: Debian's Chromium
// (driven by playwright-core) and Debian's Firefox ESR (driven by
// puppeteer-core over WebDriver BiDi), each from the packages, never a
// downloaded browser. The same checks in each: the worked example typed
// dialog by dialog, F5 after a reload, the replies table's Ctrl+Enter, a
// field book dropped, the store, and Form1's size and the phone's reflowed
// page.
//
//   node --test engines_test.js
//
// Environment as page_test.js: QUORVEL_PAGE, QUORVEL_GOLDEN, QUORVEL_CONSOLE,
// QUORVEL_SHOTS; QUORVEL_ENGINES (default "chromium firefox").
'use strict';
const nodeTest = require('node:test');
const {after} = nodeTest;
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');

const pageFile = path.resolve(process.env.QUORVEL_PAGE || path.join(__dirname, '../../build-web/src/web/quorvel.html'));
const golden = path.resolve(process.env.QUORVEL_GOLDEN || path.join(__dirname, '../golden'));
const shots = process.env.QUORVEL_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-shots-'));
const url = 'file://' + pageFile;
const engines = (process.env.QUORVEL_ENGINES || 'chromium firefox').split(/\s+/).filter(Boolean);
const temps = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-engines-'));

function test(name, options, f) {
  if (typeof options === 'function') [options, f] = [{}, options];
  return nodeTest.test(name, {timeout: 240000, ...options}, f);
}

// One browser per engine, behind the few calls these tests make.
const browsers = {};
async function browser(engine) {
  if (browsers[engine]) return browsers[engine];
  const profile = fs.mkdtempSync(path.join(temps, engine + '-'));
  let b;
  if (engine === 'chromium') {
    const {chromium} = require('playwright-core');
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
      headless: true,
      viewport: {width: 1280, height: 800},
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
    });
    b = {
      newPage: () => context.newPage(),
      close: () => context.close(),
      viewport: (page, width, height) => page.setViewportSize({width, height}),
      waitFor: (page, f, arg) => page.waitForFunction(f, arg),
    };
  } else {
    // puppeteer-core downloads nothing; Firefox ESR from Debian.
    const puppeteer = require('puppeteer-core');
    const instance = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: process.env.QUORVEL_FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {'network.proxy.type': 0, 'browser.safebrowsing.malware.enabled': false,
        'browser.safebrowsing.phishing.enabled': false, 'app.update.enabled': false},
    });
    b = {
      newPage: () => instance.newPage(),
      close: () => instance.close(),
      // WebDriver BiDi's browsingContext.setViewport alone, which Firefox ESR
      // 140 and later take: page.setViewport also sends
      // emulation.setScreenOrientationOverride, which ESR 140 does not know.
      viewport: (page, width, height) =>
        page.mainFrame().browsingContext.setViewport({viewport: {width, height}}),
      waitFor: (page, f, arg) => page.waitForFunction(f, {polling: 50}, arg),
    };
  }
  b.engine = engine;
  browsers[engine] = b;
  return b;
}
after(async () => {
  for (const b of Object.values(browsers)) await b.close();
  fs.rmSync(temps, {recursive: true, force: true});
});

// A page of the engine at this size, its storage emptied unless `fresh` is
// false; every breach of its content security policy kept, to be found empty.
async function openPage(engine, {width = 1280, height = 800, fresh = true} = {}) {
  const b = await browser(engine);
  const page = await b.newPage();
  await b.viewport(page, width, height);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  const driver = {
    page,
    engine,
    evaluate: (f, arg) => page.evaluate(f, arg),
    waitFor: (f, arg) => b.waitFor(page, f, arg),
    viewport: (w, h) => b.viewport(page, w, h),
    click: (selector) => page.click(selector),
    type: (text) => page.keyboard.type(text),
    // "Control+Enter": the modifiers held around the key, in both engines.
    async press(keys) {
      const parts = keys.split('+');
      const key = parts.pop();
      for (const m of parts) await page.keyboard.down(m);
      await page.keyboard.press(key);
      for (const m of parts.reverse()) await page.keyboard.up(m);
    },
    async load() {
      await page.goto(url);
      await page.evaluate(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective));
      });
      await page.evaluate(() => window.quorvel.ready);
    },
    screenshot: (name) => page.screenshot({path: path.join(shots, name)}),
    async close() {
      assert.deepEqual(await page.evaluate(() => window.violations), [], 'content security policy breached');
      assert.deepEqual(page.errors, [], 'the page reported errors');
      await page.close();
    },
  };
  await page.goto(url);
  if (fresh) {
    await page.evaluate(async () => {
      localStorage.clear();
      await new Promise((resolve) => {
        const request = indexedDB.deleteDatabase('quorvel');
        request.onsuccess = request.onerror = request.onblocked = resolve;
      });
    });
  }
  await driver.load();
  return driver;
}

const lines = (text) => {
  const all = text.split('\n');
  if (all[all.length - 1] === '') all.pop();
  return all;
};
const read = (name, ext) => fs.readFileSync(path.join(golden, name + ext), 'utf8');

const windowState = (d) => d.evaluate(() => {
  const {fieldCount, labelCount} = JSON.parse(document.getElementById('Texts').textContent);
  const state = {};
  for (let n = 1; n <= fieldCount; ++n) state['Text' + n] = document.getElementById('Text' + n).value;
  for (let n = 1; n <= labelCount; ++n) state['Label' + n] = document.getElementById('Label' + n).textContent;
  return state;
});
function stateAfter(transcript, start) {
  const state = {...start};
  for (const line of transcript) {
    const m = /^((?:Text|Label)\d+) = (.*)$/s.exec(line);
    if (m) state[m[1]] = m[2];
  }
  return state;
}

const waitIdle = (d) => d.waitFor(() => !window.quorvel.busy && !document.getElementById('InputBox').open &&
  !document.getElementById('MessageBox').open);
async function waitDialog(d, prompt) {
  await d.waitFor(() => document.getElementById('InputBox').open || document.getElementById('MessageBox').open);
  const shown = await d.evaluate(() => [document.getElementById('InputBox').open,
    document.getElementById('InputBoxPrompt').textContent, document.getElementById('MessageText').textContent,
    document.activeElement.id]);
  assert.ok(shown[0], `a dialog asking “${prompt}” was expected, the message box says: ${shown[2]}`);
  assert.equal(shown[1], prompt);
  assert.equal(shown[3], 'InputBoxText', 'the edit box has the focus');
}

// The terminal's input typed into the page along its transcript: 1 is 计 算,
// F5 the key; each reply typed and Enter; each message closed with 确定.
// `offered`: the reply each dialog must offer before it is typed over.
async function typeSession(d, input, transcript, {offered} = {}) {
  let k = 0;
  let dialog = 0;
  for (const line of transcript) {
    if (line.startsWith('> ')) {
      await waitIdle(d);
      const command = input[k++];
      if (command === undefined || command === '2') return;
      if (command === '1') await d.click('#Command1');
      else if (command === 'F5') await d.press('F5');
    } else if (line.startsWith('? ')) {
      await waitDialog(d, line.slice(2));
      if (offered) {
        assert.equal(await d.evaluate(() => document.getElementById('InputBoxText').value), offered[dialog],
          `dialog ${dialog + 1} offers its reply`);
      }
      ++dialog;
      const reply = input[k++];
      if (reply === undefined) {
        await d.press('Escape');
      } else {
        if (reply !== '') await d.type(reply);
        await d.press('Enter');
      }
    } else if (line.startsWith('! ')) {
      await d.waitFor(() => document.getElementById('MessageBox').open);
      assert.equal(await d.evaluate(() => document.getElementById('MessageText').textContent), line.slice(2));
      await d.click('#MessageOk');
    }
  }
  await waitIdle(d);
}

function repliesOf(name) {
  const input = lines(read(name, '.in'));
  let k = 0;
  const pairs = [];
  for (const line of lines(read(name, '.out'))) {
    if (line.startsWith('> ')) ++k;
    else if (line.startsWith('? ')) pairs.push([line.slice(2), input[k++] ?? '']);
  }
  return pairs;
}

async function workedExample(d) {
  const start = await windowState(d);
  const transcript = lines(read('corpus_outer_worked', '.out'));
  await typeSession(d, lines(read('corpus_outer_worked', '.in')), transcript);
  return stateAfter(transcript, start);
}

// What the terminal front end (built for node) prints with these options.
function consoleOut(args) {
  const [command, ...rest] = process.env.QUORVEL_CONSOLE.split(' ');
  const file = path.join(temps, 'console.out');
  const fd = fs.openSync(file, 'w');
  try {
    execFileSync(command, [...rest, ...args], {stdio: ['ignore', fd, 'inherit']});
  } finally {
    fs.closeSync(fd);
  }
  return fs.readFileSync(file, 'utf8');
}

const captions = {};
for (const engine of engines) {
  captions[engine] = {};
  test(`${engine}: the store answers a read of a file it never kept “not found”, and one it kept with its bytes`, async () => {
    const d = await openPage(engine);
    const got = await d.evaluate(async () => {
      const store = createStore();
      const inTime = (promise) => Promise.race([promise,
        new Promise((resolve) => setTimeout(() => resolve('no answer in 5 s'), 5000))]);
      const missing = await inTime(store.read('/quorvel/replies/never.replies', 1000));
      const handle = await store.create('/quorvel/replies/kept.replies');
      store.append(handle, new TextEncoder().encode('quorvel-replies 1\n'));
      store.close(handle);
      const kept = await inTime(store.read('/quorvel/replies/kept.replies', 1000));
      const tooBig = await inTime(store.read('/quorvel/replies/kept.replies', 4));
      return {missing, kept: typeof kept === 'number' ? kept : new TextDecoder().decode(kept), tooBig};
    });
    // The store's errors: NOT_FOUND 5, TOO_BIG 4.
    assert.deepEqual(got, {missing: 5, kept: 'quorvel-replies 1\n', tooBig: 4});
    await d.close();
  });

  test(`${engine}: the worked example typed dialog by dialog; after a reload F5 offers every reply and computes it again`, async () => {
    let d = await openPage(engine);
    const expected = await workedExample(d);
    assert.deepEqual(await windowState(d), expected);
    await d.screenshot(`${engine}-1280x800.png`);
    await d.page.close();
    d = await openPage(engine, {fresh: false});
    const pairs = repliesOf('corpus_outer_worked');
    await typeSession(d, ['F5', ...pairs.map(() => '')], lines(read('corpus_outer_worked', '.out')),
      {offered: pairs.map(([, r]) => r)});
    assert.deepEqual(await windowState(d), expected);
    assert.equal(await d.evaluate(() => performance.getEntriesByType('navigation').length), 1, 'F5 did not reload');
    await d.close();
  });

  test(`${engine}: F6, a name, a new angle and Ctrl+Enter compute as the terminal's --set`,
    {skip: !process.env.QUORVEL_CONSOLE}, async () => {
    const d = await openPage(engine);
    const start = await windowState(d);
    await workedExample(d);
    const file = path.join(temps, 'worked.replies');
    fs.writeFileSync(file, 'quorvel-replies 1\n' +
      repliesOf('corpus_outer_worked').map(([p, r]) => `? ${p}\n${r === '' ? '=' : '= ' + r}\n`).join(''));
    const b3 = /^B3 = (.*)$/m.exec(consoleOut(['--replies', file, '--table']))[1];
    const value = b3.slice(0, -1) + (b3.endsWith('7') ? '8' : '7');
    await d.press('F6');
    await d.waitFor(() => document.getElementById('RepliesTable').open);
    await d.type('b3');
    await d.press('Enter');
    assert.equal(await d.evaluate(() => document.activeElement.dataset.key), 'B3');
    await d.type(value);
    await d.press('Control+Enter');
    await waitIdle(d);
    const transcript = lines(consoleOut(['--replies', file, '--set', 'B3=' + value]));
    assert.deepEqual(await windowState(d), stateAfter(transcript, start));
    await d.close();
  });

  // A field book dropped on the page (Ctrl+O's picker is the same path after
  // the file is picked; page_test.js takes that one in Chromium): the one
  // message, the replies table filled with the book's values, Ctrl+Enter.
  test(`${engine}: a field book dropped is told, its values fill the replies table, Ctrl+Enter computes as the terminal's --fieldbook`,
    {skip: !process.env.QUORVEL_CONSOLE}, async () => {
    const d = await openPage(engine);
    const start = await windowState(d);
    const bookText = fs.readFileSync(path.join(__dirname, '../../examples/中心多边形-手簿.csv'), 'utf8');
    const book = path.join(temps, 'book.csv');
    fs.writeFileSync(book, bookText);
    const transcript = lines(consoleOut(['--fieldbook', book]));
    await d.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([text], '中心多边形-手簿.csv'));
      document.getElementById('Label1').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, bookText);
    await d.waitFor(() => document.getElementById('MessageBox').open);
    const said = await d.evaluate(() => document.getElementById('MessageText').textContent);
    assert.ok(said.startsWith('已打开观测手簿“中心多边形-手簿.csv”：6 个测站，12 个测回，'), said);
    await d.click('#MessageOk');
    await d.waitFor(() => document.getElementById('RepliesTable').open);
    // The first rows, as the book gives them: N, then the starting data.
    const shown = await d.evaluate(() => Object.fromEntries([...document.querySelectorAll('#RepliesTableBody input')]
      .map((input) => [input.dataset.key, input.value])));
    assert.equal(shown.N, '5');
    assert.equal(shown.Xa, '5012.345');
    assert.equal(shown.Yb, '6968.412');
    await d.press('Control+Enter');
    await waitIdle(d);
    assert.equal(await d.evaluate(() => document.getElementById('RepliesTable').open), false);
    assert.deepEqual(await windowState(d), stateAfter(transcript, start));
    await d.close();
  });

  // An instrument's GSI file (one central polygon) dropped: the message tells
  // what the terminal tells of it; the table has a row for everything the
  // file lacks, the starting data, 仪器, 等级 and 起算点; a grade the table
  // refuses is said in the words of the terminal's --set, the table coming up
  // again with what was typed; Ctrl+Enter then computes, and the window, the
  // report, the points and the angles are the terminal's with --set of the
  // same values.
  test(`${engine}: a GSI file dropped, what it lacks typed into the replies table, computes to the terminal's report`,
    {skip: !process.env.QUORVEL_CONSOLE}, async () => {
    const gsi = path.join(__dirname, '../fieldbook/polygon-gsi16-dms.gsi');
    const bytes = fs.readFileSync(gsi, 'latin1');
    const typed = {Xa: '5012.345', Ya: '6021.118', Xb: '4410.870', Yb: '6968.412', Xc: '0', Yc: '0',
      '仪器': '2″', '等级': '四等', '起算点': 'QL02'};
    const set = Object.entries(typed).flatMap(([name, value]) => ['--set', `${name}=${value}`]);
    const report = path.join(temps, 'gsi.html'), points = path.join(temps, 'gsi.csv'),
      angles = path.join(temps, 'gsi-angles.csv');
    const transcript = lines(consoleOut(['--fieldbook', gsi, ...set, '--report', report, '--csv', points,
      '--angles', angles]));
    // What the terminal says on standard error of the file and of a bad grade.
    const [command, ...rest] = process.env.QUORVEL_CONSOLE.split(' ');
    const stderrOf = (args) => {
      try {
        execFileSync(command, [...rest, ...args], {stdio: ['ignore', 'ignore', 'pipe']});
        return '';
      } catch (e) {
        return e.stderr.toString();
      }
    };
    const refused = stderrOf(['--fieldbook', gsi, '--set', '等级=五等']).trim().replace(/^quorvel-console：选项 --set /, '');
    assert.match(refused, /^等级=五等：/);

    const d = await openPage(engine);
    const start = await windowState(d);
    await d.evaluate(() => {
      // The report's files kept as the page makes them, no tab opened, nothing downloaded.
      window.made = [];
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => (window.made.push(blob), make.call(URL, blob));
      window.open = () => ({});
      HTMLAnchorElement.prototype.click = () => {};
    });
    await d.evaluate((text) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(text, (c) => c.charCodeAt(0))], 'polygon-gsi16-dms.gsi'));
      document.getElementById('Label1').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
    }, bytes);
    await d.waitFor(() => document.getElementById('MessageBox').open);
    const said = await d.evaluate(() => document.getElementById('MessageText').textContent);
    assert.ok(said.includes('“polygon-gsi16-dms.gsi”'), said);
    // What the reading took upon itself, as the terminal says it.
    for (const line of lines(stderrOf(['--fieldbook', gsi]))) assert.ok(said.includes(line), `${line} in ${said}`);
    await d.click('#MessageOk');

    const rows = () => d.evaluate(() => Object.fromEntries([...document.querySelectorAll('#RepliesTableBody input')]
      .map((input) => [input.dataset.key, input.value])));
    const type = (values) => d.evaluate((values) => {
      for (const input of document.querySelectorAll('#RepliesTableBody input')) {
        if (!(input.dataset.key in values)) continue;
        input.value = values[input.dataset.key];
        input.dispatchEvent(new Event('input', {bubbles: true}));
      }
    }, values);
    await d.waitFor(() => document.getElementById('RepliesTable').open);
    const shown = await rows();
    assert.deepEqual(Object.keys(shown), ['N', 'Xa', 'Ya', 'Xb', 'Yb', 'Xc', 'Yc', 'Ta', 'Qa', 'S1', '仪器', '等级', '起算点']);
    assert.equal(shown['仪器'], '2');  // the instrument it is read with; no grade, no starting point
    assert.equal(shown['等级'], '');
    assert.equal(shown['起算点'], '');
    // Words, not numbers: no phone's number keys for them.
    assert.equal(await d.evaluate(() => document.querySelector('#RepliesTableBody input[data-key="等级"]').inputMode), 'text');
    await type({...typed, '等级': '五等'});
    await d.press('Control+Enter');
    await d.waitFor(() => document.getElementById('MessageBox').open);
    assert.equal(await d.evaluate(() => document.getElementById('MessageText').textContent), refused);
    await d.click('#MessageOk');
    await d.waitFor(() => document.getElementById('RepliesTable').open);
    const again = await rows();
    for (const [name, value] of Object.entries(typed)) assert.equal(again[name], name === '等级' ? '五等' : value, name);
    await type({'等级': '四等'});
    await d.press('Control+Enter');
    await waitIdle(d);
    assert.equal(await d.evaluate(() => document.getElementById('RepliesTable').open), false);
    assert.deepEqual(await windowState(d), stateAfter(transcript, start));

    await d.press('Control+s');
    await d.waitFor(() => window.made.length >= 3);
    const made = await d.evaluate(async () => Promise.all(window.made.slice(0, 3)
      .map(async (blob) => Array.from(new Uint8Array(await blob.arrayBuffer())))));
    const [html, csv, anglesCsv] = made.map((b) => Buffer.from(b));
    // The report names the time of its computation; all else is the same.
    const timeless = (text) => text.replace(/平差计算报告 [^<]*<\/title>/, '').replace(/id="started">[^<]*</, '');
    assert.ok(html.toString('utf8').includes('测站平差'), 'the station reduction in the report');
    assert.equal(timeless(html.toString('utf8')), timeless(fs.readFileSync(report, 'utf8')));
    assert.ok(csv.equals(fs.readFileSync(points)), 'the points are the terminal\'s');
    assert.ok(anglesCsv.equals(fs.readFileSync(angles)), 'the angles are the terminal\'s');
    await d.close();
  });

  // Form1 as large as its proportions allow: at least 97 % of the room the
  // window gives it, in both engines (Firefox once kept it in steps of 234 px).
  test(`${engine}: Form1 fills the window at 1280×800 and 1024×768; the wide page is the designed window`, async () => {
    const d = await openPage(engine);
    for (const [width, height] of [[1280, 800], [1024, 768], [844, 390], [700, 500]]) {
      await d.viewport(width, height);
      const got = await d.evaluate(() => {
        const form = document.getElementById('Form1').getBoundingClientRect();
        const text1 = document.getElementById('Text1').getBoundingClientRect();
        return {form: [form.left, form.top, form.width, form.height], inner: [innerWidth, innerHeight],
          text1: [(text1.left - form.left) / form.width, (text1.top - form.top) / form.height],
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight]};
      });
      const [left, top, w, h] = got.form;
      const room = Math.min(got.inner[0], got.inner[1] * 14055 / 9975);
      console.log(`# Form1 in ${engine} at ${width}×${height}: ${w.toFixed(1)} × ${h.toFixed(1)} px of ${room.toFixed(1)} px wide room`);
      assert.ok(w >= 0.97 * room && w <= room + 0.5, `${width}×${height}: Form1 ${w} px wide of ${room}`);
      assert.ok(Math.abs(w / h - 14055 / 9975) < 0.01, 'its proportions kept');
      assert.ok(left >= -0.5 && top >= -0.5 && left + w <= got.inner[0] + 0.5 && top + h <= got.inner[1] + 0.5, 'inside the window');
      // Where the design puts Text1 (2160, 4560 twips).
      assert.ok(Math.abs(got.text1[0] - 2160 / 14055) < 0.002 && Math.abs(got.text1[1] - 4560 / 9975) < 0.002, String(got.text1));
      assert.deepEqual(got.scroll, got.inner, 'nothing to scroll');
      // Each caption's words on one line in its face and size, for the
      // engines' comparison below (the blanks that wrap a caption left out:
      // where a line ends in them, one engine counts them and the other not).
      captions[engine][`${width}×${height}`] = await d.evaluate(() => {
        const widths = {};
        const probe = document.body.appendChild(document.createElement('span'));
        probe.style.cssText = 'position: absolute; white-space: nowrap; visibility: hidden';
        for (const e of document.querySelectorAll('#Form1 > div')) {
          if (!e.textContent.trim()) continue;
          probe.style.font = getComputedStyle(e).font;
          probe.textContent = e.textContent.trim().replace(/\s+/g, ' ');
          widths[e.id] = probe.getBoundingClientRect().width;
        }
        probe.remove();
        return widths;
      });
    }
    await d.close();
  });

  // A phone held upright: the same controls reflowed into one column.
  test(`${engine}: at 390×844 one column, no text under 12 px, nothing wider than the screen; the worked example typed there; F5 from the long press's menu`, async () => {
    const d = await openPage(engine, {width: 390, height: 844});
    const look = () => d.evaluate(() => {
      const shown = (e) => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden';
      };
      const all = [...document.querySelectorAll('#Form1 > div, #Form1 > input, #Form1 > button')].filter(shown)
        .filter((e) => e.tagName !== 'DIV' || e.textContent.trim() !== '');
      let smallest = {size: Infinity};
      for (const e of all) {
        const size = parseFloat(getComputedStyle(e).fontSize);
        if (size < smallest.size) smallest = {size, id: e.id};
      }
      const top = (id) => document.getElementById(id).getBoundingClientRect().top + scrollY;
      return {
        scrolled: scrollY,
        smallest,
        wide: document.documentElement.scrollWidth,
        screen: innerWidth,
        outside: all.filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5 ||
          e.getBoundingClientRect().left < -0.5).map((e) => e.id),
        // Fields whose value does not show whole.
        cut: [...document.querySelectorAll('#Form1 > input')].filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.id),
        // Top to bottom: the title, the results, the starting data, the box, the commands, the sketches.
        order: ['Label1', 'Text9', 'Text10', 'Text15', 'Text1', 'Text4', 'Text5', 'Text19', 'Command1', 'Label42', 'Label44', 'Label46']
          .map(top),
        captionBeside: ['Text10', 'Text1', 'Text6'].map((id) => {
          const named = document.getElementById(document.getElementById(id).getAttribute('aria-labelledby'));
          const a = named.getBoundingClientRect(), b = document.getElementById(id).getBoundingClientRect();
          return a.right <= b.left + 0.5 && a.bottom > b.top && a.top < b.bottom;
        }),
      };
    });
    const before = await look();
    assert.equal(before.scrolled, 0, 'the page opens at its top');
    assert.ok(before.smallest.size >= 12, `smallest text ${before.smallest.size} px (${before.smallest.id})`);
    assert.ok(before.wide <= before.screen, `the page is ${before.wide} px wide on a ${before.screen} px screen`);
    assert.deepEqual(before.outside, []);
    assert.deepEqual(before.order, [...before.order].sort((a, b) => a - b), 'top to bottom in the order of the page');
    assert.deepEqual(before.captionBeside, [true, true, true], 'each value beside its caption');
    await d.screenshot(`${engine}-390x844.png`);

    // The worked example typed into the phone's dialogs: the terminal's fields.
    const start = await windowState(d);
    const transcript = lines(read('corpus_outer_worked', '.out'));
    await d.click('#Command1');
    const dialog = await (async () => {
      await waitDialog(d, lines(read('corpus_outer_worked', '.out')).find((l) => l.startsWith('? ')).slice(2));
      return d.evaluate(() => {
        const box = document.getElementById('InputBox').getBoundingClientRect();
        const inside = (id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight;
        };
        return {width: box.width / innerWidth, mode: document.getElementById('InputBoxText').inputMode,
          visible: ['InputBoxText', 'InputBoxOk', 'InputBoxCancel'].map(inside),
          sizes: ['InputBoxPrompt', 'InputBoxText', 'InputBoxOk'].map((id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize))};
      });
    })();
    assert.ok(dialog.width > 0.9, `the dialog ${dialog.width} of the width`);
    assert.equal(dialog.mode, 'decimal', 'N: the number keys');
    assert.deepEqual(dialog.visible, [true, true, true], 'the edit box, 确定 and 取消 in view');
    assert.ok(Math.min(...dialog.sizes) >= 12, String(dialog.sizes));
    await d.screenshot(`${engine}-390x844-dialog.png`);
    // Esc: no N, which the computation says in a message box.
    await d.press('Escape');
    await d.waitFor(() => document.getElementById('MessageBox').open);
    assert.ok(await d.evaluate(() => document.getElementById('MessageBox').getBoundingClientRect().width / innerWidth > 0.9));
    await d.click('#MessageOk');
    await waitIdle(d);
    await typeSession(d, lines(read('corpus_outer_worked', '.in')), transcript);
    const expected = stateAfter(transcript, start);
    assert.deepEqual(await windowState(d), expected);
    const after = await look();
    assert.ok(after.smallest.size >= 12, `smallest text ${after.smallest.size} px (${after.smallest.id})`);
    assert.ok(after.wide <= after.screen, `the page is ${after.wide} px wide on a ${after.screen} px screen`);
    assert.deepEqual(after.cut, [], 'every field\'s value whole');
    await d.evaluate(() => window.scrollTo(0, 0));
    await d.screenshot(`${engine}-390x844-worked.png`);

    // A long press on the ground opens the menu; its F5 offers the replies.
    await d.evaluate(() => {
      const at = document.getElementById('Label2').getBoundingClientRect();
      const options = {pointerType: 'touch', isPrimary: true, bubbles: true, clientX: at.left + 2, clientY: at.top + 2};
      document.getElementById('Label2').dispatchEvent(new PointerEvent('pointerdown', options));
    });
    await d.waitFor(() => !document.getElementById('ContextMenu').hidden);
    const menu = await d.evaluate(() => {
      const r = document.getElementById('ContextMenu').getBoundingClientRect();
      return {inside: r.left >= 0 && r.right <= innerWidth,
        keys: [...document.querySelectorAll('#ContextMenu .keys')].map((k) => k.textContent)};
    });
    assert.ok(menu.inside, 'the menu inside the screen');
    assert.ok(menu.keys.includes('F5') && menu.keys.includes('F6'), menu.keys.join(' '));
    await d.evaluate(() => document.dispatchEvent(new PointerEvent('pointerup', {pointerType: 'touch', bubbles: true})));
    await d.evaluate(() => [...document.querySelectorAll('#ContextMenu button')]
      .find((b) => b.querySelector('.keys') && b.querySelector('.keys').textContent === 'F5').click());
    const pairs = repliesOf('corpus_outer_worked');
    await typeSession(d, ['F5', ...pairs.map(() => '')].slice(1), transcript.slice(1), {offered: pairs.map(([, r]) => r)});
    assert.deepEqual(await windowState(d), expected);

    // The replies table fills the width; an angle's reply takes the number keys, a point name all keys.
    await d.press('F6');
    await d.waitFor(() => document.getElementById('RepliesTable').open);
    const modes = [];
    for (const name of ['b3', 'd1']) {
      await d.type(name);
      await d.press('Enter');
      modes.push(await d.evaluate(() => [document.activeElement.dataset.key, document.activeElement.inputMode]));
      await d.press('Enter');
    }
    assert.deepEqual(modes, [['B3', 'decimal'], ['D1', 'text']]);
    assert.ok(await d.evaluate(() => document.getElementById('RepliesTable').getBoundingClientRect().width / innerWidth > 0.9));
    await d.press('Escape');
    await waitIdle(d);
    await d.close();
  });
}

// The same faces at the same sizes in both engines: every caption's words
// as wide in one as in the other.
test('Form1 looks the same in Chromium and Firefox: every caption as wide, at every size', {skip: engines.length < 2}, () => {
  const [a, b] = engines;
  let most = 0;
  for (const size of Object.keys(captions[a])) {
    assert.ok(captions[b][size], `${b} measured at ${size}`);
    for (const [id, text] of Object.entries(captions[a][size])) {
      const other = captions[b][size][id];
      assert.ok(Math.abs(text - other) <= Math.max(1, 0.03 * text), `${size} ${id}: ${text} px in ${a}, ${other} px in ${b}`);
      most = Math.max(most, Math.abs(text - other) / text);
    }
  }
  console.log(`captions in ${a} and ${b}: at most ${(100 * most).toFixed(2)} % apart`);
});
