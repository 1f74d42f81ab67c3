#pragma once
// What each prompt asks, in one table: for every value the computation asks
// by name, the reply's name (N, Xa … S1, D3, B7), what it is in words, and
// the rule that counts the points and the triangles as the dialogs come:
// N starts a computation afresh, each name prompt is the next point, and A's
// prompt begins the next triangle. The replies table names the replies by
// it, the field book answers by it, and the entry names its values by it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/names.h"
#include "entry/entry.h"
#include "entry/texts.h"

namespace quorvel::prompts {

// A value asked once per computation through the confirmed entry.
struct Starting {
  std::string_view name;         // "Xa"
  std::string_view description;  // "起始点 A 的纵座标 Xa"
  const EntryTexts& texts;
};

// The starting data, in the order the computation asks them.
inline constexpr std::array<Starting, 9> kStartingData{{
    {"Xa", names::Xa, texts::Xa},
    {"Ya", names::Ya, texts::Ya},
    {"Xb", names::Xb, texts::Xb},
    {"Yb", names::Yb, texts::Yb},
    {"Xc", names::Xc, texts::Xc},
    {"Yc", names::Yc, texts::Yc},
    {"Ta", names::Ta, texts::Ta},
    {"Qa", names::Qa, texts::Qa},
    {"S1", names::S1, texts::S1},
}};

// The three angles of a triangle, asked in this order; the reply's name is
// the letter and the triangle's number (B7).
struct Angle {
  char letter;            // 'A'
  std::string_view what;  // "求距角 A"
  const EntryTexts& texts;
};
inline constexpr std::array<Angle, 3> kAngles{{
    {'A', "求距角 A", texts::AngleA},
    {'B', "前进角 B", texts::AngleB},
    {'C', "间隔角 C", texts::AngleC},
}};

// N, asked once at the start.
inline constexpr std::string_view kN = "N";
inline constexpr std::string_view kNDescription = "三角形的个数 N";

// A counted value's name taken apart: D3 is point 3, B7 triangle 7's forward
// angle; nothing for N, the starting data and anything else.
struct Counted {
  char letter = 'D';       // D (a point's name) or A, B, C (an angle)
  std::size_t number = 0;  // from 1
};
std::optional<Counted> CountedOf(std::string_view name);

// The descriptions of the counted values: "第 3 个点名", "三角形 7 前进角 B".
std::string PointDescription(std::size_t k);
std::string AngleDescription(std::size_t triangle, const Angle& angle);

// Which dialog of its value a prompt is.
enum class Dialog {
  Ask,       // the value's first prompt
  Reenter,   // asked again after a confirmation of 0
  Confirm,   // the first confirmation
  ConfirmAgain,  // the confirmation of a value asked again
};

// What one prompt asks.
struct Asked {
  std::string name;         // "B7"
  std::string description;  // "三角形 7 前进角 B"
  Dialog dialog = Dialog::Ask;
  // A number that is the name's alone, so that a value asked again is found
  // without comparing names.
  std::size_t key = 0;
};

// Reads the prompts of one run in the order they are asked, counting points
// and triangles by the rule above.
class Counter {
 public:
  // What `prompt` asks, or confirms; nothing for a prompt that asks no named
  // value (the listing's acknowledgements, a text the program never asks).
  std::optional<Asked> Read(std::string_view prompt);

 private:
  std::size_t triangle_ = 0;
  std::size_t points_ = 0;
};

}  // namespace quorvel::prompts
