// The page, quorvel.html, in Debian's headless Chromium driven by
// playwright-core, as a surveyor would use it: sessions of the terminal's
// golden transcripts typed through the real dialogs, every field and label
// then compared with what the transcript wrote; F5; the journal kept across a
// reload; replies files opened and saved; a field book opened; the report;
// the message boxes; an input method's Enter; the whole window on a phone
// held sideways and a laptop. engines_test.js checks what must hold in
// Firefox too, and the phone held upright.
//
//   node --test page_test.js
//
// Environment: QUORVEL_PAGE (the page), QUORVEL_GOLDEN (tests/golden),
// QUORVEL_SCRIPT (a command printing the console's input for N triangles,
// N appended), QUORVEL_SHOTS (a folder for screenshots), QUORVEL_SESSIONS
// (the golden sessions to type, blank-separated; "all" for every one).
'use strict';
const nodeTest = require('node:test');
const {before, after} = nodeTest;
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const pageFile = path.resolve(process.env.QUORVEL_PAGE || path.join(__dirname, '../../build-web/src/web/quorvel.html'));
const golden = path.resolve(process.env.QUORVEL_GOLDEN || path.join(__dirname, '../golden'));
const shots = process.env.QUORVEL_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-shots-'));
const url = 'file://' + pageFile;
const defaultSessions = [
  'corpus_outer_worked', 'corpus_central_worked', 'corpus_azimuth_worked', 'corpus_broken_n',
  'corpus_broken_d_zero', 'corpus_outer_reentries_fullwidth', 'session_fault_then_clean', 'gen_outer_12',
  'corpus_no_starting_case',
];
const sessions = (process.env.QUORVEL_SESSIONS || '').trim() === 'all'
  ? fs.readdirSync(golden).filter((f) => f.endsWith('.in')).map((f) => f.slice(0, -3)).sort()
  : (process.env.QUORVEL_SESSIONS || defaultSessions.join(' ')).split(/\s+/).filter(Boolean);

// Every test bounded in time: a dialog that never comes fails its test, not the run.
function test(name, options, f) {
  if (typeof options === 'function') [options, f] = [{}, options];
  return nodeTest.test(name, {timeout: 240000, ...options}, f);
}

let browser;
let profile;
before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-chromium-'));
  // Debian's Chromium, never a downloaded one; without a network, and kept
  // from trying one.
  browser = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.QUORVEL_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    acceptDownloads: true,
    viewport: {width: 1280, height: 800},
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});
after(async () => {
  if (browser) await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(temps, {recursive: true, force: true});
});

const lines = (text) => {
  const all = text.split('\n');
  if (all[all.length - 1] === '') all.pop();
  return all;
};
const read = (name, ext) => fs.readFileSync(path.join(golden, name + ext), 'utf8');

