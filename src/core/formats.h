#pragma once
// What every reader of the program's input files shares, below them all: the
// replies file's first line (a field book is told from a replies file by it)
// and the largest file any of them takes.
#include <cstddef>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kRepliesHeader = "quorvel-replies 1";

// The readers refuse bigger files (the replies file, the field book). A
// computation of the largest network (100000 triangles) has about 600000
// dialogs, 1.2 million lines.
inline constexpr std::size_t kMaxRepliesLines = 4'000'000;
inline constexpr std::size_t kMaxRepliesBytes = std::size_t{256} << 20;  // 256 MiB

}  // namespace quorvel
