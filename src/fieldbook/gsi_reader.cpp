// The total station's GSI file. A line is one block of words separated by
// blanks; a line beginning with '*' has 16 data characters a word, any other
// 8. A word is its index (two digits), four information characters, a sign
// and the data. The words read here:
//
//   11  point number (on a pointing: the target)
//   21  horizontal circle reading; 22  zenith angle (face II above 180°)
//   31  slope distance; 32  horizontal distance (kept, not used)
//   84–86  station coordinates: with 11 and no 21, a set-up (the coordinates
//          themselves are not taken: crews set up on arbitrary ones)
//   41  a code block; code 2 or 21 with 42 (the station) is a set-up
//
// Every other word is skipped. An angle's unit is its sixth character: 2 gon,
// 3 decimal degrees (five decimals each), 4 DDDMMSSs (tenths of a second);
// 5 (mil) and any other are refused. A distance's: 0 mm, 6 0.1 mm, 8 0.01 mm
// (feet, 1 and 7, are not kept).
//
// After a set-up its pointings belong to the station: a round is its face I
// pointings, then the face II pointings of the same targets in the reverse or
// the same order; the next face I pointing begins the next round. A face I
// sequence that ends on its first target again closes the round (归零).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "fieldbook/gsi.h"
#include "fieldbook/reducer.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

constexpr double kHalfCircle = kCircle / 2;

// A word as the line holds it; empty where the line has none of its index.
struct Word {
  std::string_view text;
  bool there() const { return !text.empty(); }
  std::string_view unit() const { return text.substr(5, 1); }  // the sixth character
  char sign() const { return text[6]; }
  std::string_view data() const { return text.substr(7); }
};

// The characters of a word's head by what they may be: bit 1 a digit (the
// index), bit 2 a digit or '.' (the information), bit 4 a sign.
constexpr std::array<unsigned char, 256> kHeadClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = 1 | 2;
  classes['.'] = 2;
  classes['+'] = 4;
  classes['-'] = 4;
  return classes;
}();

inline unsigned ClassOf(char c) { return kHeadClass[static_cast<unsigned char>(c)]; }

// Whether `w` begins as a GSI word does: two digits, four information
// characters, a sign (as far as `w` goes: a word cut short in its head is
// still a word).
bool HasWordHead(std::string_view w) {
  for (std::size_t k = 0; k < w.size() && k < 7; ++k)
    if (!(ClassOf(w[k]) & (k < 2 ? 1u : k < 6 ? 2u : 4u))) return false;
  return !w.empty();
}

// The same for the seven characters at `p`, all of them there and an eighth
// after them.
inline bool WholeWordHead(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    // The eight at once, the first in the lowest byte: '.' among the
    // information characters (bytes 2 to 5) taken as '0', then bytes 0 to 5
    // must be digits and byte 6 a sign.
    std::uint64_t x = 0;
    std::memcpy(&x, p, 8);
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t dots = x ^ 0x2E2E2E2E2E2E2E2Eull;  // a zero byte where '.'
    const std::uint64_t is_dot = ~(((dots & kLow7) + kLow7) | dots) & 0x0000808080800000ull;
    x += is_dot >> 6;  // '.' + 2 is '0'
    const std::uint64_t t = x ^ 0x3030303030303030ull;  // a digit: a byte below 10
    const bool digits = (((t + 0x7676767676767676ull) | t) & 0x0000808080808080ull) == 0;
    return digits & ((p[6] == '+') | (p[6] == '-'));
  }
  return (ClassOf(p[0]) & ClassOf(p[1]) & 1u) & ((ClassOf(p[2]) & ClassOf(p[3]) & ClassOf(p[4]) & ClassOf(p[5])) >> 1) &
         (ClassOf(p[6]) >> 2);
}

// Whether a text is all ASCII.
inline bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030ull;  // "00000000"

// The eight characters at `p` as one number, the first in the lowest byte.
inline std::uint64_t EightAt(const char* p) {
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, p, 8);
  return chunk;
}

// Whether all eight characters of a chunk are digits: a digit is 0x3_, and
// stays so with 6 added (0x3A … 0x3F do not).
inline bool AllDigits(std::uint64_t chunk) {
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
  return ((chunk & kHigh) == kEightZeros) & (((chunk + 0x0606060606060606ull) & kHigh) == kEightZeros);
}