// A fresh page with its own storage emptied; every request it makes and every
// breach of its content security policy is kept, to be found empty.
async function openPage({fresh = true, viewport} = {}) {
  // Whatever a failed test left open goes first: it would hold the database.
  for (const left of browser.pages()) await left.close();
  const page = await browser.newPage();
  if (viewport) await page.setViewportSize(viewport);
  page.requests = [];
  page.errors = [];
  // File choosers caught from the start, not only once a test waits for one.
  page.on('filechooser', () => {});
  page.on('request', (request) => page.requests.push(request.url()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  if (process.env.QUORVEL_DEBUG) page.on('console', (m) => console.log('# console', m.type(), m.text()));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  await page.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  await page.goto(url);
  if (fresh) {
    await page.evaluate(async () => {
      localStorage.clear();
      await new Promise((resolve) => {
        const request = indexedDB.deleteDatabase('quorvel');
        request.onsuccess = request.onerror = request.onblocked = resolve;
      });
    });
    await page.reload();
  }
  await page.evaluate(() => window.quorvel.ready);
  return page;
}

async function closePage(page) {
  assert.deepEqual(await page.evaluate(() => window.violations), [], 'content security policy breached');
  assert.deepEqual(page.requests.filter((r) => r !== url), [], 'the page fetched something');
  assert.deepEqual(page.errors, [], 'the page reported errors');
  await page.close();
}

// The window's whole state: every field's text and every label's caption.
// The counts come from the page's texts, which the layout's counts made.
const windowState = (page) => page.evaluate(() => {
  const {fieldCount, labelCount} = JSON.parse(document.getElementById('Texts').textContent);
  const state = {};
  for (let n = 1; n <= fieldCount; ++n) state['Text' + n] = document.getElementById('Text' + n).value;
  for (let n = 1; n <= labelCount; ++n) state['Label' + n] = document.getElementById('Label' + n).textContent;
  return state;
});

// What the transcript leaves in the window, over the state it started from.
function stateAfter(transcript, start) {
  const state = {...start};
  for (const line of transcript) {
    const m = /^((?:Text|Label)\d+) = (.*)$/s.exec(line);
    if (m) state[m[1]] = m[2];
  }
  return state;
}

const waitIdle = (page) => page.waitForFunction(() => !window.quorvel.busy && !document.getElementById('InputBox').open &&
  !document.getElementById('MessageBox').open);
async function waitDialog(page, prompt) {
  await page.waitForFunction(() => document.getElementById('InputBox').open || document.getElementById('MessageBox').open);
  const shown = await page.evaluate(() => [document.getElementById('InputBox').open,
    document.getElementById('InputBoxPrompt').textContent, document.getElementById('MessageText').textContent]);
  assert.ok(shown[0], `a dialog asking “${prompt}” was expected, the message box says: ${shown[2]}`);
  assert.equal(shown[1], prompt);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'InputBoxText', 'the edit box has the focus');
}
async function waitMessage(page, text) {
  await page.waitForFunction(() => document.getElementById('InputBox').open || document.getElementById('MessageBox').open);
  const shown = await page.evaluate(() => [document.getElementById('MessageBox').open,
    document.getElementById('MessageText').textContent, document.getElementById('InputBoxPrompt').textContent]);
  assert.ok(shown[0], `the message “${text}” was expected, a dialog asks: ${shown[2]}`);
  assert.equal(shown[1], text);
}

// Types the terminal's input into the page, following its transcript: the
// commands at the waiting lines (1 is 计 算, F5 the key F5), the replies in the
// dialogs (an empty one as `emptyKey`), each message box closed with 确定.
// `offered` checks the reply each dialog offers before it is typed over.
async function typeSession(page, input, transcript, {emptyKey = 'Enter', offered} = {}) {
  let k = 0;
  let dialog = 0;
  for (const line of transcript) {
    if (line.startsWith('> ')) {
      await waitIdle(page);
      const command = input[k++];
      if (command === undefined || command === '2') return;
      if (command === '1') await page.click('#Command1');
      else if (command === 'F5') await page.keyboard.press('F5');
      // Anything else the terminal asks again for; the window has nothing to press.
    } else if (line.startsWith('? ')) {
      await waitDialog(page, line.slice(2));
      if (offered) {
        assert.equal(await page.inputValue('#InputBoxText'), offered[dialog], `dialog ${dialog + 1} offers its reply`);
      }
      ++dialog;
      const reply = input[k++];
      if (reply === undefined) {
        await page.keyboard.press('Escape');
      } else if (reply === '') {
        await page.keyboard.press(emptyKey);
      } else {
        await page.keyboard.type(reply);
        await page.keyboard.press('Enter');
      }
    } else if (line.startsWith('! ')) {
      await waitMessage(page, line.slice(2));
      await page.click('#MessageOk');
    }
  }
  await waitIdle(page);
}

// The replies a golden run records: each dialog's prompt with its reply.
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
// A file of the test's own with this text; its path.
const temps = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-page-test-'));
function writeTemp(name, text) {
  const file = path.join(temps, name);
  fs.writeFileSync(file, text);
  return file;
}
const repliesFile = (pairs) => 'quorvel-replies 1\n' + pairs.map(([p, r]) => `? ${p}\n${r === '' ? '=' : '= ' + r}\n`).join('');

// A right click on the window's ground, beside the title.
async function openMenu(page) {
  const at = await page.evaluate(() => {
    const r = document.getElementById('Label1').getBoundingClientRect();
    return {x: r.left - 20, y: r.top + 5};
  });
  await page.mouse.click(at.x, at.y, {button: 'right'});
  await page.waitForFunction(() => !document.getElementById('ContextMenu').hidden);
}

// Cancels every dialog and closes every message box until the window waits.
async function cancelAll(page) {
  for (;;) {
    await page.waitForFunction(() => !window.quorvel.busy || document.getElementById('InputBox').open ||
      document.getElementById('MessageBox').open);
    const [dialog, message] = await page.evaluate(() => [document.getElementById('InputBox').open,
      document.getElementById('MessageBox').open]);
    if (dialog) await page.keyboard.press('Escape');
    else if (message) await page.click('#MessageOk');
    else return;
  }
}

// The page with the worked example typed in, and the state the terminal left.
async function workedExample(page) {
  const start = await windowState(page);
  const transcript = lines(read('corpus_outer_worked', '.out'));
  await typeSession(page, lines(read('corpus_outer_worked', '.in')), transcript);
  return {start, transcript, expected: stateAfter(transcript, start)};
}

test('before the module runs, the window is drawn from the layout: its fields, labels and 2 commands, in its colours', async () => {
  const page = await browser.newPage();
  // The module never starts: its script is refused.
  await page.route('**/*', (route) => route.continue());
  await page.addInitScript(() => Object.defineProperty(window, 'createQuorvel', {value: undefined, writable: false}));
  await page.goto(url);
  const shape = await page.evaluate(() => ({
    fields: document.querySelectorAll('#Form1 > input').length,
    labels: document.querySelectorAll('#Form1 > div').length,
    lines: document.querySelectorAll('#Lines line').length,
    commands: [document.getElementById('Command1').textContent, document.getElementById('Command2').textContent],
    empty: [...document.querySelectorAll('#Form1 > input')].every((f) => f.value === ''),
    label27: document.getElementById('Label27').textContent,
    runTime: [9, 10, 11, 35, 36, 37].map((n) => document.getElementById('Label' + n).textContent),
    title: document.getElementById('Label1').textContent,
    focused: document.activeElement.id,
    csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]').content,
    counts: JSON.parse(document.getElementById('Texts').textContent),
    colours: ['Form1', 'Text1', 'Command1'].map((id) => getComputedStyle(document.getElementById(id)).backgroundColor)
      .concat([getComputedStyle(document.getElementById('Line6')).stroke]),
  }));
  // The layout's counts (core/ui.h), as the generated texts carry them.
  assert.deepEqual([shape.counts.fieldCount, shape.counts.labelCount], [25, 96]);
  assert.equal(shape.fields, shape.counts.fieldCount);
  assert.equal(shape.labels, shape.counts.labelCount);
  // The design's colours (layout/colours.h): the ground, a field, a command, the known side.
  assert.deepEqual(shape.colours, ['rgb(255, 255, 192)', 'rgb(255, 255, 255)', 'rgb(192, 255, 255)', 'rgb(255, 0, 0)']);
  assert.equal(shape.lines, 40);
  assert.deepEqual(shape.commands, ['计 算', '结 束']);
  assert.ok(shape.empty);
  assert.equal(shape.label27, ' wb');
  assert.deepEqual(shape.runTime, ['', '', '', '', '', '']);
  assert.equal(shape.focused, 'Command1');
  assert.match(shape.csp, /default-src 'none'/);
  assert.match(shape.csp, /'wasm-unsafe-eval'/);
  const scripts = /script-src ([^;]*)/.exec(shape.csp)[1];
  assert.doesNotMatch(scripts, /'unsafe-inline'|'unsafe-eval'|https?:|\*/);
  assert.doesNotMatch(shape.csp, /https?:|\*|connect-src|img-src [^']/);
  await page.close();
});

for (const name of sessions) {
  test(`golden session ${name}: typed through the dialogs, every field and label as the terminal wrote them`, async () => {
    const page = await openPage();
    const start = await windowState(page);
    const transcript = lines(read(name, '.out'));
    const emptyKey = name === 'corpus_outer_reentries_fullwidth' ? 'Escape' : 'Enter';
    await typeSession(page, lines(read(name, '.in')), transcript, {emptyKey});
    assert.deepEqual(await windowState(page), stateAfter(transcript, start));
    await closePage(page);
  });
}

test('F5 offers every reply of the last computation; Enter through them computes it again', async () => {
  const page = await openPage();
  const {expected} = await workedExample(page);
  // Fields overwritten by hand: F5 must write them all again.
  await page.fill('#Text18', 'x');
  const pairs = repliesOf('corpus_outer_worked');
  const transcript = lines(read('corpus_outer_worked', '.out'));
  await typeSession(page, ['F5', ...pairs.map(() => '')], transcript, {offered: pairs.map(([, r]) => r)});
  assert.deepEqual(await windowState(page), expected);
  await closePage(page);
});

test('while a dialog is open, F5, 计 算 and the menu start nothing, and F5 does not reload the page', async () => {
  const page = await openPage();
  await page.click('#Command1');
  await waitDialog(page, '请输入三角形的个数 N ');
  await page.keyboard.press('F5');
  await page.evaluate(() => document.getElementById('Command1').click());
  await page.evaluate(() => document.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, clientX: 5, clientY: 5})));
  assert.equal(await page.evaluate(() => document.getElementById('ContextMenu').hidden), true);
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await waitMessage(page, '计算中止：三角形的个数 N 必须是 3 到 100000 之间的整数，输入的是“2”。');
  await page.click('#MessageOk');
  await waitIdle(page);
  assert.equal(await page.inputValue('#Text9'), '中心多边形有2个三角形');
  await closePage(page);
});

