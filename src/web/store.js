// The page's store: its files in the browser's IndexedDB, every
// computation's replies as they are typed (the replies file's seam for the
// page, file_io_web.cpp, writes here), kept across reloads and closed tabs.
// It stands outside the page's closure: createStore() makes one.
//
// Database "quorvel": store "files" holds one record per file ({path,
// created, size}); store "chunks" its bytes, keyed [path, n], in order. A
// write is held in memory and committed with every other write held, in one
// transaction, at the next turn of the event loop or when flush() is awaited
// (before every dialog). A transaction is all or nothing, so a file always
// ends with a whole write; one that fails marks its files, and their next
// write says so.
'use strict';
function createStore() {
  // The record's errors, mapped to errno values by file_io_web.cpp.
  const OK = 0, EXISTS = 1, IO = 2, NO_SPACE = 3, TOO_BIG = 4, NOT_FOUND = 5;
  const files = new Map();  // handle -> {path, next chunk number, size, error}
  let lastHandle = 0;
  let pending = new Map();  // file -> {bytes, used}: its writes not committed yet, one after the other
  let committing = null;    // the commit under way
  let scheduled = false;

  const opened = new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open('quorvel', 1);
    } catch (e) {
      resolve(null);  // no IndexedDB here (some private windows): nothing can be kept
      return;
    }
    request.onupgradeneeded = () => {
      request.result.createObjectStore('files', {keyPath: 'path'});
      request.result.createObjectStore('chunks');
    };
    request.onsuccess = () => {
      // Another tab deleting or upgrading the database is not kept waiting:
      // this one then keeps nothing more, and says so at its next write.
      request.result.onversionchange = () => request.result.close();
      resolve(request.result);
    };
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });

  const done = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error);
    transaction.onerror = () => {};  // the abort that follows says it
  });
  // What a request of a transaction gives: undefined for a key not kept.
  const result = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  async function commit() {
    scheduled = false;
    const db = await opened;
    if (committing) await committing;
    if (pending.size === 0) return;
    const joined = pending;  // one chunk per file and commit
    pending = new Map();
    committing = (async () => {
      try {
        if (!db) throw new Error('no database');
        const transaction = db.transaction(['files', 'chunks'], 'readwrite', {durability: 'strict'});
        const chunks = transaction.objectStore('chunks');
        const records = transaction.objectStore('files');
        for (const [file, {bytes, used}] of joined) {
          chunks.put(bytes.slice(0, used), [file.path, file.chunks++]);
          file.size += used;
          records.put({path: file.path, created: file.created, size: file.size});
        }
        await done(transaction);
      } catch (e) {
        const why = e && e.name === 'QuotaExceededError' ? NO_SPACE : IO;
        for (const file of joined.keys()) file.error = file.error || why;
      }
    })();
    await committing;
    committing = null;
  }

  const store = {
    // A new file at `path`: its handle (from 1), or minus an error when the
    // name is taken or nothing can be kept.
    async create(path) {
      const db = await opened;
      if (!db) return -IO;
      const created = Date.now();
      try {
        const transaction = db.transaction('files', 'readwrite', {durability: 'strict'});
        transaction.objectStore('files').add({path, created, size: 0});
        await done(transaction);
      } catch (e) {
        if (e && e.name === 'ConstraintError') return -EXISTS;
        return -(e && e.name === 'QuotaExceededError' ? NO_SPACE : IO);
      }
      files.set(++lastHandle, {path, created, chunks: 0, size: 0, error: OK});
      return lastHandle;
    },
    // `bytes` is only read during the call (a view of the module's memory).
    append(handle, bytes) {
      const file = files.get(handle);
      if (!file) return IO;
      if (file.error) return file.error;
      let held = pending.get(file);
      if (!held) pending.set(file, held = {bytes: new Uint8Array(Math.max(4096, bytes.length)), used: 0});
      if (held.used + bytes.length > held.bytes.length) {
        const larger = new Uint8Array(Math.max(2 * held.bytes.length, held.used + bytes.length));
        larger.set(held.bytes.subarray(0, held.used));
        held.bytes = larger;
      }
      held.bytes.set(bytes, held.used);
      held.used += bytes.length;
      if (!scheduled) {
        scheduled = true;
        setTimeout(commit, 0);
      }
      return OK;
    },
    error(handle) {
      const file = files.get(handle);
      return file ? file.error : IO;
    },
    close(handle) {
      files.delete(handle);  // what it wrote is still committed
    },
    // Every write so far committed (or failed).
    async flush() {
      while (pending.size > 0 || committing) await commit();
    },
    // The bytes of the file at `path`, or an error (NOT_FOUND for a path
    // never written).
    async read(path, limit) {
      const db = await opened;
      if (!db) return IO;
      await store.flush();
      try {
        const transaction = db.transaction(['files', 'chunks'], 'readonly');
        const record = await result(transaction.objectStore('files').get(path));
        if (!record) return NOT_FOUND;
        if (record.size > limit) return TOO_BIG;
        const range = IDBKeyRange.bound([path, 0], [path, Infinity]);
        const parts = await result(transaction.objectStore('chunks').getAll(range));
        const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
          bytes.set(part, at);
          at += part.length;
        }
        return bytes;
      } catch (e) {
        return IO;
      }
    },
    // Every file kept, the newest first: [{path, created, size}].
    async list() {
      const db = await opened;
      if (!db) return [];
      await store.flush();
      try {
        const all = await result(db.transaction('files', 'readonly').objectStore('files').getAll());
        return all.sort((a, b) => b.created - a.created || (a.path < b.path ? 1 : -1));
      } catch (e) {
        return [];
      }
    },
  };
  return store;
}
