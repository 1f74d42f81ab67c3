// Form1 in the browser: the dialogs, the writes to the window, the keys, the
// context menu, files opened and downloaded. The computation and every
// command behind them are the module's (page.cpp, over the session); this
// script only draws, asks and hands over.
//
// For scripts and tests, window.quorvel: `answer`, when set to a function
// (prompt, suggested) => reply, answers each dialog it returns a string for
// without showing it (the window then shows the computation's writes once a
// dialog or message is shown, or the command ends); `ready` resolves once the module runs; `busy` says
// whether a command is under way, and `idle()` resolves when none is.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  const texts = JSON.parse($('Texts').textContent);
  const FAULT = 0, INFORMATION = 1, WARNING = 2;  // as page.cpp numbers them
  const GRADE_KEY = 'quorvel.grade';
  const store = createStore();
  let module = null;
  let busy = false;       // a computation, a message or a list is open: no other command starts
  let running = null;     // the command under way
  const api = {
    answer: null,
    ready: null,
    get busy() { return busy; },
    idle: () => running || Promise.resolve(),
  };
  window.quorvel = api;
  let restored = null;    // the last journal found at start: F5 offers it until a computation runs
  const fields = [], labels = [];
  for (let n = 1; n <= 25; ++n) fields[n] = $('Text' + n);
  for (let n = 1; n <= 96; ++n) labels[n] = $('Label' + n);

  // --- The module -----------------------------------------------------------

  async function moduleBytes() {
    const text = atob($('Module').textContent.trim());
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function start() {
    // The module's loader is only read, not run, while the page is parsed:
    // it runs now, after the first paint (the policy allows it by its hash).
    const loader = document.createElement('script');
    loader.textContent = $('Glue').textContent;
    document.body.append(loader);
    module = await createQuorvel({
      wasmBinary: await moduleBytes(),
      page,
      store,
      print: () => {},
      printErr: (text) => console.warn(text),
    });
    // Reloaded or opened again: the last computation's replies wait for F5.
    const kept = await store.list();
    if (kept.length > 0) {
      const bytes = await store.read(kept[0].path, 256 * 1024 * 1024);
      if (typeof bytes !== 'number') restored = {bytes, name: baseName(kept[0].path)};
    }
  }

  // After the first frame, so that the window is painted before any of this.
  api.ready = new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))).then(start);
  api.ready.catch((e) => {
    console.error(e);
  });

  const utf8 = new TextEncoder();
  const decoder = new TextDecoder();
  function out(i) {
    const at = module._quorvel_out(i);
    return module.HEAPU8.slice(at, at + module._quorvel_out_size(i));
  }
  function withBytes(bytes, f) {
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    try {
      return f(at, bytes.length);
    } finally {
      module._free(at);
    }
  }
  function withText(text, f) {
    return withBytes(utf8.encode(text + '\0'), (at) => f(at));
  }
  const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

  // --- What the module calls ------------------------------------------------

  // The computation's writes to the window, taken from the module when the
  // browser is about to paint: before a dialog or a message is shown, and
  // when the command ends.
  const scrolled = new Set();
  function showWrites() {
    if (!module || module._quorvel_take_writes() === 0) return;
    const packed = out(0);
    for (let at = 0; at < packed.length;) {
      const kind = packed[at], n = packed[at + 1];
      const size = packed[at + 2] | (packed[at + 3] << 8) | (packed[at + 4] << 16) | (packed[at + 5] << 24);
      const text = decoder.decode(packed.subarray(at + 6, at + 6 + size));
      at += 6 + size;
      if (kind === 84) {  // T
        fields[n].value = text;
        scrolled.add(fields[n]);
      } else {
        labels[n].textContent = text;
      }
    }
    // A long text shows its beginning; set in the next frame, since asking
    // for a scroll position now would lay the page out at once.
    requestAnimationFrame(() => {
      for (const field of scrolled) field.scrollLeft = 0;
      scrolled.clear();
    });
  }

  const page = {
    // The reply at once when a script gives it, else a promise of the dialog's.
    inputBox(prompt, suggested) {
      if (typeof api.answer === 'function') {
        const reply = api.answer(prompt, suggested);
        if (typeof reply === 'string') return reply;
      }
      showWrites();
      return store.flush().then(() => ask(prompt, suggested));  // every reply kept before the next dialog opens
    },
    message(kind, text) {
      return tell(kind, text);
    },
    loadGrade() {
      try {
        return texts.grades.indexOf(localStorage.getItem(GRADE_KEY));
      } catch (e) {
        return -1;  // no storage here: the session keeps the grade while the page is open
      }
    },
    saveGrade(index) {
      try {
        if (index >= 0) localStorage.setItem(GRADE_KEY, texts.grades[index]);
        else localStorage.removeItem(GRADE_KEY);
      } catch (e) {
        // as above
      }
    },
  };

  // --- The one-line dialog and the message box --------------------------------

  const box = $('InputBox'), boxText = $('InputBoxText');
  let answerBox = null;

  function ask(prompt, suggested) {
    $('InputBoxPrompt').textContent = prompt;
    boxText.value = suggested;
    box.showModal();
    boxText.focus();
    boxText.select();
    return new Promise((resolve) => {
      answerBox = (reply) => {
        answerBox = null;
        box.close();
        resolve(reply);
      };
    });
  }
  boxText.addEventListener('keydown', (e) => {
    // Enter that ends an input method's composition only ends the composition.
    if (e.key !== 'Enter' || e.isComposing || e.keyCode === 229) return;
    e.preventDefault();
    if (answerBox) answerBox(boxText.value);
  });
  $('InputBoxOk').addEventListener('click', () => answerBox && answerBox(boxText.value));
  $('InputBoxCancel').addEventListener('click', () => answerBox && answerBox(''));
  box.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' && !e.isComposing) {
      e.preventDefault();
      if (answerBox) answerBox('');
    }
  });
  box.addEventListener('cancel', (e) => {
    e.preventDefault();
    if (answerBox) answerBox('');
  });

  const messageBox = $('MessageBox');
  let closeMessage = null;
  function tell(kind, text) {
    showWrites();
    messageBox.className = kind === FAULT ? 'fault' : kind === WARNING ? 'warning' : 'information';
    $('MessageText').textContent = text;
    messageBox.setAttribute('role', kind === INFORMATION ? 'dialog' : 'alertdialog');
    messageBox.showModal();
    $('MessageOk').focus();
    return new Promise((resolve) => {
      closeMessage = () => {
        closeMessage = null;
        messageBox.close();
        resolve();
      };
    });
  }
  $('MessageOk').addEventListener('click', () => closeMessage && closeMessage());
  messageBox.addEventListener('cancel', (e) => {
    e.preventDefault();
    if (closeMessage) closeMessage();
  });

  // --- The replies table (F6) -------------------------------------------------

  // A row per named reply: its name, what it is, and the reply in an input
  // whose data-key is the name. A computation of 100,000 triangles has
  // 400,007 of them, too many to lay out at once: the module keeps them, and
  // only the rows in view (and a few around them) are elements, between two
  // spacer rows that stand for the others; the replies edited are kept apart
  // from the elements, by row.
  const table = $('RepliesTable'), tableSearch = $('RepliesTableSearch');
  const tableRows = $('RepliesTableRows'), tableBody = $('RepliesTableBody');
  const [gapAbove, gapBelow] = tableBody.rows;
  const AROUND = 10;  // rows made beyond each edge of the view
  let rows = null;    // the table open: {count, edited, first, last, height, head}
  let closeTable = null;

  // The elements of the rows `first` to `last`.
  function makeRows(first, last) {
    const made = document.createDocumentFragment();
    if (last < first) return made;
    module._quorvel_table_rows(first, last);
    const texts = decoder.decode(out(0)).split('\0');
    for (let i = first; i <= last; ++i) {
      const [name, what, reply] = texts.slice(3 * (i - first), 3 * (i - first) + 3);
      const tr = document.createElement('tr');
      tr.insertCell().textContent = name;
      tr.insertCell().textContent = what;
      const input = document.createElement('input');
      input.type = 'text';
      input.spellcheck = false;
      input.autocomplete = 'off';
      input.dataset.key = name;
      input.row = i;
      input.value = rows.edited.has(i) ? rows.edited.get(i) : reply;
      input.setAttribute('aria-label', name + ' ' + what);
      tr.insertCell().append(input);
      tr.row = i;
      made.append(tr);
    }
    return made;
  }

  // Makes the rows from `first` to `last` the ones shown; those already
  // shown stay as they are (the focus and the selection in one with them).
  function showRows(first, last) {
    const kept = [];
    let lost = false;
    for (const tr of [...tableBody.rows].slice(1, -1)) {
      if (tr.row >= first && tr.row <= last) {
        kept.push(tr);
      } else {
        lost = lost || tr.contains(document.activeElement);
        tr.remove();
      }
    }
    const from = kept.length ? kept[0].row : last + 1;
    const to = kept.length ? kept[kept.length - 1].row : last;
    gapAbove.after(makeRows(first, from - 1));
    gapBelow.before(makeRows(to + 1, last));
    gapAbove.style.height = first * rows.height + 'px';
    gapBelow.style.height = (rows.count - 1 - last) * rows.height + 'px';
    rows.first = first;
    rows.last = last;
    // The reply being typed scrolled far away: the keys stay in the table.
    if (lost) tableRows.focus({preventScroll: true});
  }

  // The rows the view shows now.
  function fillView() {
    if (!rows) return;
    const top = tableRows.scrollTop - rows.head;
    const first = Math.max(0, Math.floor(top / rows.height) - AROUND);
    const last = Math.min(rows.count - 1, Math.ceil((top + tableRows.clientHeight) / rows.height) + AROUND);
    if (first !== rows.first || last !== rows.last) showRows(first, last);
  }
  tableRows.addEventListener('scroll', fillView);
  window.addEventListener('resize', fillView);
  tableBody.addEventListener('input', (e) => {
    if (rows && typeof e.target.row === 'number') rows.edited.set(e.target.row, e.target.value);
  });

  // The focus on the reply of the name in the search box (any case), all of
  // it selected; a name the table does not have leaves the search box with
  // its text selected, to be typed again.
  function goToName() {
    const i = withText(tableSearch.value.trim(), (name) => module._quorvel_table_find(name));
    if (i < 0) {
      tableSearch.select();
      return;
    }
    const view = tableRows.clientHeight - rows.head;
    tableRows.scrollTop = Math.max(0, rows.head + i * rows.height - (view - rows.height) / 2);
    fillView();
    const reply = [...tableBody.rows].find((tr) => tr.row === i).querySelector('input');
    reply.focus();
    reply.select();
  }

  // The table of the module's `count` rows, until it is closed: the replies
  // edited, by row, when it is to compute; null when not.
  function showTable(count) {
    rows = {count, edited: new Map(), first: 0, last: -1, height: 1, head: 0};
    tableSearch.value = '';
    table.showModal();
    tableRows.scrollTop = 0;
    // One row's height as the browser draws it, the others taken to be the same.
    showRows(0, 0);
    rows.height = tableBody.rows[1].getBoundingClientRect().height || 1;
    rows.head = table.querySelector('thead').getBoundingClientRect().height;
    fillView();
    tableSearch.focus();
    return new Promise((resolve) => {
      closeTable = (accepted) => {
        closeTable = null;
        const {edited} = rows;
        rows = null;
        [...tableBody.rows].slice(1, -1).forEach((tr) => tr.remove());
        if (table.open) table.close();
        resolve(accepted ? edited : null);
      };
    });
  }

  table.addEventListener('keydown', (e) => {
    // Enter that ends an input method's composition only ends the composition.
    if (e.isComposing || e.keyCode === 229 || !closeTable) return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (e.key === 'Enter' && ctrl && !e.altKey) {
      e.preventDefault();
      closeTable(true);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      closeTable(false);
    } else if (e.key === 'Enter' && !ctrl && !e.altKey && !e.shiftKey) {
      if (e.target === tableSearch) {
        e.preventDefault();
        goToName();
      } else if (typeof e.target.row === 'number') {
        // A reply typed: on to the next name.
        e.preventDefault();
        tableSearch.focus();
        tableSearch.select();
      }
    }
  });
  table.addEventListener('cancel', (e) => {
    e.preventDefault();
    if (closeTable) closeTable(false);
  });
  table.addEventListener('close', () => closeTable && closeTable(false));
  $('RepliesTableCompute').addEventListener('click', () => closeTable && closeTable(true));
  $('RepliesTableCancel').addEventListener('click', () => closeTable && closeTable(false));

  // The replies edited, for the module: for each, its row's number in four
  // bytes (little end first), the reply's length in four bytes, the reply.
  function packed(edited) {
    const parts = [...edited].map(([row, reply]) => [row, utf8.encode(reply)]);
    const bytes = new Uint8Array(parts.reduce((size, [, reply]) => size + 8 + reply.length, 0));
    let at = 0;
    const put = (n) => {
      for (let shift = 0; shift < 32; shift += 8) bytes[at++] = (n >>> shift) & 0xFF;
    };
    for (const [row, reply] of parts) {
      put(row);
      put(reply.length);
      bytes.set(reply, at);
      at += reply.length;
    }
    return bytes;
  }

  // --- Commands ---------------------------------------------------------------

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

  function repliesTable() {
    return command(async () => {
      // Opened again before F5 has read the journal kept from before: that
      // computation's table, read without offering it to anything yet.
      const kept = restored;
      const kind = kept
        ? withText(kept.name, (n) => withBytes(kept.bytes, (at, size) => module._quorvel_table(at, size, n)))
        : module._quorvel_table(0, 0, 0);
      if (kind >= 0) return show(kind, decoder.decode(out(0)));
      const edited = await showTable(module._quorvel_table_size());
      if (!edited) {
        module._quorvel_table_close();
        return;
      }
      if (kept) {
        withText(kept.name, (n) => withBytes(kept.bytes, (at, size) => module._quorvel_open_replies(at, size, n)));
        restored = null;
      }
      const bytes = packed(edited);
      const at = module._malloc(bytes.length + 1);
      module.HEAPU8.set(bytes, at);
      try {
        await module.ccall('quorvel_compute_edited', null, ['number', 'number'], [at, bytes.length], {async: true});
      } finally {
        module._free(at);
      }
    });
  }

  function openFile(file) {
    return command(async () => {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const kind = withText(file.name, (n) => withBytes(bytes, (at, size) => module._quorvel_open_replies(at, size, n)));
      if (kind !== WARNING) restored = null;
      await show(kind, decoder.decode(out(0)));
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
        get.textContent = '下载';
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
  picker.accept = texts.repliesFiles + ',text/plain';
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
    setTimeout(() => command(() => tell(INFORMATION, 'Quorvel 已结束。可以关闭这个标签页了。')), 100);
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
  document.addEventListener('contextmenu', (e) => {
    // A field keeps the browser's own menu (copy); elsewhere the window's.
    if (e.target instanceof HTMLInputElement || busy) return;
    e.preventDefault();
    let x = e.clientX, y = e.clientY;
    if (x === 0 && y === 0 && document.activeElement) {
      // The Menu key: beside the focused command.
      const at = document.activeElement.getBoundingClientRect();
      x = at.left;
      y = at.bottom;
    }
    showMenu(x, y);
  });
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

  // --- A replies file dropped on the page --------------------------------------

  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (file) openFile(file);
  });
})();