test('an input method\'s Enter ends its composition and does not answer the dialog', async () => {
  const page = await openPage();
  await page.click('#Command1');
  await waitDialog(page, '请输入三角形的个数 N ');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.imeSetComposition', {text: '５', selectionStart: 1, selectionEnd: 1});
  // The Enter that commits a composition comes as keyCode 229, composing.
  await page.evaluate(() => {
    const box = document.getElementById('InputBoxText');
    box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter', keyCode: 229, isComposing: true,
      bubbles: true, cancelable: true}));
  });
  await cdp.send('Input.insertText', {text: '５'});
  assert.equal(await page.evaluate(() => document.getElementById('InputBox').open), true, 'the dialog stays open');
  assert.equal(await page.inputValue('#InputBoxText'), '５');
  await page.keyboard.press('Enter');
  await waitDialog(page, '请输入起始点 A 的纵座标 Xa :');
  assert.equal(await page.inputValue('#Text9'), '中心多边形有５个三角形');
  await cancelAll(page);
  await closePage(page);
});

test('every computation is kept as it is typed; a reload offers the last one to F5; the list downloads it', async () => {
  let page = await openPage();
  const {expected} = await workedExample(page);
  // A second computation stopped in its third dialog: its replies so far are kept.
  const worked = repliesOf('corpus_outer_worked');
  await page.click('#Command1');
  for (const [prompt, reply] of worked.slice(0, 2)) {
    await waitDialog(page, prompt);
    await page.keyboard.type(reply);
    await page.keyboard.press('Enter');
  }
  await waitDialog(page, worked[2][0]);
  // The tab goes away in the middle of the dialog.
  await page.close();

  page = await openPage({fresh: false});
  // The list of kept computations: the worked example and the stopped one, newest first.
  await openMenu(page);
  await page.click('#ContextMenu button:has-text("打开保存回答的文件夹")');
  await page.waitForFunction(() => document.getElementById('Kept').open);
  const rows = await page.$$eval('#KeptList tr', (trs) => trs.map((tr) => tr.cells[0].textContent));
  assert.equal(rows.length, 2);
  for (const row of rows) assert.match(row, /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.replies$/);
  const downloads = [];
  for (const i of [0, 1]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#KeptList tr:nth-child(${i + 1}) button`)]);
    downloads.push(fs.readFileSync(await download.path(), 'utf8'));
  }
  await page.click('#KeptClose');
  assert.equal(downloads[1], repliesFile(worked));
  assert.equal(downloads[0], repliesFile(worked.slice(0, 2)));

  // F5 offers the stopped computation's two replies, then the dialogs come empty.
  await page.keyboard.press('F5');
  for (const [prompt, reply] of worked.slice(0, 2)) {
    await waitDialog(page, prompt);
    assert.equal(await page.inputValue('#InputBoxText'), reply);
    await page.keyboard.press('Enter');
  }
  await waitDialog(page, worked[2][0]);
  assert.equal(await page.inputValue('#InputBoxText'), '');
  assert.equal(worked[2][1], '');
  await page.keyboard.press('Escape');
  // The rest as typed in the worked example, which its transcript checks.
  const input = lines(read('corpus_outer_worked', '.in')).slice(4);
  const transcript = lines(read('corpus_outer_worked', '.out'));
  const from = transcript.findIndex((l, i) => i > 0 && l.startsWith('? ') && transcript.slice(0, i).filter((x) => x.startsWith('? ')).length === 3);
  await typeSession(page, input, transcript.slice(from));
  assert.deepEqual(await windowState(page), expected);
  await closePage(page);
});

test('Ctrl+O opens a replies file (and refuses a bad one, changing nothing); Ctrl+Shift+S downloads the replies', async () => {
  const page = await openPage();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-files-'));
  const pairs = repliesOf('corpus_central_worked');
  const good = path.join(dir, '中心 边.replies');
  fs.writeFileSync(good, repliesFile(pairs));
  const bad = path.join(dir, 'bad.replies');
  fs.writeFileSync(bad, 'quorvel-replies 1\n= 5\n');

  const open = async (file) => {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+O')]);
    await chooser.setFiles(file);
  };
  await open(bad);
  await waitMessage(page, '无法读取回答文件“bad.replies”：第 2 行的回答前面没有“? ”开头的提示行');
  await page.click('#MessageOk');
  await waitIdle(page);
  const [refused] = await Promise.all([page.waitForEvent('download', {timeout: 1000}).catch(() => null),
    page.keyboard.press('Control+Shift+S')]);
  assert.equal(refused, null, 'nothing to save yet');
  await waitMessage(page, '还没有可保存的回答：请先计算一次。');
  await page.click('#MessageOk');
  await waitIdle(page);

  await open(good);
  await waitMessage(page, `已打开回答文件“中心 边.replies”（${pairs.length} 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。`);
  await page.click('#MessageOk');
  await waitIdle(page);
  const start = await windowState(page);
  const transcript = lines(read('corpus_central_worked', '.out'));
  await typeSession(page, ['1', ...pairs.map(() => '')], transcript, {offered: pairs.map(([, r]) => r)});
  assert.deepEqual(await windowState(page), stateAfter(transcript, start));

  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+Shift+S')]);
  assert.match(download.suggestedFilename(), /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.replies$/);
  assert.equal(fs.readFileSync(await download.path(), 'utf8'), repliesFile(pairs));
  fs.rmSync(dir, {recursive: true, force: true});
  await closePage(page);
});

test('a replies file dropped on the page is opened', async () => {
  const page = await openPage();
  const text = repliesFile(repliesOf('corpus_outer_worked'));
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'dropped.replies'));
    document.getElementById('Label1').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
  }, text);
  await waitMessage(page, `已打开回答文件“dropped.replies”（${repliesOf('corpus_outer_worked').length} 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。`);
  await page.click('#MessageOk');
  await closePage(page);
});