// Eight digits at `p` as the number they write, all eight at once (the
// first digit in the lowest byte); false where one is not a digit.
inline bool EightDigits(const char* p, std::uint64_t& n) {
  std::uint64_t chunk = EightAt(p);
  if (!AllDigits(chunk)) return false;
  chunk -= kEightZeros;
  chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FF00FF00FFull;      // pairs of digits
  chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFF0000FFFFull;    // fours
  n = (chunk * 10000 + (chunk >> 32)) & 0xFFFFFFFFull;             // the eight
  return true;
}

// The number the data's digits write (at most 16 of them); false where one
// is not a digit.
inline bool Number(std::string_view digits, std::uint64_t& n) {
  n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // A word's data, eight or sixteen digits, eight at a time; sixteen
    // whose first eight are zeros (most: angles, distances under 100 km)
    // are their last eight.
    if (digits.size() == 16 && EightAt(digits.data()) == kEightZeros) return EightDigits(digits.data() + 8, n);
    if (digits.size() == 8 || digits.size() == 16) {
      for (std::size_t at = 0; at < digits.size(); at += 8) {
        std::uint64_t part = 0;
        if (!EightDigits(digits.data() + at, part)) return false;
        n = n * 100000000 + part;
      }
      return true;
    }
  }
  for (char c : digits) {
    const auto d = static_cast<unsigned>(c - '0');
    if (d > 9) return false;
    n = n * 10 + d;
  }
  return !digits.empty();
}

// A point number without its zero padding: 0000000000000008 is 8.
inline std::string_view PointId(std::string_view data) {
  std::size_t first = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight characters at a time while all are '0' (the first in the lowest
    // byte); all of them '0', the last is the number.
    while (first + 8 <= data.size()) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, data.data() + first, 8);
      chunk ^= 0x3030303030303030ull;
      if (chunk != 0) return data.substr(first + static_cast<std::size_t>(std::countr_zero(chunk)) / 8);
      first += 8;
    }
    if (first == data.size() && first > 0) return data.substr(first - 1);
  }
  while (first + 1 < data.size() && data[first] == '0') ++first;
  return data.substr(first);
}

std::string Quoted(std::string_view name) { return "“" + Shown(name, 40) + "”"; }

// What can be wrong with an angle word, in the order it is looked for.
enum class AngleFault { None, Mil, Unit, NotAngle, BeyondGon, BeyondDegrees, Degrees, Minutes, Seconds };

// An angle word in seconds of arc in [0, kCircle), or what is wrong with it.
inline AngleFault AngleOf(const Word& w, double& seconds) {
  const char unit = w.text[5];
  if (unit == '5') return AngleFault::Mil;
  if (unit != '2' && unit != '3' && unit != '4') return AngleFault::Unit;
  if (w.sign() != '+') return AngleFault::NotAngle;
  const std::string_view data = w.data();
  if constexpr (std::endian::native == std::endian::little) {
    // DDDMMSSs as eight digits (sixteen: the first eight zeros), split
    // where they are: degrees, minutes, seconds, tenths.
    if (unit == '4' && (data.size() == 8 || (data.size() == 16 && EightAt(data.data()) == kEightZeros))) {
      std::uint64_t digits = EightAt(data.data() + data.size() - 8);
      if (!AllDigits(digits)) return AngleFault::NotAngle;
      digits -= kEightZeros;
      const std::uint64_t pairs = digits * 10 + (digits >> 8);  // byte k: ten times digit k and digit k + 1
      const auto degrees = static_cast<std::uint32_t>((digits & 0xFF) * 100 + ((pairs >> 8) & 0xFF));
      const auto minutes = static_cast<int>((pairs >> 24) & 0xFF);
      const auto secs = static_cast<int>((pairs >> 40) & 0xFF);
      const auto tenths = static_cast<int>(digits >> 56);
      if (degrees >= 360) return AngleFault::Degrees;
      if (minutes >= 60) return AngleFault::Minutes;
      if (secs >= 60) return AngleFault::Seconds;
      seconds = static_cast<double>(degrees) * 3600.0 + minutes * 60.0 + secs + tenths * 0.1;
      return AngleFault::None;
    }
  }
  std::uint64_t n = 0;
  if (!Number(data, n)) return AngleFault::NotAngle;
  if (unit == '2') {
    if (n >= 40000000) return AngleFault::BeyondGon;
    seconds = static_cast<double>(n) * 3240.0 / 100000.0;  // 1 gon = 0.9° = 3240″
  } else if (unit == '3') {
    if (n >= 36000000) return AngleFault::BeyondDegrees;
    seconds = static_cast<double>(n) * 3600.0 / 100000.0;
  } else {
    // DDDMMSSs: the last digit tenths of a second.
    if (n >= 36000000) return AngleFault::Degrees;
    const auto dms = static_cast<std::uint32_t>(n);  // so divided in 32 bits
    const auto tenths = static_cast<int>(dms % 10);
    const auto secs = static_cast<int>(dms / 10 % 100);
    const auto minutes = static_cast<int>(dms / 1000 % 100);
    const std::uint32_t degrees = dms / 100000;
    if (minutes >= 60) return AngleFault::Minutes;
    if (secs >= 60) return AngleFault::Seconds;
    seconds = static_cast<double>(degrees) * 3600.0 + minutes * 60.0 + secs + tenths * 0.1;
  }
  return AngleFault::None;
}

