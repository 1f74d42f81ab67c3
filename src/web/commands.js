// The commands: 计 算 and 结 束, the session's commands (F5, F6, the replies
// files, the report, the kept computations, the grade), the keys and the
// context menu that reach them, and a replies file or field book dropped on
// the page. Part of the page's closure (page.js says how the files are put
// together).

// Runs `f` as the one command under way; the others wait their turn by
// being refused, as the desktop's modal dialogs refuse them.
function command(f) {
  if (busy) return running;
  busy = true;
  const focused = document.activeElement;
  running = (async () => {
    try {
      await api.ready;
      await f();
    } catch (e) {
      console.error(e);
    } finally {
      showWrites();
      busy = false;
      running = null;
      (focused && focused !== document.body ? focused : $('Command1')).focus();
    }
  })();
  return running;
}
async function show(kind, text) {
  if (kind >= 0) await tell(kind, text);
}

function compute(again) {
  return command(async () => {
    if (again && restored) {
      // The journal of the last computation before this page was opened.
      const {bytes, name} = restored;
      withText(name, (n) => withBytes(bytes, (at, size) => module._quorvel_open_replies(at, size, n)));
      again = false;
    }
    restored = null;
    await module.ccall('quorvel_compute', null, ['number'], [again ? 1 : 0], {async: true});
  });
}

// The replies table (F6) in the command under way: Ctrl+Enter computes with
// the replies as edited, Esc changes nothing.
async function tableAndCompute() {
  // Opened again before F5 has read the journal kept from before: that
  // computation's table, read without offering it to anything yet.
  const kept = restored;
  const kind = kept
    ? withText(kept.name, (n) => withBytes(kept.bytes, (at, size) => module._quorvel_table(at, size, n)))
    : module._quorvel_table(0, 0, 0);
  if (kind >= 0) return show(kind, decoder.decode(out(0)));
  const typed = await showTable(module._quorvel_table_size());
  if (!typed) {
    module._quorvel_table_close();
    return;
  }
  if (kept) {
    withText(kept.name, (n) => withBytes(kept.bytes, (at, size) => module._quorvel_open_replies(at, size, n)));
    restored = null;
  }
  const bytes = packed(typed);
  const at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  let refused;
  try {
    refused = await module.ccall('quorvel_compute_edited', 'number', ['number', 'number'], [at, bytes.length],
                                 {async: true});
  } finally {
    module._free(at);
  }
  // A field book's header value refused: told, and the table again with what was typed.
  if (refused >= 0) {
    await show(refused, decoder.decode(out(0)));
    await tableAndCompute();
  }
}

function repliesTable() {
  return command(tableAndCompute);
}

// A replies file, or a field book (the session tells them apart by the
// content): a book is told with what it holds and every exceeded check, then
// its values are shown in the replies table for review, as the windows do.
function openFile(file) {
  return command(async () => {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kind = withText(file.name, (n) => withBytes(bytes, (at, size) => module._quorvel_open_replies(at, size, n)));
    if (kind !== WARNING) restored = null;
    const book = kind !== WARNING && module._quorvel_book_pending() !== 0;
    await show(kind, decoder.decode(out(0)));
    if (book) await tableAndCompute();
  });
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], {type}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function saveReplies() {
  return command(async () => {
    const kind = module._quorvel_replies();
    if (kind >= 0) return show(kind, decoder.decode(out(0)));
    download(out(0), decoder.decode(out(1)), 'text/plain;charset=utf-8');
  });
}

function saveReport() {
  // At once, while the key press or click still lets the page open a tab.
  if (busy) return;
  if (!module) return command(() => {});  // waits for the module; the key is pressed again then
  const kind = module._quorvel_report();
  if (kind >= 0) return command(() => show(kind, decoder.decode(out(0))));
  const html = out(0), name = decoder.decode(out(1));
  const report = URL.createObjectURL(new Blob([html], {type: 'text/html;charset=utf-8'}));
  // No new tab allowed: the report as a file instead.
  if (!window.open(report, '_blank')) download(html, name, 'text/html;charset=utf-8');
  // The points, the angles, the drawing and the CASS file, as the desktop writes them beside the report.
  download(out(2), decoder.decode(out(3)), 'text/csv;charset=utf-8');
  download(out(4), decoder.decode(out(5)), 'text/csv;charset=utf-8');
  download(out(6), decoder.decode(out(7)), 'application/dxf');
  download(out(8), decoder.decode(out(9)), 'text/plain;charset=gbk');
}

