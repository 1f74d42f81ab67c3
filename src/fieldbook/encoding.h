#pragma once
// Inside the field book library: a book's bytes as UTF-8 text, whatever a
// spreadsheet saved them as. UTF-8 (with or without its byte order mark),
// UTF-16 (a "Unicode text" save: little or big endian, told by its byte order
// mark) and GBK (a plain CSV save on a Chinese Windows, recognised when the
// bytes are not UTF-8). Not part of the public interface.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::fieldbook {

class BookText {
 public:
  // `bytes` must outlive the text where they are UTF-8 already (the text is
  // then a view of them). With `head`, the bytes are the first part of a
  // longer file: a character cut at their end is dropped, not refused.
  explicit BookText(std::string_view bytes, bool head = false);
  BookText(const BookText&) = delete;
  BookText& operator=(const BookText&) = delete;

  bool ok() const { return !error_; }
  // The text, UTF-8, without a byte order mark.
  std::string_view text() const { return decoded_ ? std::string_view(storage_) : view_; }
  // Why the bytes are no text the book is read from (nothing where they
  // are), and the line at fault (from 1; 0 where none is).
  const std::optional<std::string>& error() const { return error_; }
  int line() const { return line_; }

 private:
  void Utf16(std::string_view bytes, bool big_endian, bool head);
  void Refuse(std::string_view decoded_before, std::string what);

  std::string_view view_;
  std::string storage_;
  bool decoded_ = false;
  std::optional<std::string> error_;
  int line_ = 0;
};

}  // namespace quorvel::fieldbook