// The message for what is wrong with the angle word `what`.
std::string AngleMessage(AngleFault fault, const Word& w, std::string_view what) {
  const std::string shown = std::string(what) + "“" + Shown(w.data(), 20) + "”";
  switch (fault) {
    case AngleFault::Mil: return std::string(what) + "的单位是密位（mil，单位代码 5），不读密位的角度";
    case AngleFault::Unit:
      return std::string(what) + "的单位代码“" + Shown(w.unit()) + "”不是能读的角度单位（2 gon、3 十进制度、4 度分秒）";
    case AngleFault::NotAngle: return shown + "不是角度";
    case AngleFault::BeyondGon: return shown + "超出 400 gon";
    case AngleFault::BeyondDegrees: return shown + "超出 360°";
    case AngleFault::Degrees: return shown + "的度数应小于 360";
    case AngleFault::Minutes: return shown + "的分数应小于 60";
    case AngleFault::Seconds: return shown + "的秒数应小于 60";
    case AngleFault::None: break;
  }
  return shown;
}

// A distance word in metres; none where its unit is not metres or it is no number.
inline std::optional<double> ReadDistance(const Word& w) {
  std::uint64_t digits = 0;
  if (w.sign() != '+' || !Number(w.data(), digits)) return std::nullopt;
  const auto n = static_cast<double>(digits);
  switch (w.unit()[0]) {
    case '0': return n / 1000.0;
    case '6': return n / 10000.0;
    case '8': return n / 100000.0;
    default: return std::nullopt;
  }
}

// Where a line's words are kept, by what they are.
enum WordSlot : unsigned char {
  kSkipped, kPoint, kHz, kV, kSlope, kHorizontal, kCode, kCodeStation, kCoordinates, kWordSlots
};

// The slot of each word index: 11 the point number, 21 Hz, 22 V, 31 and 32
// the distances, 41 and 42 a code block and its station, 84 to 86 the
// station's coordinates; every other index is skipped.
constexpr std::array<unsigned char, 100> kSlotOf = [] {
  std::array<unsigned char, 100> slots{};
  slots[11] = kPoint;
  slots[21] = kHz;
  slots[22] = kV;
  slots[31] = kSlope;
  slots[32] = kHorizontal;
  slots[41] = kCode;
  slots[42] = kCodeStation;
  slots[84] = slots[85] = slots[86] = kCoordinates;
  return slots;
}();

struct Pointing {
  std::string_view target;  // as the bytes hold it
  double hz = 0;            // seconds
  int line = 0;
};

constexpr std::uint32_t kNoPoint = ~std::uint32_t{0};  // no point (yet)