function showKept() {
  return command(async () => {
    const kept = await store.list();
    const list = $('KeptList');
    list.replaceChildren();
    for (const file of kept) {
      const row = list.insertRow();
      row.insertCell().textContent = baseName(file.path);
      row.insertCell().textContent = (file.size / 1024).toFixed(1) + ' KB';
      const get = document.createElement('button');
      get.type = 'button';
      get.textContent = texts.keptDownload;
      get.addEventListener('click', async () => {
        const bytes = await store.read(file.path, Infinity);
        if (typeof bytes !== 'number') download(bytes, baseName(file.path), 'text/plain;charset=utf-8');
      });
      row.insertCell().append(get);
    }
    $('KeptNone').hidden = kept.length > 0;
    const dialog = $('Kept');
    dialog.showModal();
    (list.querySelector('button') || $('KeptClose')).focus();
    await new Promise((resolve) => {
      const close = () => {
        $('KeptClose').removeEventListener('click', close);
        dialog.removeEventListener('close', close);
        if (dialog.open) dialog.close();
        resolve();
      };
      $('KeptClose').addEventListener('click', close);
      dialog.addEventListener('close', close);
    });
  });
}

function chooseGrade(index) {
  return command(async () => module._quorvel_choose_grade(index));
}

const picker = $('Picker');
picker.accept = [texts.repliesFiles, texts.bookFiles, 'text/plain'].join(',');
picker.addEventListener('change', () => {
  const file = picker.files[0];
  picker.value = '';
  if (file) openFile(file);
});
function pickFile() {
  if (!busy) picker.click();
}

const actions = {
  Recompute: () => compute(true),
  RepliesTable: repliesTable,
  OpenReplies: pickFile,
  SaveReplies: saveReplies,
  OpenJournalFolder: showKept,
  SaveReport: saveReport,
};

$('Command1').addEventListener('click', () => compute(false));
$('Command2').addEventListener('click', () => {
  if (busy) return;
  window.close();  // a tab the page did not open stays open
  setTimeout(() => command(() => tell(INFORMATION, texts.ended)), 100);
});

// --- Keys ----------------------------------------------------------------

document.addEventListener('keydown', (e) => {
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  const ctrl = e.ctrlKey || e.metaKey;
  let action = null;
  if (key === 'F5' && !ctrl && !e.altKey) action = actions.Recompute;
  else if (key === 'F6' && !ctrl && !e.altKey && !e.shiftKey) action = actions.RepliesTable;
  else if (ctrl && !e.altKey && !e.shiftKey && key === 'o') action = actions.OpenReplies;
  else if (ctrl && !e.altKey && e.shiftKey && key === 's') action = actions.SaveReplies;
  else if (ctrl && !e.altKey && !e.shiftKey && key === 's') action = actions.SaveReport;
  if (!action) return;
  // The browser's own use of these keys (reload, the address bar, open,
  // save the page) is never wanted here, least of all while a dialog waits.
  e.preventDefault();
  hideMenu();
  if (!busy) action();
});

// --- The context menu --------------------------------------------------------

