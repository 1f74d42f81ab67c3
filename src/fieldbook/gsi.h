#pragma once
// Inside the field book library: the total station's own GSI file (the words
// of Leica's and GeoMax's instruments), read into the same FieldBook as the
// book's text format. Not part of the public interface: ParseFieldBook and
// LooksLikeFieldBook recognise a GSI file by its content.
#include <functional>
#include <string_view>

#include "fieldbook/fieldbook.h"

namespace quorvel::fieldbook {

// Whether these bytes are GSI: the first line that is not blank begins with
// a GSI word (a '*' first for 16 data characters a word).
bool LooksLikeGsi(std::string_view bytes);

// Reads a GSI file's set-ups and pointings as rows of the book: a round's
// face I and face II pointings of one target make its row. With `sink` each
// round's rows go there as the round ends (theirs to take) instead of into
// the book.
BookOrError ParseGsi(std::string_view bytes, std::string_view file_name,
                     const std::function<void(Observation*, std::size_t)>* sink = nullptr);

}  // namespace quorvel::fieldbook
