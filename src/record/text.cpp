#include "record/text.h"

#include "core/utf8.h"

namespace quorvel::record_detail {

std::string Shown(std::string_view text, std::size_t max_chars) { return ShownInLine(text, max_chars); }

}  // namespace quorvel::record_detail
