// Form1 in the browser: the page's scripts, one closure in four files put
// together in this order (assemble.js): this one, the module and what it
// calls; dialogs.js, the one-line dialog and the message box; table.js, the
// replies table; commands.js, the commands, their keys, the context menu and
// files dropped on the page. The computation and every command behind them
// are the module's (module.cpp, over the session); the scripts only draw,
// ask and hand over. The words, counts and colours they show come from the
// parts generated from the layout and the session's texts (#Texts).
//
// For scripts and tests, window.quorvel: `answer`, when set to a function
// (prompt, suggested) => reply, answers each dialog it returns a string for
// without showing it (the window then shows the computation's writes once a
// dialog or message is shown, or the command ends); `ready` resolves once the
// module runs; `busy` says whether a command is under way, and `idle()`
// resolves when none is.

const $ = (id) => document.getElementById(id);
const texts = JSON.parse($('Texts').textContent);
const FAULT = 0, INFORMATION = 1, WARNING = 2;  // as module.cpp numbers them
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
for (let n = 1; n <= texts.fieldCount; ++n) fields[n] = $('Text' + n);
for (let n = 1; n <= texts.labelCount; ++n) labels[n] = $('Label' + n);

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

// The narrow page (one column, page.css) opens at its top, the title, not
// scrolled to 计 算, which has the focus; before the first paint (the focus
// is given before the frame's callbacks run).
requestAnimationFrame(() => {
  if (getComputedStyle($('Form1')).display === 'grid' && document.activeElement === $('Command1')) scrollTo(0, 0);
});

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
  // The reply at once when a script gives it, else a promise of the dialog's;
  // `number` when the reply is a number.
  inputBox(prompt, suggested, number) {
    if (typeof api.answer === 'function') {
      const reply = api.answer(prompt, suggested);
      if (typeof reply === 'string') return reply;
    }
    showWrites();
    return store.flush().then(() => ask(prompt, suggested, number));  // every reply kept before the next dialog opens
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