// Point number words by their characters (a sixteen-character word's first
// eight in `low`, its second in `high`; an eight-character one's high 0), to
// their points among the distances': open addressing over the two numbers.
class WordPoints {
 public:
  // The word's point, kNoPoint where the word is new (the caller sets it
  // before the next call).
  std::uint32_t& At(std::uint64_t low, std::uint64_t high) {
    if ((entered_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = SlotOf(low, high);
    if (slot.point == kNoPoint) {
      slot.low = low;
      slot.high = high;
      ++entered_;
    }
    return slot.point;
  }

 private:
  struct Slot {
    std::uint64_t low = 0, high = 0;
    std::uint32_t point = kNoPoint;  // kNoPoint: the slot is empty
  };
  Slot& SlotOf(std::uint64_t low, std::uint64_t high) {
    const std::size_t mask = slots_.size() - 1;
    // The characters that tell point numbers apart are mostly the last, the
    // highest bytes: folded down before and after mixing.
    std::uint64_t hash = low * 0x9E3779B97F4A7C15ull + high;
    hash ^= hash >> 32;
    hash *= 0xC2B2AE3D27D4EB4Full;
    hash ^= hash >> 29;
    for (std::size_t at = static_cast<std::size_t>(hash) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.point == kNoPoint || (slot.low == low && slot.high == high)) return slot;
    }
  }
  void Grow() {
    std::vector<Slot> grown(std::max<std::size_t>(64, slots_.size() * 2));
    grown.swap(slots_);
    for (const Slot& slot : grown)
      if (slot.point != kNoPoint) SlotOf(slot.low, slot.high) = slot;
  }
  std::vector<Slot> slots_;
  std::size_t entered_ = 0;
};

class GsiReader {
 public:
  GsiReader(std::string_view file_name, const std::function<void(Observation*, std::size_t)>* sink)
      : shown_(Shown(file_name)), sink_(sink) {
    book_.file_name = std::string(file_name);
  }

  BookOrError Read(std::string_view bytes) {
    if (bytes.size() > kMaxRepliesBytes) return Refuse(0, "文件大于 256 MiB，不是观测手簿");
    bytes_ = bytes;
    // The point numbers are the only text taken from the file: each is
    // checked to be UTF-8 as it is read.
    std::optional<std::string> error;
    EachLine(bytes, [&](std::string_view line, int number) {
      line_ = number;
      error = Line(line);
      return !error;
    });
    if (error) return Refuse(failed_at_ ? failed_at_ : line_, *error);
    if ((error = CloseRound())) return Refuse(failed_at_, *error);
    if (rows_ == 0) return Refuse(0, "没有观测");
    return {std::move(book_), {}};
  }

 private:
  BookOrError Refuse(int line, std::string_view what) const {
    return {std::nullopt, Refusal(shown_, line, what)};
  }

