#pragma once
// Text checks and message pieces shared by the reader and the journal. Not
// part of the public interface.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::record_detail {

// `text` made fit for a one-line message: bytes that are not UTF-8 and
// control characters become U+FFFD; past `max_chars` characters it is cut
// and ends in "…".
std::string Shown(std::string_view text, std::size_t max_chars = std::string_view::npos);

}  // namespace quorvel::record_detail