test('Ctrl+S opens the report in a new tab and downloads the points, the angles, the drawing and the CASS file; before a computation it says why not', async () => {
  const page = await openPage();
  await page.keyboard.press('Control+S');
  await waitMessage(page, '还没有计算，没有报告可以保存。');
  await page.click('#MessageOk');
  await waitIdle(page);
  await workedExample(page);
  // The grade chosen in the context menu is remembered and checked against.
  await openMenu(page);
  await page.click('#ContextMenu button:has-text("三等")');
  await waitIdle(page);
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  const [tab] = await Promise.all([browser.waitForEvent('page'), page.keyboard.press('Control+S')]);
  await tab.waitForLoadState();
  await page.waitForFunction(() => true);
  for (let wait = 0; downloads.length < 4 && wait < 50; ++wait) await page.waitForTimeout(100);
  assert.equal(downloads.length, 4, 'the points, the angles, the drawing and the CASS file downloaded');
  const download = downloads.find((d) => /\d\.csv$/.test(d.suggestedFilename()));
  const angles = downloads.find((d) => d.suggestedFilename().includes('角度'));
  const dxf = downloads.find((d) => d.suggestedFilename().endsWith('.dxf'));
  const dat = downloads.find((d) => d.suggestedFilename().endsWith('.dat'));
  assert.match(dxf.suggestedFilename(), /^quorvel-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.dxf$/);
  assert.ok(fs.readFileSync(await dxf.path(), 'latin1').includes('AC1015'), 'the drawing as DXF');
  assert.match(dat.suggestedFilename(), /^quorvel-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.dat$/);
  assert.match(fs.readFileSync(await dat.path(), 'latin1'), /^[^,\r\n]+,,\d+\.\d{3},\d+\.\d{3},\r\n/);
  assert.match(angles.suggestedFilename(), /^quorvel-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-角度\.csv$/);
  assert.ok(fs.readFileSync(await angles.path(), 'utf8').startsWith('\ufeff'), 'the angles as CSV');
  const report = await tab.content();
  assert.match(report, /按三等检核/);
  // The report's own style applies in the tab, which inherits the page's policy.
  assert.ok(await tab.evaluate(() => document.styleSheets.length > 0 && document.styleSheets[0].cssRules.length > 0),
    'the report is styled');
  assert.match(await tab.title(), /^平差计算报告 \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  assert.match(download.suggestedFilename(), /^quorvel-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.csv$/);
  const csv = fs.readFileSync(await download.path(), 'utf8');
  assert.ok(csv.startsWith('\ufeff点名,X,Y,类型'), csv.slice(0, 40));
  await tab.close();
  await page.reload();
  await page.evaluate(() => window.quorvel.ready);
  // The Menu key on the focused command opens the same menu; the grade is still chosen.
  await page.focus('#Command1');
  await page.keyboard.press('ContextMenu');
  await page.waitForFunction(() => !document.getElementById('ContextMenu').hidden);
  assert.equal(await page.getAttribute('#ContextMenu button:has-text("三等")', 'aria-checked'), 'true');
  await page.keyboard.press('Escape');
  await closePage(page);
});

// The replies table (F6) -------------------------------------------------------

const tableOpen = (page) => page.evaluate(() => document.getElementById('RepliesTable').open);

// F6 opens the replies table. The key is pressed again only where the page
// did not take it: it never reached the page's keydown (the browser kept it),
// or it came while a command was still under way, when the page rightly
// ignores it; both are said in the log. Where the page took it and shows a
// message, or nothing, instead of the table, the test fails saying so.
async function openTableByF6(page) {
  await page.evaluate(() => {
    window.f6 = [];
    if (window.f6Watched) return;
    window.f6Watched = true;
    document.addEventListener('keydown', (e) => {
      if (e.key === 'F6') window.f6.push({busy: window.quorvel.busy});
    }, {capture: true});
  });
  for (let attempt = 1; attempt <= 3; ++attempt) {
    await page.keyboard.press('F6');
    await page.waitForFunction(() => document.getElementById('RepliesTable').open ||
      document.getElementById('MessageBox').open, null, {timeout: 10000}).catch(() => {});
    const state = await page.evaluate(() => ({
      table: document.getElementById('RepliesTable').open,
      message: document.getElementById('MessageBox').open ? document.getElementById('MessageText').textContent : null,
      keys: window.f6.splice(0),
      busy: window.quorvel.busy,
      focused: document.activeElement.id,
    }));
    if (state.table) return;
    assert.equal(state.message, null, 'F6 showed a message instead of the replies table');
    const taken = state.keys.some((key) => !key.busy);
    assert.ok(!taken, `F6 reached the page while it was idle, and no table opened: ${JSON.stringify(state)}`);
    console.log(`# F6 not taken by the page (${state.keys.length ? 'a command under way' : 'never reached it'}), ` +
      `pressed again: ${JSON.stringify(state)}`);
  }
  assert.fail('F6 never opened the replies table');
}
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return {id: e.id, key: e.dataset.key || null, value: e.value, selected: e.value !== undefined &&
    e.selectionStart === 0 && e.selectionEnd === e.value.length};
});

// Counts every one-line dialog and message box the page shows from now on.
const countShown = (page) => page.evaluate(() => {
  window.shown = [];
  for (const id of ['InputBox', 'MessageBox']) {
    const dialog = document.getElementById(id);
    const showModal = dialog.showModal.bind(dialog);
    dialog.showModal = () => {
      window.shown.push(id);
      showModal();
    };
  }
});

// The kept computations' replies files, newest first, downloaded from their list.
async function keptJournals(page) {
  await openMenu(page);
  await page.click('#ContextMenu button:has-text("打开保存回答的文件夹")');
  await page.waitForFunction(() => document.getElementById('Kept').open);
  const texts = [];
  const count = await page.$$eval('#KeptList tr', (trs) => trs.length);
  for (let i = 1; i <= count; ++i) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(`#KeptList tr:nth-child(${i}) button`)]);
    texts.push(fs.readFileSync(await download.path(), 'utf8'));
  }
  await page.click('#KeptClose');
  await waitIdle(page);
  return texts;
}

// The prompts a transcript asks, in order.
const promptsOf = (text) => lines(text).filter((l) => l.startsWith('? ')).map((l) => l.slice(2));