  // One line: a set-up, a pointing, or nothing this reader needs.
  std::optional<std::string> Line(std::string_view line) {
    const bool wide = line.starts_with('*');
    if (wide) line.remove_prefix(1);
    const std::size_t size = wide ? 23 : 15;
    // The words read, by index; a word not there has no index. Every other
    // word goes to words[kSkipped].
    std::array<Word, kWordSlots> words{};
    std::size_t count = 0;
    // The words in place: each begins after blanks and, of the right width,
    // ends at a blank or the line's end.
    const char* at = line.data();
    const char* const end = RegularWords(line, size, words) ? at : at + line.size();
    while (at != end) {
      if (*at == ' ') {
        ++at;
        continue;
      }
      ++count;
      const auto left = static_cast<std::size_t>(end - at);
      const bool whole = left == size || (left > size && at[size] == ' ');
      if (!whole || !WholeWordHead(at)) {
        // The word as found: of the right width where a blank or the line's
        // end follows it, else up to the next blank.
        const std::string_view rest(at, left);
        return WordFault(whole ? rest.substr(0, size) : rest.substr(0, rest.find(' ')), count, wide);
      }
      words[kSlotOf[static_cast<std::size_t>((at[0] - '0') * 10 + (at[1] - '0'))]].text = std::string_view(at, size);
      at += size;
      if (at != end) ++at;  // the blank after it
    }
    const Word &point = words[kPoint], &hz = words[kHz], &v = words[kV], &slope = words[kSlope],
               &horizontal = words[kHorizontal], &code = words[kCode], &code_station = words[kCodeStation];
    const bool coordinates = words[kCoordinates].there();
    std::string_view id;
    if (code.there()) {
      const std::string_view c = PointId(code.data());
      if (c != "2" && c != "21") return {};  // a code block of another kind
      if (!code_station.there()) return "设站的代码块（41）没有测站点号（42）";
      if (!IdOf(code_station, id)) return NotText(id);
      return SetUp(id);
    }
    if (!hz.there()) {
      if (!coordinates) return {};
      if (!point.there()) return "设站的一行（测站坐标 84–86）没有测站点号（11）";
      if (!IdOf(point, id)) return NotText(id);
      return SetUp(id);
    }
    if (!point.there()) return "照准没有点号（11）";
    if (!IdOf(point, id)) return NotText(id);
    if (station_.empty()) return "照准" + Quoted(id) + "之前没有设站（测站坐标 84–86 或代码块 41、42 的一行）";
    if (!v.there()) return "照准" + Quoted(id) + "没有天顶距（22），分不出盘左盘右";
    Pointing p{id, 0, line_};
    double zenith = 0;
    if (const AngleFault fault = AngleOf(hz, p.hz); fault != AngleFault::None) return AngleMessage(fault, hz, "水平角");
    if (const AngleFault fault = AngleOf(v, zenith); fault != AngleFault::None) return AngleMessage(fault, v, "天顶距");
    if (slope.there() || horizontal.there()) {
      MeasuredDistances& distances = book_.distances;
      if (distances.measured.empty()) ReserveDistances(line);
      if (station_point_ == kNoPoint) station_point_ = PointOf(station_id_);
      distances.measured.push_back({station_point_, PointOf(point, p.target),
                                    slope.there() ? ReadDistance(slope) : std::nullopt,
                                    horizontal.there() ? ReadDistance(horizontal) : std::nullopt, line_});
    }
    return Point(p, zenith > kHalfCircle);
  }

  // Room for a distance on every line from `line` on, as long as it, made at
  // once: a file of many pointings is not copied over as the list grows. At
  // most so many at once, lest a file whose other lines measure none hold
  // room it never fills; a longer list grows as it goes.
  void ReserveDistances(std::string_view line) {
    constexpr std::size_t kAtOnce = std::size_t{1} << 17;
    const auto left = static_cast<std::size_t>(bytes_.data() + bytes_.size() - line.data());
    book_.distances.measured.reserve(std::min(left / (line.size() + 1) + 1, kAtOnce));
  }

  // A distance's point: its place among the distances' points, the name
  // entered there when it is new.
  std::uint32_t PointOf(std::string_view name) {
    std::vector<std::string>& points = book_.distances.points;
    const auto [at, fresh] = point_at_.FindOrAdd(name, points.size());
    if (fresh) points.emplace_back(name);
    return static_cast<std::uint32_t>(at);
  }

  // The same for the point number word `w` whose id is `id`, looked up
  // first by the word's own characters: a file names a point by the same
  // word again and again, and eight or sixteen characters compared cost less
  // than a name hashed. Equal words are the same point; words that differ
  // (in their padding, their width) may be too, which the name decides.
  std::uint32_t PointOf(const Word& w, std::string_view id) {
    const std::string_view data = w.data();  // eight or sixteen characters
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, data.data(), 8);
    if (data.size() > 8) std::memcpy(&high, data.data() + 8, 8);
    std::uint32_t& point = word_points_.At(low, high);
    if (point == kNoPoint) point = PointOf(id);
    return point;
  }

  // What is wrong with the `count`th word of a line.
  static std::string WordFault(std::string_view w, std::size_t count, bool wide) {
    const std::size_t size = wide ? 23 : 15;
    const std::string ordinal = "第 " + std::to_string(count) + " 个词";
    const std::string width = std::string(wide ? "GSI-16" : "GSI-8") + " 的词应有 " + std::to_string(size) + " 个字符";
    if (!HasWordHead(w)) return ordinal + Quoted(w) + "不是 GSI 的词（两位词号、四个信息字符、正负号、数据）";
    if (w.size() < size) return ordinal + Quoted(w) + "不完整：" + width + "，这个只有 " + std::to_string(w.size()) + " 个";
    return ordinal + Quoted(w) + "过长：" + width;
  }