const menu = $('ContextMenu');
let menuFrom = null;
function item(text, keys, run, checked) {
  const button = document.createElement('button');
  button.type = 'button';
  button.setAttribute('role', checked === undefined ? 'menuitem' : 'menuitemradio');
  if (checked !== undefined) button.setAttribute('aria-checked', String(checked));
  const name = document.createElement('span');
  name.textContent = text;
  button.append(name);
  if (keys) {
    const shown = document.createElement('span');
    shown.className = 'keys';
    shown.textContent = keys;
    button.append(shown);
  }
  button.addEventListener('click', () => {
    hideMenu();
    run();
  });
  return button;
}
function showMenu(x, y) {
  menu.replaceChildren();
  for (const entry of texts.menu) {
    if (!actions[entry.command]) continue;  // a command the page does not have yet
    if (entry.separator) menu.append(document.createElement('hr'));
    menu.append(item(entry.text, entry.keys, actions[entry.command]));
  }
  menu.append(document.createElement('hr'));
  const heading = document.createElement('div');
  heading.className = 'heading';
  heading.textContent = texts.gradeMenu;
  menu.append(heading);
  const chosen = page.loadGrade();
  menu.append(item(texts.noGrade, '', () => chooseGrade(-1), chosen < 0));
  texts.grades.forEach((name, index) => menu.append(item(name, '', () => chooseGrade(index), chosen === index)));
  menuFrom = document.activeElement;
  menu.hidden = false;
  const room = menu.getBoundingClientRect();
  menu.style.left = Math.max(0, Math.min(x, innerWidth - room.width)) + 'px';
  menu.style.top = Math.max(0, Math.min(y, innerHeight - room.height)) + 'px';
  menu.querySelector('button').focus();
}
function hideMenu() {
  if (menu.hidden) return;
  menu.hidden = true;
  if (menuFrom && menuFrom !== document.body) menuFrom.focus();
}
let pressedOpen = 0;  // when a long press last opened the menu
document.addEventListener('contextmenu', (e) => {
  // A field keeps the browser's own menu (copy); elsewhere the window's.
  if (e.target instanceof HTMLInputElement || busy) return;
  e.preventDefault();
  // The browser's own menu of the long press that has just opened this one.
  if (!menu.hidden && performance.now() - pressedOpen < 1500) return;
  let x = e.clientX, y = e.clientY;
  if (x === 0 && y === 0 && document.activeElement) {
    // The Menu key: beside the focused command.
    const at = document.activeElement.getBoundingClientRect();
    x = at.left;
    y = at.bottom;
  }
  showMenu(x, y);
});
// A long press on a touch screen opens the menu as a right click does (F5
// and F6 are in it, for a screen without keys), where the browser does not
// say it with a contextmenu of its own (Safari on a phone); the lift of the
// finger that follows then presses nothing.
const LONG_PRESS = 550;  // ms
let press = null;
let swallowUntil = 0;
const endPress = () => {
  if (press) clearTimeout(press.timer);
  press = null;
};
document.addEventListener('pointerdown', (e) => {
  endPress();
  if (e.pointerType !== 'touch' || busy || e.target instanceof HTMLInputElement || menu.contains(e.target)) return;
  const x = e.clientX, y = e.clientY;
  press = {x, y, timer: setTimeout(() => {
    press = null;
    if (busy || !menu.hidden) return;
    pressedOpen = performance.now();
    swallowUntil = pressedOpen + 1500;
    showMenu(x, y);
  }, LONG_PRESS)};
});
document.addEventListener('pointermove', (e) => {
  if (press && Math.hypot(e.clientX - press.x, e.clientY - press.y) > 10) endPress();
});
document.addEventListener('pointerup', endPress);
document.addEventListener('pointercancel', endPress);
document.addEventListener('click', (e) => {
  if (performance.now() < swallowUntil && !menu.contains(e.target)) {
    e.preventDefault();
    e.stopPropagation();
  }
  swallowUntil = 0;
}, true);
menu.addEventListener('keydown', (e) => {
  const items = [...menu.querySelectorAll('button')];
  const at = items.indexOf(document.activeElement);
  if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    const step = e.key === 'ArrowDown' ? 1 : -1;
    items[(at + step + items.length) % items.length].focus();
  } else if (e.key === 'Escape' || e.key === 'Tab') {
    e.preventDefault();
    hideMenu();
  }
});
document.addEventListener('pointerdown', (e) => {
  if (!menu.hidden && !menu.contains(e.target)) hideMenu();
});

// --- A replies file or a field book dropped on the page ----------------------

document.addEventListener('dragover', (e) => {
  if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
});
document.addEventListener('drop', (e) => {
  e.preventDefault();
  const file = e.dataTransfer && e.dataTransfer.files[0];
  if (file) openFile(file);
});