// F6, the name, Enter, the new value, Ctrl+Enter: the table closes and the
// computation runs with the mended reply and no dialog; the window then shows
// what the terminal shows for --replies F --set B7=… (F the computation's
// journal, downloaded from the page's list), and the new journal holds what
// the terminal records for it.
test('the replies table mends one angle of twelve triangles in 12 keys; the window and the journal as the terminal\'s --set',
  {skip: !process.env.QUORVEL_CONSOLE}, async () => {
  const page = await openPage();
  const start = await windowState(page);
  const pairs = repliesOf('gen_outer_12');
  await page.evaluate(async (replies) => {
    let i = 0;
    window.quorvel.answer = () => (i < replies.length ? replies[i++] : '');
    document.getElementById('Command1').click();
    await window.quorvel.idle();
    window.quorvel.answer = null;
  }, pairs.map(([, reply]) => reply));
  const [first] = await keptJournals(page);
  assert.equal(first, repliesFile(pairs));
  const journal = writeTemp('twelve.replies', first);

  // A seven-character angle, ddd.mmss as a surveyor types it.
  const b7 = /^B7 = (.*)$/m.exec(consoleOut(['--replies', journal, '--table']))[1];
  const value = b7.slice(0, 6) + (b7[6] === '7' ? '8' : '7');
  assert.equal(value.length, 7);

  await countShown(page);
  let keys = 0;
  const press = (key) => (++keys, page.keyboard.press(key));
  await press('F6');
  await page.waitForFunction(() => document.getElementById('RepliesTable').open);
  assert.equal((await focused(page)).id, 'RepliesTableSearch', 'the search box has the focus');
  for (const key of 'B7') await press(key);
  await press('Enter');
  assert.deepEqual(await focused(page), {id: '', key: 'B7', value: b7, selected: true}, 'B7\'s reply, all of it selected');
  // The table as a surveyor sees it, on a laptop and on a phone.
  await page.screenshot({path: path.join(shots, 'web-replies-table.png')});
  await page.setViewportSize({width: 390, height: 844});
  const fit = await page.evaluate(() => {
    const inside = (e) => {
      const r = e.getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
    };
    return [inside(document.getElementById('RepliesTable')), inside(document.activeElement),
      inside(document.getElementById('RepliesTableCompute'))];
  });
  assert.deepEqual(fit, [true, true, true], 'at 390×844 the table, B7\'s reply and 计 算 lie inside the window');
  await page.screenshot({path: path.join(shots, 'web-replies-table-390x844.png')});
  await page.setViewportSize({width: 1280, height: 800});
  for (const key of value) await press(key);
  await press('Control+Enter');
  await waitIdle(page);
  assert.equal(await tableOpen(page), false);
  assert.ok(keys <= 15, `${keys} keys`);
  assert.equal(keys, 12);
  console.log(`replies table: ${keys} keys to mend one angle of twelve triangles (F6, B7, Enter, 7 characters, Ctrl+Enter)`);
  assert.deepEqual(await page.evaluate(() => window.shown), [], 'no dialog and no message shown');

  const recorded = path.join(temps, 'twelve-set.replies');
  const transcript = lines(consoleOut(['--replies', journal, '--set', 'B7=' + value, '--record', recorded]));
  assert.deepEqual(await windowState(page), stateAfter(transcript, start));
  const journals = await keptJournals(page);
  assert.equal(journals.length, 2, 'the table\'s computation is journalled too');
  assert.equal(journals[0], fs.readFileSync(recorded, 'utf8'));
  await closePage(page);
});

// Before any computation F6 (and the menu) say why there is no table. Esc
// closes the table and changes nothing; a name the table does not have is
// to be typed again. Opened again, the page shows the table of the kept
// computation; a changed N hands over to the dialogs at the first prompt
// that no longer matches, every one before it answered without being shown.
test('the replies table: refused before a computation, Esc changes nothing, the kept computation\'s table after a reload, a new N hands over to the dialogs',
  {skip: !process.env.QUORVEL_CONSOLE}, async () => {
  let page = await openPage();
  const noTable = '还没有回答可以列表：请先计算一次，或打开回答文件。';
  // The browser hands F6 to the page, and the page keeps it from the browser's own use (the next pane).
  await page.evaluate(() => window.addEventListener('keydown', (e) => {
    window.f6 = {trusted: e.isTrusted, prevented: e.defaultPrevented};
  }, {once: true}));
  await page.keyboard.press('F6');
  assert.deepEqual(await page.evaluate(() => window.f6), {trusted: true, prevented: true});
  await waitMessage(page, noTable);
  await page.click('#MessageOk');
  await waitIdle(page);
  await openMenu(page);
  const entry = page.locator('#ContextMenu button:has-text("回答表…")');
  assert.equal(await entry.locator('.keys').textContent(), 'F6');
  await entry.click();
  await waitMessage(page, noTable);
  await page.click('#MessageOk');
  await waitIdle(page);

  const {expected} = await workedExample(page);
  const worked = repliesOf('corpus_outer_worked');
  const workedFile = writeTemp('worked.replies', repliesFile(worked));
  const b3 = /^B3 = (.*)$/m.exec(consoleOut(['--replies', workedFile, '--table']))[1];
  const openTable = () => openTableByF6(page);
  const goTo = async (name) => {
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
    return focused(page);
  };
  await openTable();
  assert.deepEqual(await goTo('Q1'), {id: 'RepliesTableSearch', key: null, value: 'Q1', selected: true},
    'no such name: the search box, its text selected');
  assert.deepEqual(await goTo('b3'), {id: '', key: 'B3', value: b3, selected: true});
  // The session's rule: full-width forms and blanks around the name ignored, B03 is B3.
  for (const typed of ['Ｂ３', '\u3000ｂ03 ']) {
    await page.keyboard.press('Enter');
    assert.equal((await focused(page)).id, 'RepliesTableSearch');
    assert.deepEqual(await goTo(typed), {id: '', key: 'B3', value: b3, selected: true}, typed);
  }
  await page.keyboard.type('1.1');
  await page.keyboard.press('Escape');
  await waitIdle(page);
  assert.equal(await tableOpen(page), false);
  assert.deepEqual(await windowState(page), expected);
  await openTable();
  assert.equal((await goTo('B3')).value, b3, 'the edit was dropped');
  // While the table is open nothing else starts a computation.
  await page.keyboard.press('F5');
  await page.keyboard.press('F6');
  await page.evaluate(() => document.getElementById('Command1').click());
  assert.deepEqual(await page.evaluate(() => [document.getElementById('RepliesTable').open,
    document.getElementById('InputBox').open]), [true, false]);
  await page.keyboard.press('Escape');
  await waitIdle(page);
  assert.equal(await page.evaluate(() => document.getElementById('InputBox').open), false);
  assert.equal((await keptJournals(page)).length, 1, 'nothing computed');

  // Opened again: the table of the computation kept from before.
  await page.close();
  page = await openPage({fresh: false});
  const empty = await windowState(page);
  await openTable();
  assert.equal((await goTo('B3')).value, b3);
  await page.keyboard.press('Escape');
  await waitIdle(page);
  assert.deepEqual(await windowState(page), empty);

  // N changed: the dialogs come from the first prompt that differs.
  const asked = promptsOf(consoleOut(['--replies', workedFile, '--set', 'N=6']));
  const differs = asked.findIndex((prompt, k) => worked[k] === undefined || prompt !== worked[k][0]);
  assert.ok(differs > 1, 'N and more dialogs answered before the first that differs');
  await countShown(page);
  await openTable();
  assert.equal((await goTo('n')).key, 'N');
  await page.keyboard.type('6');
  await page.click('#RepliesTableCompute');
  await waitDialog(page, asked[differs]);
  assert.deepEqual(await page.evaluate(() => window.shown), ['InputBox'], 'the first dialog shown is the one that differs');
  await cancelAll(page);
  const [journal] = await keptJournals(page);
  assert.ok(journal.startsWith(`quorvel-replies 1\n? ${worked[0][0]}\n= 6\n`), journal.slice(0, 80));
  await closePage(page);
});