  // A point number word's id, which becomes a name everywhere; whether it
  // is UTF-8 text (else NotText says so).
  static bool IdOf(const Word& w, std::string_view& id) {
    id = PointId(w.data());
    return IsAscii(id) || IsUtf8(id);
  }
  static std::string NotText(std::string_view id) { return "点号" + Quoted(id) + "不是 UTF-8 文本"; }

  std::optional<std::string> SetUp(std::string_view station) {
    if (auto error = CloseRound()) return error;
    station_ = std::string(station);
    station_id_ = station;
    station_point_ = kNoPoint;
    const auto [at, fresh] = station_at_.FindOrAdd(station_, rounds_of_.size());
    if (fresh) rounds_of_.push_back(0);
    set_up_ = at;
    return {};
  }

  std::string RoundNamed() const { return "测站" + Quoted(station_) + "第 " + std::to_string(round_) + " 测回"; }

  // A pointing of the station: face I begins a round after face II; face II
  // points what the round's face I pointed.
  std::optional<std::string> Point(const Pointing& p, bool face_two) {
    if (!face_two) {
      if (!face_two_.empty()) {
        if (auto error = CloseRound()) return error;
      }
      if (face_one_.empty()) round_ = ++rounds_of_[set_up_];
      face_one_.push_back(p);
      return {};
    }
    // Face II usually points face I's targets in the reverse or the same
    // order: those two are looked at first. Else a few targets are compared;
    // many are hashed (entered once the first such pointing comes).
    const std::size_t n = face_one_.size(), k = face_two_.size();
    bool pointed = k < n && (face_one_[n - 1 - k].target == p.target || face_one_[k].target == p.target);
    if (!pointed && n > 16) {
      if (!hashed_) {
        in_round_.Reset(n);
        for (const Pointing& one : face_one_) in_round_.FindOrAdd(one.target, 0);
        hashed_ = true;
      }
      pointed = in_round_.Find(p.target).has_value();
    } else if (!pointed) {
      for (const Pointing& one : face_one_) pointed = pointed || one.target == p.target;
    }
    if (!pointed) {
      if (face_one_.empty()) return "盘右照准了" + Quoted(p.target) + "，之前没有盘左照准";
      return RoundNamed() + "的盘右照准了" + Quoted(p.target) + "，这一测回的盘左没有照准它";
    }
    face_two_.push_back(p);
    return {};
  }

  // The round's rows, once its face II is in: face II pairs with face I in
  // the reverse order, or else in the same one.
  std::optional<std::string> CloseRound() {
    if (face_one_.empty()) return {};
    if (face_two_.empty()) {
      failed_at_ = face_one_.front().line;
      return RoundNamed() + "只有盘左观测，没有盘右（盘右应照准同样的目标）";
    }
    const std::size_t n = face_one_.size();
    bool reverse = face_two_.size() >= n, same = reverse;
    for (std::size_t k = 0; k < n && (reverse || same); ++k) {
      reverse = reverse && face_two_[k].target == face_one_[n - 1 - k].target;
      same = same && face_two_[k].target == face_one_[k].target;
    }
    if ((reverse || same) && face_two_.size() > n) {
      // Face II has pointed every target once already: the pointing after
      // that belongs to no round.
      failed_at_ = face_two_[n].line;
      return RoundNamed() + "的盘右多照准了一次" + Quoted(face_two_[n].target) +
             "：这一照准不属于任何测回（盘右应照准盘左的每个目标各一次）";
    }
    if (!reverse && !same) {
      failed_at_ = face_two_.front().line;
      return RoundNamed() + "盘右照准的目标与盘左的不对应（盘右应照准盘左的每个目标，逆序或同序）";
    }
    // The rows go to the sink together, or else into the book.
    std::vector<Observation>& rows = sink_ ? round_rows_ : book_.observations;
    if (sink_) rows.clear();
    const std::size_t first = rows.size();
    rows.resize(first + n);
    for (std::size_t k = 0; k < n; ++k) {
      Observation& o = rows[first + k];
      o.station = station_;
      o.round = round_;
      o.target = face_one_[k].target;
      o.left = face_one_[k].hz;
      o.right = face_two_[reverse ? n - 1 - k : k].hz;
      o.line = face_one_[k].line;
    }
    rows_ += n;
    if (sink_) (*sink_)(rows.data(), n);
    face_one_.clear();
    face_two_.clear();
    hashed_ = false;
    return {};
  }

