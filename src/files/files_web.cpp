// The file calls of the page in the browser: files are kept in the page's
// IndexedDB (src/web/store.js), where they outlive the tab. A file is its
// bytes in order; the format stays in C++. The store keeps new files (the
// journal) and reads them back; it replaces none: the page saves a report or
// a replies file by handing it to the browser as a download.
//
// Creating and reading a file wait for the database (Asyncify), so they may
// only be called from inside an asynchronous call into the module, as the
// compute command is. Writes are handed to the store at once and committed
// together: the store commits what it holds before any dialog is shown, so
// every reply is kept before the next dialog opens. A commit that failed is
// reported by the next write or sync of that file; a commit is all or
// nothing, so the file still ends with its last whole dialog.
#include <emscripten.h>

#include <cstdlib>

#include "files/files.h"

namespace quorvel::files {

namespace {

// The store's errors (store.js), 0 for none.
std::error_code Error(int code) {
  switch (code) {
    case 0: return {};
    case 1: return std::make_error_code(std::errc::file_exists);
    case 3: return std::make_error_code(std::errc::no_space_on_device);
    case 4: return std::make_error_code(std::errc::file_too_large);
    case 5: return std::make_error_code(std::errc::no_such_file_or_directory);
  }
  return std::make_error_code(std::errc::io_error);
}

EM_ASYNC_JS(int, StoreCreate, (const char* path), { return await Module.store.create(UTF8ToString(path)); });
EM_JS(int, StoreAppend, (int file, const char* bytes, std::size_t size),
      { return Module.store.append(file, HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(int, StoreError, (int file), { return Module.store.error(file); });
EM_JS(void, StoreClose, (int file), { Module.store.close(file); });
// The file's bytes in memory the module owns (freed by the caller), their
// size in *size; or null with the store's error in *size.
EM_ASYNC_JS(char*, StoreRead, (const char* path, double limit, double* size), {
  const read = await Module.store.read(UTF8ToString(path), limit);
  if (typeof read === 'number') {
    HEAPF64[size >> 3] = read;
    return 0;
  }
  const bytes = _malloc(read.length + 1);
  HEAPU8.set(read, bytes);
  HEAPF64[size >> 3] = read.length;
  return bytes;
});

}  // namespace

WholeFile ReadWhole(const std::filesystem::path& path, std::size_t limit) {
  WholeFile out;
  double size = 0;
  char* bytes = StoreRead(path.c_str(), static_cast<double>(limit), &size);
  if (bytes == nullptr) {
    const std::error_code error = Error(static_cast<int>(size));
    if (error == std::errc::file_too_large) {
      out.too_big = true;
    } else {
      out.error = error;
    }
    return out;
  }
  out.bytes.assign(bytes, static_cast<std::size_t>(size));
  std::free(bytes);
  return out;
}

NewFile NewFile::Create(const std::filesystem::path& path, std::error_code& error) {
  NewFile file;
  const int result = StoreCreate(path.c_str());
  // The store numbers its files from 1 and returns minus its error on failure.
  if (result < 0) {
    error = Error(-result);
    return file;
  }
  error.clear();
  file.handle_ = result;
  return file;
}

std::error_code NewFile::Write(std::string_view bytes) {
  return Error(StoreAppend(static_cast<int>(handle_), bytes.data(), bytes.size()));
}

std::error_code NewFile::SyncData() {
  return Error(StoreError(static_cast<int>(handle_)));
}

std::error_code NewFile::SyncAll() { return SyncData(); }

// A commit is all or nothing: what the store holds ends with a whole write.
std::error_code NewFile::TruncateTo(std::uint64_t) { return {}; }

std::error_code NewFile::KeepPermissions(std::uint32_t) { return {}; }

std::error_code NewFile::Close() {
  if (handle_ == -1) return {};
  StoreClose(static_cast<int>(handle_));
  handle_ = -1;
  return {};
}

Existing Look(const std::filesystem::path&) {
  Existing out;
  out.error = std::make_error_code(std::errc::operation_not_supported);
  return out;
}

std::error_code Replace(const std::filesystem::path&, const std::filesystem::path&) {
  return std::make_error_code(std::errc::operation_not_supported);
}

std::error_code CreateFolders(const std::filesystem::path&) { return {}; }

void SyncFolder(const std::filesystem::path&) {}

unsigned long ProcessId() { return 0; }

std::string_view OwnWords(std::error_code) { return {}; }

std::string NameOf(const std::filesystem::path& path) { return path.native(); }

}  // namespace quorvel::files