// The replies table's rows as the page shows them, name by name: the view
// scrolled from the top to the bottom, since only the rows in view are made.
const tableShown = (page) => page.evaluate(async () => {
  const view = document.getElementById('RepliesTableRows');
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const shown = {};
  for (let top = 0; ; top += view.clientHeight / 2) {
    view.scrollTop = top;
    view.dispatchEvent(new Event('scroll'));
    await frame();
    for (const input of document.querySelectorAll('#RepliesTableBody input')) shown[input.dataset.key] = input.value;
    if (view.scrollTop + view.clientHeight >= view.scrollHeight - 1) break;
  }
  view.scrollTop = 0;
  view.dispatchEvent(new Event('scroll'));
  await frame();
  return shown;
});

// The worked field book of the examples (and the guide) with the central station's closing
// reading of its second round 20″ off: one exceeded check at least, so that
// the message has something to tell.
const repoRoot = path.join(__dirname, '../..');
function exampleBook() {
  const text = fs.readFileSync(path.join(repoRoot, 'examples/中心多边形-手簿.csv'), 'utf8');
  const off = text.replace(',,QL01,90.00128,270.00172', ',,QL01,90.00328,270.00372');
  assert.notEqual(off, text, 'the closing reading is in the book');
  return off;
}

// What the terminal prints for the book on standard output and on standard
// error, with its journal; `typed`, the replies it reads for what the book lacks.
function consoleBook(book, recorded, typed = []) {
  const out = path.join(temps, 'book.out'), err = path.join(temps, 'book.err');
  const input = writeTemp('book.in', typed.map((reply) => reply + '\n').join(''));
  const [command, ...rest] = process.env.QUORVEL_CONSOLE.split(' ');
  const fds = [fs.openSync(input, 'r'), fs.openSync(out, 'w'), fs.openSync(err, 'w')];
  try {
    execFileSync(command, [...rest, '--fieldbook', book, '--record', recorded], {stdio: fds});
  } finally {
    fds.forEach((fd) => fs.closeSync(fd));
  }
  return {out: fs.readFileSync(out, 'utf8'), err: lines(fs.readFileSync(err, 'utf8'))};
}

// A field book dropped on the page, or opened with Ctrl+O: one message says
// what it holds and every exceeded check, then the replies table comes up
// filled with its values; Esc leaves it uncomputed, Ctrl+Enter computes it
// with no dialog, as the terminal's --fieldbook does, and the journal keeps
// it as the terminal records it, for F6 as any other.
test('a field book opened: its message, the replies table filled with its values, Ctrl+Enter computes as the terminal\'s --fieldbook',
  {skip: !process.env.QUORVEL_CONSOLE}, async () => {
  const page = await openPage();
  const start = await windowState(page);
  const accept = (await page.evaluate(() => document.getElementById('Picker').accept)).split(',');
  assert.ok(accept.includes('.replies') && accept.includes('.csv'), `the picker takes ${accept}`);

  const bookText = exampleBook();
  const book = writeTemp('手簿.csv', bookText);
  const recorded = path.join(temps, 'book.replies');
  const terminal = consoleBook(book, recorded);
  assert.ok(terminal.err.length >= 1, 'the terminal tells an exceeded check');
  // The session's table of the same replies: the terminal's, by name.
  const expectedRows = {};
  for (const line of lines(consoleOut(['--replies', recorded, '--table']))) {
    const m = /^(\S+) = (.*)$/.exec(line);
    if (m) expectedRows[m[1]] = m[2];
  }
  // N, six coordinates, five names, fifteen angles.
  assert.equal(Object.keys(expectedRows).length, 27);
  const told = [
    '已打开观测手簿“手簿.csv”：6 个测站，12 个测回，2″级仪器；中心点 中心点，5 个三角形，起算点 A 为 QL01。',
    '手簿给出的起算数据：Xa Ya Xb Yb Xc Yc。',
  ];
  const bookOpened = '回答表（F6）中是手簿给出的回答：核对后按 Ctrl+Enter 或“计 算”计算；手簿没有的回答计算时逐个询问。';
  const message = async () => {
    await page.waitForFunction(() => document.getElementById('MessageBox').open);
    return page.evaluate(() => [document.getElementById('MessageBox').className,
      document.getElementById('MessageText').textContent]);
  };
  const checkMessage = ([kind, text]) => {
    assert.equal(kind, 'information');
    const said = lines(text);
    assert.deepEqual(said.slice(0, 2), told);
    assert.match(said[2], /^测站检验（一级）：\d+ 项超限：$/);
    assert.deepEqual(said.slice(3, -1), terminal.err, 'every exceeded check, as the terminal tells it');
    assert.equal(said[said.length - 1], bookOpened);
  };

  // Dropped: told, then the table; Esc computes nothing.
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], '手簿.csv'));
    document.getElementById('Label1').dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
  }, bookText);
  checkMessage(await message());
  await page.click('#MessageOk');
  await page.waitForFunction(() => document.getElementById('RepliesTable').open);
  await page.keyboard.press('Escape');
  await waitIdle(page);
  assert.equal(await tableOpen(page), false);
  assert.deepEqual(await windowState(page), start);
  assert.equal((await keptJournals(page)).length, 0, 'nothing computed');

  // Ctrl+O: the same, the message and the table as a surveyor sees them.
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+O')]);
  await chooser.setFiles(book);
  checkMessage(await message());
  await page.screenshot({path: path.join(shots, 'web-fieldbook-message.png')});
  // On a phone held upright the whole message and its 确定 lie inside the window.
  await page.setViewportSize({width: 390, height: 844});
  assert.deepEqual(await page.evaluate(() => ['MessageBox', 'MessageOk'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
  })), [true, true]);
  await page.screenshot({path: path.join(shots, 'web-fieldbook-message-390x844.png')});
  await page.setViewportSize({width: 1280, height: 800});
  await page.click('#MessageOk');
  await page.waitForFunction(() => document.getElementById('RepliesTable').open);
  assert.equal((await focused(page)).id, 'RepliesTableSearch', 'the search box has the focus');
  // The book's table: its header values too, as its header gives them.
  assert.deepEqual(await tableShown(page), {...expectedRows, '仪器': '2', '等级': '一级', '起算点': 'QL01'});
  await page.screenshot({path: path.join(shots, 'web-fieldbook-table.png')});
  await countShown(page);
  await page.keyboard.press('Control+Enter');
  await waitIdle(page);
  assert.equal(await tableOpen(page), false);
  assert.deepEqual(await page.evaluate(() => window.shown), [], 'no dialog and no message shown');
  assert.deepEqual(await windowState(page), stateAfter(lines(terminal.out), start));

  // The journal keeps the computation as typed replies; F6 shows them again.
  const journals = await keptJournals(page);
  assert.equal(journals.length, 1);
  assert.equal(journals[0], fs.readFileSync(recorded, 'utf8'));
  await openTableByF6(page);
  assert.deepEqual(await tableShown(page), expectedRows);
  await page.keyboard.press('Escape');
  await waitIdle(page);
  await closePage(page);
});

