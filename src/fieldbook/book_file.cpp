// A field book on the disk, read whole through the files seam (a size limit,
// and Chinese names on Windows), as the replies file is. The seam is the
// program's: the POSIX or Windows one, or the page's store, whichever it links.
#include <string>
#include <string_view>
#include <utility>

#include "fieldbook/fieldbook.h"
#include "fieldbook/text.h"
#include "files/files.h"
#include "record/text.h"

namespace quorvel::fieldbook {

namespace {

// How much of a file tells a field book from a replies file.
constexpr std::size_t kHead = std::size_t{1} << 16;

struct Loaded {
  std::string name;   // as the messages name it: UTF-8 (on POSIX, the bytes as they are)
  std::string bytes;
  std::string error;  // "book.csv: …" where the bytes cannot be had
};

// Why a missing or unreadable book cannot be read is said in the words the
// replies file uses.
Loaded Load(const std::filesystem::path& path) {
  const std::u8string u8 = path.u8string();
  Loaded out{std::string(u8.begin(), u8.end()), {}, {}};
  files::WholeFile file = files::ReadWhole(path, kMaxRepliesBytes);
  if (file.too_big)
    out.error = Shown(out.name) + ": 文件大于 256 MiB，不是观测手簿";
  else if (file.error)
    out.error = Shown(out.name) + ": " + record_detail::Describe(file.error);
  else
    out.bytes = std::move(file.bytes);
  return out;
}

}  // namespace

bool IsFieldBookFile(const std::filesystem::path& path) {
  const files::WholeFile file = files::ReadWhole(path, kMaxRepliesBytes);
  if (file.error || file.too_big) return false;
  return LooksLikeFieldBook(std::string_view(file.bytes).substr(0, kHead));
}

BookOrError ReadFieldBook(const std::filesystem::path& path) {
  Loaded file = Load(path);
  if (!file.error.empty()) return {std::nullopt, std::move(file.error)};
  return ParseFieldBook(file.bytes, file.name);
}

ReductionOrError ReduceFieldBookFile(const std::filesystem::path& path) {
  Loaded file = Load(path);
  if (!file.error.empty()) return {std::nullopt, std::move(file.error)};
  return ReduceFieldBook(file.bytes, file.name);
}

}  // namespace quorvel::fieldbook
