#pragma once
// The replies file fuzz check, callable from the corpus replay.
#include <string_view>

namespace quorvel::fuzz {

// Parses `bytes` as a replies file and aborts when the reader misbehaves:
// a refusal must be one line of UTF-8 naming the file; whatever is read must
// be written and read again as the same replies. True when it was read.
bool CheckRepliesFile(std::string_view bytes);

}  // namespace quorvel::fuzz