// The page's GBK table is read from the browser's own decoder, the
// terminal's is the committed one: a book whose names run through the GB 2312
// area (both levels of ideographs and its symbols), GBK's own ideographs and
// the full-width letters, computed in the page, saves the CASS file byte for
// byte as the terminal writes it, and the drawing as the terminal draws it
// (its time stamps aside).
test('a field book of Chinese names: the CASS file and the drawing the page saves are the terminal\'s bytes',
  {skip: !process.env.QUORVEL_CONSOLE}, async () => {
  const names = {QL01: '冀①', QL02: '鑫丂', QL03: '鍁Ａ', QL04: '№桥', QL05: '㈠塔'};
  const bookText = exampleBook().replace(/QL0[1-5]/g, (name) => names[name]);
  const book = writeTemp('名.csv', bookText);
  const dat = path.join(temps, 'names.dat'), dxf = path.join(temps, 'names.dxf');
  run(process.env.QUORVEL_CONSOLE, ['--fieldbook', book, '--dat', dat, '--dxf', dxf], null, path.join(temps, 'names.out'));
  const expectedDat = fs.readFileSync(dat);
  assert.ok(expectedDat.includes(Buffer.from([0xBC, 0xBD, 0xA2, 0xD9])), 'the terminal wrote 冀① in GBK');

  const page = await openPage();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+O')]);
  await chooser.setFiles(book);
  await page.waitForFunction(() => document.getElementById('MessageBox').open);
  await page.click('#MessageOk');
  await page.waitForFunction(() => document.getElementById('RepliesTable').open);
  await page.keyboard.press('Control+Enter');
  await waitIdle(page);
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  const [tab] = await Promise.all([browser.waitForEvent('page'), page.keyboard.press('Control+S')]);
  await tab.waitForLoadState();
  for (let wait = 0; downloads.length < 4 && wait < 50; ++wait) await page.waitForTimeout(100);
  const saved = async (ending) => fs.readFileSync(await downloads.find((d) => d.suggestedFilename().endsWith(ending)).path());
  const pageDat = await saved('.dat');
  assert.ok(pageDat.equals(expectedDat), `the CASS file: ${pageDat.toString('latin1')}`);
  const untimed = (bytes) => bytes.toString('latin1').replace(/\d{4}-\d\d-\d\d \d\d:\d\d:\d\d/g, 'T');
  assert.equal(untimed(await saved('.dxf')), untimed(fs.readFileSync(dxf)), 'the drawing');
  await tab.close();
  await closePage(page);
});

// A book without B's coordinates: the message says so; after Ctrl+Enter
// exactly what it lacks is asked in its dialogs, and the window is then as
// the terminal's --fieldbook given the same replies.
test('a field book that lacks starting data: the message names it, Ctrl+Enter asks only for it, as the terminal does',
  {skip: !process.env.QUORVEL_CONSOLE}, async () => {
  const page = await openPage();
  const start = await windowState(page);
  const bookText = exampleBook().replace(/^(Xb|Yb),.*\n/mg, '');
  const book = writeTemp('缺B.csv', bookText);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+O')]);
  await chooser.setFiles(book);
  await page.waitForFunction(() => document.getElementById('MessageBox').open);
  const said = lines(await page.evaluate(() => document.getElementById('MessageText').textContent));
  assert.equal(said[1], '手簿给出的起算数据：Xa Ya Xc Yc。');
  assert.equal(said[2], '手簿没有给出：Xb Yb，计算时请输入。');
  await page.screenshot({path: path.join(shots, 'web-fieldbook-lacking.png')});
  await page.click('#MessageOk');
  await page.waitForFunction(() => document.getElementById('RepliesTable').open);
  await page.keyboard.press('Control+Enter');
  // B's coordinates typed where they are asked, every confirmation with Enter.
  const values = {Xb: '4410.870', Yb: '6968.412'};
  const asked = [], typed = [];
  for (;;) {
    await page.waitForFunction(() => !window.quorvel.busy || document.getElementById('InputBox').open ||
      document.getElementById('MessageBox').open);
    const [dialog, message, prompt] = await page.evaluate(() => [document.getElementById('InputBox').open,
      document.getElementById('MessageBox').open, document.getElementById('InputBoxPrompt').textContent]);
    assert.ok(!message, 'no message during the computation: ' + await page.evaluate(() => document.getElementById('MessageText').textContent));
    if (!dialog) break;
    asked.push(prompt);
    const name = Object.keys(values).find((key) => prompt.startsWith('请输入') && prompt.includes(key));
    const reply = name ? values[name] : '';
    typed.push(reply);
    if (reply) await page.keyboard.type(reply);
    await page.keyboard.press('Enter');
    assert.ok(asked.length <= 8, `asked: ${asked.join(' | ')}`);
  }
  await waitIdle(page);
  assert.deepEqual(typed, ['4410.870', '', '6968.412', ''], `asked: ${asked.join(' | ')}`);
  const recorded = path.join(temps, 'lacking.replies');
  const terminal = consoleBook(book, recorded, typed);
  // The terminal's transcript shows every dialog, the book's answered ones
  // too: of those, the page showed exactly the ones of B's coordinates.
  assert.deepEqual(asked, promptsOf(terminal.out).filter((p) => /\b(Xb|Yb)\b/.test(p)), 'the terminal asks the same');
  assert.deepEqual(await windowState(page), stateAfter(lines(terminal.out), start));
  const [journal] = await keptJournals(page);
  assert.equal(journal, fs.readFileSync(recorded, 'utf8'));
  await closePage(page);
});

// A phone held upright gets the page in one column instead (engines_test.js).
test('the whole window shows on a phone held sideways and on a laptop, its proportions kept', async () => {
  for (const viewport of [{width: 1280, height: 800}, {width: 844, height: 390}]) {
    const page = await openPage({viewport});
    const fit = await page.evaluate(() => {
      const form = document.getElementById('Form1').getBoundingClientRect();
      const inside = [...document.querySelectorAll('#Form1 > :not(.phone)')].every((e) => {
        const r = e.getBoundingClientRect();
        return r.left >= form.left - 1 && r.right <= form.right + 1 && r.top >= form.top - 1 && r.bottom <= form.bottom + 1;
      });
      return {form: [form.left, form.top, form.width, form.height], inside,
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight]};
    });
    const [left, top, width, height] = fit.form;
    assert.ok(left >= 0 && top >= 0 && left + width <= viewport.width + 0.5 && top + height <= viewport.height + 0.5,
      `${viewport.width}x${viewport.height}: the window ${fit.form} lies inside`);
    assert.ok(Math.abs(width / height - 14055 / 9975) < 0.01, 'proportions kept');
    assert.ok(width >= viewport.width - 1 || height >= viewport.height - 1, 'as large as it fits');
    assert.ok(fit.inside, 'every control inside the window');
    assert.ok(fit.scroll[0] <= viewport.width && fit.scroll[1] <= viewport.height, 'nothing to scroll');
    await page.screenshot({path: path.join(shots, `web-${viewport.width}x${viewport.height}.png`)});
    await closePage(page);
  }
});