  // Whether the line's words are one blank apart from its first character
  // to its last (as an instrument writes them), all of them words. Then they
  // are put in `words` as the words one by one would be. The heads are
  // mostly those the line before had at the same places: those are known to
  // be heads, with their slots.
  bool RegularWords(std::string_view line, std::size_t size, std::array<Word, kWordSlots>& words) {
    const std::size_t stride = size + 1, count = (size == 23 ? (line.size() + 1) / 24 : (line.size() + 1) / 16);
    if (count == 0 || count > known_heads_.size() || count * stride != line.size() + 1) return false;
    // Where a line is not so, the words before the place it is not are
    // as the words one by one put them.
    for (std::size_t k = 0; k < count; ++k) {
      const char* word = line.data() + k * stride;
      if (k + 1 < count && word[size] != ' ') return false;
      KnownHead& known = known_heads_[k];
      if (const std::uint64_t head = HeadOf(word); head != known.head) {
        if (!WholeWordHead(word)) return false;  // told as the words one by one tell it
        known = {head, kSlotOf[static_cast<std::size_t>((word[0] - '0') * 10 + (word[1] - '0'))]};
      }
      words[known.slot].text = std::string_view(word, size);
    }
    return true;
  }

  // A word's head as heads are compared: its first seven characters, the
  // eighth (the data's first) left out.
  static std::uint64_t HeadOf(const char* p) {
    std::uint64_t head = 0;
    std::memcpy(&head, p, 8);
    return head & (std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFFull : 0xFFFFFFFFFFFFFF00ull);
  }

  std::string shown_;
  // The heads of the words the last lines had, by their place in the line,
  // with their slots (all ones: none; a head has its eighth byte cleared).
  struct KnownHead {
    std::uint64_t head = ~std::uint64_t{0};
    unsigned char slot = kSkipped;
  };
  std::array<KnownHead, 8> known_heads_{};
  const std::function<void(Observation*, std::size_t)>* sink_;  // where the rounds go; none: the book keeps them
  std::vector<Observation> round_rows_;  // the round handed to the sink
  std::string_view bytes_;  // the file's
  FieldBook book_;
  int line_ = 0;             // the line being read
  int failed_at_ = 0;        // where a refused round is at fault; 0: the line being read
  std::size_t rows_ = 0;
  std::string station_;      // the set-up's; "" before the first
  NameTable<std::string> station_at_;  // the stations set up, by name
  std::vector<int> rounds_of_;         // rounds so far, by station
  std::size_t set_up_ = 0;             // the station set up last
  int round_ = 0;                                  // the round being read
  std::vector<Pointing> face_one_, face_two_;       // its pointings so far
  NameTable<std::string_view> in_round_;           // face I's targets of a large round
  // The distances' points by name (as the bytes hold them), and the set-up's
  // among them once one of its pointings measured a distance.
  NameTable<std::string_view> point_at_;
  std::string_view station_id_;  // the set-up's, as the bytes hold it
  WordPoints word_points_;
  std::uint32_t station_point_ = kNoPoint;
  bool hashed_ = false;                            // whether in_round_ holds this round's
};

}  // namespace

bool LooksLikeGsi(std::string_view bytes) {
  // The first line that is not blank decides.
  bool looks = false;
  EachLine(bytes, [&](std::string_view line, int) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    line.remove_prefix(first);
    if (line.starts_with('*')) line.remove_prefix(1);
    const std::string_view word = line.substr(0, line.find(' '));
    looks = word.size() > 7 && HasWordHead(word);
    return false;
  });
  return looks;
}

BookOrError ParseGsi(std::string_view bytes, std::string_view file_name,
                     const std::function<void(Observation*, std::size_t)>* sink) {
  return GsiReader(file_name, sink).Read(bytes);
}

}  // namespace quorvel::fieldbook
