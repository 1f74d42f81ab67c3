// The replies table (F6): the rows the module keeps, made into elements as
// they come into view, the search box, and the rows typed into, handed to the
// module when it computes. Part of the page's closure (page.js says how the
// files are put together).

// A row per named reply: its name, what it is, and the reply in an input
// whose data-key is the name. A computation of 100,000 triangles has
// 400,007 of them, too many to lay out at once: the module keeps them, and
// only the rows in view (and a few around them) are elements, between two
// spacer rows that stand for the others; what was typed into a row is kept apart
// from the elements, by row.
const table = $('RepliesTable'), tableSearch = $('RepliesTableSearch');
const tableRows = $('RepliesTableRows'), tableBody = $('RepliesTableBody');
const [gapAbove, gapBelow] = tableBody.rows;
const AROUND = 10;  // rows made beyond each edge of the view
let rows = null;    // the table open: {count, typed, first, last, height, head}
let closeTable = null;

// The elements of the rows `first` to `last`.
function makeRows(first, last) {
  const made = document.createDocumentFragment();
  if (last < first) return made;
  module._quorvel_table_rows(first, last);
  const cells = decoder.decode(out(0)).split('\0');
  for (let i = first; i <= last; ++i) {
    const [name, what, reply, number] = cells.slice(4 * (i - first), 4 * (i - first) + 4);
    const tr = document.createElement('tr');
    tr.insertCell().textContent = name;
    tr.insertCell().textContent = what;
    const input = document.createElement('input');
    input.type = 'text';
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.inputMode = number ? 'decimal' : 'text';  // a phone's number keys for a number
    input.dataset.key = name;
    input.row = i;
    input.value = rows.typed.has(i) ? rows.typed.get(i) : reply;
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
  if (rows && typeof e.target.row === 'number') rows.typed.set(e.target.row, e.target.value);
});

// The focus on the reply of the name in the search box (found by the module,
// by the session's rule), all of it selected; a name the table does not have
// leaves the search box with its text selected, to be typed again.
function goToName() {
  const i = withText(tableSearch.value, (typed) => module._quorvel_table_find(typed));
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
// typed into, by row, when it is to compute (the module tells the edits from
// them); null when not.
function showTable(count) {
  rows = {count, typed: new Map(), first: 0, last: -1, height: 1, head: 0};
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
      const {typed} = rows;
      rows = null;
      [...tableBody.rows].slice(1, -1).forEach((tr) => tr.remove());
      if (table.open) table.close();
      resolve(accepted ? typed : null);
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

// The rows typed into, for the module: for each, its row's number in four
// bytes (little end first), the reply's length in four bytes, the reply.
function packed(typed) {
  const parts = [...typed].map(([row, reply]) => [row, utf8.encode(reply)]);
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