test('the screenshot: Form1 after the worked example', async () => {
  const page = await openPage({viewport: {width: 1280, height: 908}});
  await workedExample(page);
  await page.screenshot({path: path.join(shots, 'web-screenshot.png')});
  await closePage(page);
});

// Runs a program of the Emscripten build under node (`commandLine` and
// `args`), `input` (a file, or null for none) on its standard input, its
// standard output into the file `output`: node's standard output into a pipe
// drops what the pipe cannot take at once.
function run(commandLine, args, input, output) {
  const [command, ...rest] = commandLine.split(' ');
  const fd = fs.openSync(output, 'w');
  try {
    execFileSync(command, [...rest, ...args], {stdio: [input === null ? 'ignore' : fs.openSync(input, 'r'), fd, 'inherit']});
  } finally {
    fs.closeSync(fd);
  }
}

// What the terminal front end prints with these options and no input.
let consoleRuns = 0;
function consoleOut(args) {
  const file = path.join(shots, `console-${++consoleRuns}.out`);
  run(process.env.QUORVEL_CONSOLE, args, null, file);
  const text = fs.readFileSync(file, 'utf8');
  fs.rmSync(file);
  return text;
}

// The computation of a regular polygon of n triangles answered by a script
// as fast as it asks; the window's state then, and the time it took.
async function answeredAtOnce(page, n) {
  const file = path.join(shots, `script-${n}.in`);
  run(process.env.QUORVEL_SCRIPT, [String(n)], null, file);
  const replies = lines(fs.readFileSync(file, 'utf8')).slice(1, -1);  // without the commands 1 and 2
  let transcript = null;
  if (n <= 1000) {
    run(process.env.QUORVEL_CONSOLE, [], file, file + '.out');
    transcript = lines(fs.readFileSync(file + '.out', 'utf8'));
    fs.rmSync(file + '.out');
  }
  fs.rmSync(file);
  const start = await windowState(page);
  const result = await page.evaluate(async (replies) => {
    let i = 0;
    window.quorvel.answer = () => (i < replies.length ? replies[i++] : '');
    const started = performance.now();
    document.getElementById('Command1').click();
    await window.quorvel.idle();
    const ms = performance.now() - started;
    window.quorvel.answer = null;
    return {ms, answered: i, listed: document.getElementById('Label35').textContent,
      ratio: document.getElementById('Text15').value};
  }, replies);
  assert.equal(result.answered, replies.length);
  if (transcript) assert.deepEqual(await windowState(page), stateAfter(transcript, start));
  return result;
}

// A benchmark, not a timed test: the times are printed (scripts/web-test.sh
// shows them), the results checked.
test('N = 1000 answered at once: the window as the terminal leaves it, and the time; N = 100000 completes',
  {skip: !process.env.QUORVEL_SCRIPT || !process.env.QUORVEL_CONSOLE}, async () => {
  const page = await openPage();
  const times = [];
  for (let run = 0; run < 5; ++run) times.push((await answeredAtOnce(page, 1000)).ms);
  times.sort((a, b) => a - b);
  console.log(`N = 1000 answered at once: median ${times[2].toFixed(1)} ms (${times.map((t) => t.toFixed(1)).join(', ')})`);
  const big = await answeredAtOnce(page, 100000);
  console.log(`N = 100000 answered at once: ${(big.ms / 1000).toFixed(2)} s`);
  assert.match(big.listed, /^D\$\d+$/);
  assert.match(big.ratio, /^1\/\d+$/);

  // Its replies table: the time from F6 to the rows drawn, and from a name
  // typed at the far end to its reply; only the rows in view are elements.
  await page.evaluate(() => {
    window.tableAsked = performance.now();
  });
  await page.keyboard.press('F6');
  const opened = await page.evaluate(() => new Promise((resolve) => {
    const drawn = () => {
      const rows = document.querySelectorAll('#RepliesTableBody input').length;
      if (!document.getElementById('RepliesTable').open || rows === 0) return requestAnimationFrame(drawn);
      // The next frame: the rows painted.
      requestAnimationFrame(() => resolve({ms: performance.now() - window.tableAsked, rows,
        height: document.getElementById('RepliesTableRows').scrollHeight,
        row: document.querySelector('#RepliesTableBody input').closest('tr').getBoundingClientRect().height}));
    };
    drawn();
  }));
  const named = 3 * 100000 + 100000 + 7;  // the angles, the point names, N and the starting data
  assert.ok(opened.rows < 200, `${opened.rows} rows made`);
  assert.ok(Math.abs(opened.height / opened.row - named) < 50, `the table scrolls through ${opened.height / opened.row} rows`);
  const searched = await page.evaluate(async () => {
    const search = document.getElementById('RepliesTableSearch');
    search.value = 'c100000';
    const started = performance.now();
    search.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true, cancelable: true}));
    const ms = performance.now() - started;
    const e = document.activeElement;
    const r = e.getBoundingClientRect(), view = document.getElementById('RepliesTableRows').getBoundingClientRect();
    return {ms, key: e.dataset.key, inView: r.top >= view.top && r.bottom <= view.bottom};
  });
  assert.deepEqual([searched.key, searched.inView], ['C100000', true]);
  // An edit outlives its row going out of view and coming back.
  await page.keyboard.type('1.5');
  for (const name of ['n', 'C100000']) {
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'RepliesTableSearch');
    await page.keyboard.type(name);
    await page.keyboard.press('Enter');
  }
  const back = await page.evaluate(() => [document.activeElement.dataset.key, document.activeElement.value,
    document.querySelectorAll('#RepliesTableBody input').length]);
  assert.deepEqual(back.slice(0, 2), ['C100000', '1.5']);
  assert.ok(back[2] < 200, `${back[2]} rows made`);
  console.log(`N = 100000 replies table: ${named} rows, drawn ${opened.ms.toFixed(0)} ms after F6 (${opened.rows} made), ` +
    `C100000 found in ${searched.ms.toFixed(0)} ms`);
  await page.keyboard.press('Escape');
  await waitIdle(page);
  await closePage(page);
});
