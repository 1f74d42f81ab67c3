// The field book's own text format: header lines `key,value` (those it does
// not use kept as notes), the columns' line, then one row per target and
// round; in whatever encoding and with whichever separator a spreadsheet
// saved it (encoding.h). An instrument's file format is one more file beside
// this one that fills the same FieldBook (gsi_reader.cpp), recognised here by
// its content.
#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "core/numbers.h"
#include "core/utf8.h"
#include "fieldbook/encoding.h"
#include "fieldbook/fieldbook.h"
#include "fieldbook/gsi.h"
#include "fieldbook/reducer.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// How a file's cells are separated: a file uses one. Commas (a full-width
// comma counts as one), or tabs as a spreadsheet's "Unicode text" save has them.
enum class Separator { Comma, Tab };

constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // ，

// A line's fields, trimmed, a quoted one ("…", "" for a quote) unquoted; at
// most six are kept (a row has five). `count` says how many there were up to
// the last that is not empty: a spreadsheet pads its rows with empty cells.
struct Split {
  std::array<std::string_view, 6> field;
  std::size_t count = 0;  // up to the last field that is not empty
  std::size_t total = 0;  // every field
  std::size_t value_from = std::string_view::npos;  // where the second field starts in the line
  std::size_t size() const { return count; }
  // How many fields a line of `width` fields has: empty ones past it are padding.
  std::size_t Cells(std::size_t width) const { return total <= width ? total : std::max(count, width); }
  std::string_view operator[](std::size_t k) const { return field[k]; }
};

// Where a field ends: the next separator from `from`, its length in `width`.
std::size_t NextSeparator(std::string_view line, std::size_t from, Separator separator, std::size_t& width) {
  width = 1;
  if (separator == Separator::Tab) return line.find('\t', from);
  for (std::size_t at = from; at < line.size(); ++at) {
    if (line[at] == ',') return at;
    if (line[at] == '\xEF' && line.substr(at).starts_with(kFullWidthComma)) {
      width = kFullWidthComma.size();
      return at;
    }
  }
  return std::string_view::npos;
}

// The fields of a line; the unquoted text of a quoted field with a quote in
// it is made in `scratch`, which must outlive the fields.
Split Fields(std::string_view line, Separator separator, std::array<std::string, 6>& scratch) {
  Split fields;
  std::size_t from = 0, total = 0;
  while (true) {
    std::size_t width = 1;
    std::size_t end = NextSeparator(line, from, separator, width);
    std::string_view field = Trim(line.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    // A quoted field: up to its closing quote, separators inside it kept.
    if (field.starts_with('"')) {
      const std::size_t open = static_cast<std::size_t>(field.data() - line.data());
      std::size_t close = open + 1;
      bool doubled = false;
      while (true) {
        close = line.find('"', close);
        if (close == std::string_view::npos) break;
        if (close + 1 < line.size() && line[close + 1] == '"') {
          doubled = true;
          close += 2;
          continue;
        }
        break;
      }
      // After the closing quote only blanks up to the separator: else the
      // field is read as it stands.
      if (close != std::string_view::npos) {
        std::size_t after_width = 1;
        const std::size_t after = NextSeparator(line, close + 1, separator, after_width);
        if (Trim(line.substr(close + 1, after == std::string_view::npos ? std::string_view::npos : after - close - 1)).empty()) {
          field = line.substr(open + 1, close - open - 1);
          if (doubled && total < scratch.size()) {
            std::string& unquoted = scratch[total];
            unquoted.clear();
            for (std::size_t k = 0; k < field.size(); ++k) {
              unquoted += field[k];
              if (field[k] == '"') ++k;  // "" is one quote
            }
            field = unquoted;
          }
          end = after;
          width = after_width;
        }
      }
    }
    if (total < fields.field.size()) fields.field[total] = field;
    ++total;
    if (!field.empty()) fields.count = total;
    if (end == std::string_view::npos) break;
    from = end + width;
    if (total == 1) fields.value_from = from;
  }
  fields.total = total;
  return fields;
}

// Whether a line is the columns' line, with this separator; `loosely`, by its
// first three names (a book whose reader then says what is wrong with it).
bool IsColumns(const Split& fields, bool loosely = false) {
  const bool remark = fields.size() == 6 && fields[5] == kRemarkColumn;
  return (fields.size() == 5 || remark) && fields[0] == "测站" && fields[1] == "测回" && fields[2] == "目标" &&
         (loosely || (fields[3] == "盘左" && fields[4] == "盘右"));
}


// The separator of a book: that of its columns' line (commas where there is none).
std::optional<Separator> ColumnsSeparator(std::string_view text, bool loosely = false) {
  std::optional<Separator> found;
  std::array<std::string, 6> scratch;
  EachLine(text, [&](std::string_view line, int) {
    if (line.find("测站") == std::string_view::npos) return true;
    for (Separator s : {Separator::Tab, Separator::Comma})
      if (IsColumns(Fields(line, s, scratch), loosely)) {
        found = s;
        return false;
      }
    return true;
  });
  return found;
}

// The instrument's class from how a book may write it: 2, 2″, 2", 2'', 2秒,
// J2, DJ2 (and 级 after any of them); 0 where it is none of 1, 2 and 6.
int InstrumentClass(std::string_view text) {
  auto strip_prefix = [&text](std::string_view p) {
    if (text.size() < p.size()) return false;
    for (std::size_t k = 0; k < p.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(text[k])) != p[k]) return false;
    text.remove_prefix(p.size());
    return true;
  };
  if (!strip_prefix("DJ")) strip_prefix("J");
  if (text.empty() || (text[0] != '1' && text[0] != '2' && text[0] != '6')) return 0;
  const int seconds = text[0] - '0';
  text.remove_prefix(1);
  if (text.ends_with("级")) text.remove_suffix(std::string_view("级").size());
  for (std::string_view unit : {"", "″", "\"", "''", "秒"})
    if (text == unit) return seconds;
  return 0;
}

// What is wrong with a reading, or nothing when `text` is ddd.mmss; the
// reading in seconds of arc goes to `seconds`.
std::optional<std::string> ReadDms(std::string_view text, double& seconds) {
  const auto shown = [text] { return "读数“" + Shown(text, 20) + "”"; };
  if (text.empty()) return "缺少读数";
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view s) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (whole.empty() || whole.size() > 3 || !digits(whole) || !digits(fraction))
    return shown() + "不是 ddd.mmss 形式的角度";
  int degrees = 0;
  std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
  if (degrees >= 360) return shown() + "的度数应小于 360";
  // Minutes and seconds are the first four digits of the fraction, missing
  // ones zero (0.3 is 0°30′); the rest are fractions of a second.
  char mmss[4] = {'0', '0', '0', '0'};
  for (std::size_t k = 0; k < 4 && k < fraction.size(); ++k) mmss[k] = fraction[k];
  const int minutes = (mmss[0] - '0') * 10 + (mmss[1] - '0');
  const int secs = (mmss[2] - '0') * 10 + (mmss[3] - '0');
  if (minutes >= 60) return shown() + "的分数 " + std::string(mmss, 2) + " 应小于 60";
  if (secs >= 60) return shown() + "的秒数 " + std::string(mmss + 2, 2) + " 应小于 60";
  double part = 0, scale = 0.1;
  for (char c : fraction.substr(std::min<std::size_t>(4, fraction.size()))) {
    part += (c - '0') * scale;
    scale /= 10;
  }
  seconds = degrees * 3600.0 + minutes * 60.0 + secs + part;
  return {};
}

bool ReadRound(std::string_view text, int& round) {
  if (text.empty() || text.size() > 4) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), round);
  return error == std::errc() && end == text.data() + text.size() && round >= 1;
}

bool IsHeaderName(std::string_view key) {
  return std::find(kHeaderNames.begin(), kHeaderNames.end(), key) != kHeaderNames.end() ||
         std::find(kStartingNames.begin(), kStartingNames.end(), key) != kStartingNames.end();
}

// One of the book's own header values, `key` one of them, read into `book`:
// "" when read, else what is wrong with it.
std::optional<std::string> ReadHeaderValue(FieldBook& book, std::string_view key, std::string_view value) {
  if (key == "仪器") {
    const int instrument = InstrumentClass(value);
    if (instrument == 0)
      return "仪器应为 1、2 或 6（秒级，也可写作 2″、2秒、J2、DJ2），不是“" + Shown(value, 20) + "”";
    book.instrument = instrument;
  } else if (key == "等级") {
    const std::optional<Grade> grade = GradeFromName(value);
    if (!grade) return "等级应为二等、三等、四等、一级或二级，不是“" + Shown(value, 20) + "”";
    book.grade = grade;
  } else if (key == "起算点") {
    if (value.empty()) return "起算点的点名为空";
    book.start = std::string(value);
  } else {
    if (!ReadNumber(value)) return std::string(key) + " 的值“" + Shown(value, 20) + "”不是数";
    book.starting[std::string(key)] = std::string(value);
  }
  return std::nullopt;
}

class Reader {
 public:
  explicit Reader(std::string_view file_name, const std::function<void(Observation&)>* sink = nullptr)
      : shown_(Shown(file_name)), sink_(sink) {
    book_.file_name = std::string(file_name);
  }

  BookOrError Read(std::string_view bytes) {
    if (bytes.size() > kMaxRepliesBytes) return Refuse(0, "文件大于 256 MiB，不是观测手簿");
    const BookText decoded(bytes);
    if (const auto& error = decoded.error()) return Refuse(decoded.line(), *error);
    const std::string_view text = decoded.text();
    separator_ = ColumnsSeparator(text).value_or(Separator::Comma);
    // A row a line, at most: the rows are never moved as they come.
    if (!sink_) book_.observations.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::optional<std::string> error;
    EachLine(text, [&](std::string_view line, int number) {
      if (line.starts_with('#')) return true;
      const Split fields = Fields(line, separator_, scratch_);
      if (fields.size() == 0) return true;  // blank, or a row of empty cells
      at_ = number;
      error = observing_ ? Row(fields, number) : Header(fields, line, number);
      return !error;
    });
    if (error) return Refuse(at_, *error);
    if (!observing_) return Refuse(0, "没有“" + std::string(kColumns) + "”一行，没有观测");
    if (rows_ == 0) return Refuse(0, "没有观测");
    return {std::move(book_), {}};
  }

 private:
  BookOrError Refuse(int line, std::string_view what) const {
    return {std::nullopt, Refusal(shown_, line, what)};
  }

  static bool IsOwnKey(std::string_view key) { return IsHeaderName(key); }

  std::optional<std::string> Header(const Split& fields, std::string_view line, int number) {
    if (IsColumns(fields)) {
      observing_ = true;
      remarks_ = fields.size() == 6;
      return {};
    }
    const std::string bad_line = "表头应为“名称,值”两项，或观测的列名“" + std::string(kColumns) + "”";
    const std::size_t cells = fields.Cells(2);
    const std::string key(fields[0]);
    if (key.empty()) return "表头的名称为空";
    if (!IsOwnKey(key)) {
      // Any other header line (a title, 观测者, 日期, 天气 …) is kept as
      // written, the rest of the line its value; but not a row before the
      // columns' line, nor a columns' line misspelt.
      double reading = 0;
      if (key == "测站" ||
          (cells >= 5 && !ReadDms(fields[3], reading) && !ReadDms(fields[4], reading)))
        return bad_line;
      std::string_view value = line.substr(std::min(fields.value_from, line.size()));
      // Without the padding a spreadsheet adds: the trailing separators and blanks.
      while (true) {
        value = Trim(value);
        if (separator_ == Separator::Comma && value.ends_with(',')) value.remove_suffix(1);
        else if (separator_ == Separator::Comma && value.ends_with(kFullWidthComma)) value.remove_suffix(kFullWidthComma.size());
        else if (separator_ == Separator::Tab && value.ends_with('\t')) value.remove_suffix(1);
        else break;
      }
      if (cells <= 2) value = fields[1];  // unquoted where it was quoted
      book_.notes.push_back({key, std::string(value), number});
      return {};
    }
    if (cells != 2) return bad_line;
    const std::string_view value = fields[1];
    if (!keys_.insert(key).second) return "表头“" + Shown(key, 20) + "”重复";
    return ReadHeaderValue(book_, key, value);
  }

  std::optional<std::string> Row(const Split& fields, int number) {
    if (remarks_) {
      const std::size_t cells = fields.Cells(6);
      if (cells != 5 && cells != 6)
        return "观测行应有 6 项（测站,测回,目标,盘左,盘右,备注），这一行有 " + std::to_string(cells) + " 项";
    } else if (const std::size_t cells = fields.Cells(5); cells != 5) {
      return "观测行应有 5 项（测站,测回,目标,盘左,盘右），这一行有 " + std::to_string(cells) + " 项";
    }
    Observation o;
    o.line = number;
    const bool station_blank = fields[0].empty(), round_blank = fields[1].empty();
    if (station_blank) {
      if (rows_ == 0) return "第一行观测的测站为空";
      o.station = above_station_;
    } else {
      o.station = std::string(fields[0]);
    }
    if (round_blank) {
      if (rows_ == 0) return "第一行观测的测回为空";
      o.round = above_round_;
    } else if (!ReadRound(fields[1], o.round)) {
      return "测回“" + Shown(fields[1], 20) + "”应为正整数";
    }
    if (fields[2].empty()) return "目标为空";
    o.target = std::string(fields[2]);
    if (auto error = ReadDms(fields[3], o.left)) return "盘左" + *error;
    if (auto error = ReadDms(fields[4], o.right)) return "盘右" + *error;
    const std::string_view remark = remarks_ && fields.size() == 6 ? fields[5] : std::string_view();
    if (auto error = Again(o, remark, station_blank, round_blank)) return error;
    if (o.again == 0) {
      if (!remark.empty()) o.note = std::string(remark);
      if (auto error = Forgotten(o, station_blank, round_blank)) return error;
    }
    if (!station_blank && o.station != above_station_) above_station_ = o.station;
    above_round_ = o.round;
    ++rows_;
    if (sink_)
      (*sink_)(o);
    else
      book_.observations.push_back(std::move(o));
    return {};
  }

  // A re-observation (备注 重测): its first row writes the round re-observed
  // (its 测站 may be the station above), the rows after it with blank 测站
  // and 测回 cells belong to it (重测 written again on them or not), up to
  // its coming back to its zero direction. Sets the row's `again`; what is
  // wrong with the row, or nothing.
  std::optional<std::string> Again(Observation& o, std::string_view remark, bool station_blank, bool round_blank) {
    const bool marked = remark == kAgain;
    if (marked && !round_blank) {
      again_ = ++agains_;
      again_zero_ = o.target;
      again_closed_ = 0;
      again_first_ = o.line;
    } else if (again_ != 0 && station_blank && round_blank) {
      if (again_closed_ > 0)
        return "测站、测回为空，而第 " + std::to_string(again_first_) + " 行开始的重测已在第 " +
               std::to_string(again_closed_) + " 行归零：这一行不属于任何测回";
      if (o.target == again_zero_) again_closed_ = o.line;
    } else if (marked) {
      return "备注为“重测”而测回为空：重测的第一行应写明重测的是第几测回";
    } else {
      again_ = 0;
      return {};
    }
    o.again = again_;
    if (!marked && !remark.empty()) o.note = std::string(remark);
    return {};
  }

  // A 测站 or 测回 cell left blank where a round begins: the row is taken for
  // one of another round or station, and the book would be refused rows
  // later. Said at the row itself, naming the cell; nothing where the row
  // is where it belongs. Follows the rounds as the rows go.
  std::optional<std::string> Forgotten(const Observation& o, bool station_blank, bool round_blank) {
    const bool new_station = rows_ == 0 || o.station != last_station_;
    const bool continues = !new_station && o.round == last_round_;
    const auto quoted = [](std::string_view name) { return "“" + Shown(name, 40) + "”"; };
    // A station does not observe itself.
    if (station_blank && o.target == o.station)
      return "测站为空，沿用上一行的" + quoted(o.station) + "，而目标也是" + quoted(o.station) + "：漏填了测站？";
    if (station_blank && !continues) {
      if (const int first = FirstLineOfRound(o.round); first > 0)
        return "测站为空，沿用上一行的" + quoted(o.station) + "，而" + quoted(o.station) + "的第 " + std::to_string(o.round) +
               " 测回已从第 " + std::to_string(first) + " 行开始：漏填了测站？";
    }
    // The run's first round taken over from the station before, and a row
    // that writes that round's number and its station comes back to its
    // zero direction: the first row's 测回 was forgotten.
    if (continues && !round_blank && !station_blank && !last_written_ && taken_line_ > 0 &&
        o.round == taken_round_ && zero_again_ == 0 && o.target == zero_) {
      at_ = taken_line_;
      return "测站" + quoted(o.station) + "第一行的测回为空，沿用了上一测站的第 " + std::to_string(o.round) + " 测回，而第 " +
             std::to_string(o.line) + " 行又是" + quoted(o.station) + "的第 " + std::to_string(o.round) + " 测回：漏填了测回？";
    }
    if (continues && round_blank && zero_again_ > 0) {
      // The round came back to its zero direction: this row belongs to no
      // round. Where the row that came back had its 测站 written (the first
      // row of a round is written so), it was the next round's first row.
      const std::string round = "第 " + std::to_string(o.round) + " 测回";
      if (zero_again_written_) {
        at_ = zero_again_;
        return "测回为空，而“" + Shown(zero_, 40) + "”是测站" + quoted(o.station) + round +
               "的零方向：这一行写了测站，应是下一测回的第一行（漏填了测回？）";
      }
      return "测回为空，而测站" + quoted(o.station) + round + "已在第 " + std::to_string(zero_again_) +
             " 行归零：这一行不属于任何测回（漏填了测回？）";
    }
    // The row is taken: where the rounds stand now.
    if (new_station) {
      last_station_ = o.station;
      ++run_;
      taken_line_ = rows_ > 0 && round_blank ? o.line : 0;
      taken_round_ = o.round;
    }
    if (!continues) {
      if (static_cast<std::size_t>(o.round) >= round_lines_.size()) round_lines_.resize(static_cast<std::size_t>(o.round) + 1);
      round_lines_[static_cast<std::size_t>(o.round)] = {run_, o.line};
      zero_.assign(o.target);
      zero_again_ = 0;
    } else if (zero_again_ == 0 && o.target == zero_) {
      zero_again_ = o.line;
      zero_again_written_ = !station_blank && !last_written_;
    }
    last_round_ = o.round;
    last_written_ = !station_blank;
    return {};
  }

  // The first line of this round in this run of the station's rounds; 0 where none.
  int FirstLineOfRound(int round) const {
    const auto r = static_cast<std::size_t>(round);
    return r < round_lines_.size() && round_lines_[r].first == run_ ? round_lines_[r].second : 0;
  }

  std::string shown_;
  const std::function<void(Observation&)>* sink_;  // where the rows go; none: the book keeps them
  Separator separator_ = Separator::Comma;
  std::array<std::string, 6> scratch_;  // a line's quoted fields, unquoted
  int at_ = 0;                          // the line a refusal names
  std::size_t rows_ = 0;
  bool remarks_ = false;      // the columns' line has 备注
  // The row above's station and round, which a blank cell repeats.
  std::string above_station_;
  int above_round_ = 0;
  // The re-observation being read: its number (0: none), how many there
  // were, its zero direction, its first line and the line where it came
  // back to the zero direction (0: not yet).
  int again_ = 0;
  int agains_ = 0;
  std::string again_zero_;
  int again_first_ = 0;
  int again_closed_ = 0;
  std::string last_station_;  // the last row of the rounds' own
  int last_round_ = 0;
  bool last_written_ = false;  // the last row had its 测站 written
  // The round being read: its zero direction, the line where that came again
  // (0: not yet) and whether that row had its 测站 written where the one
  // before did not.
  std::string zero_;
  int zero_again_ = 0;
  bool zero_again_written_ = false;
  // The rounds of this run of one station's rows (run_ counts the runs): the
  // first line of each round, by its number, stamped with the run.
  int run_ = 0;
  std::vector<std::pair<int, int>> round_lines_;
  // The run's first row where its 测回 was blank, so taken over from the
  // station before: its line (0: none) and that round.
  int taken_line_ = 0;
  int taken_round_ = 0;
  FieldBook book_;
  std::set<std::string> keys_;
  bool observing_ = false;
};

}  // namespace

bool LooksLikeFieldBook(std::string_view bytes) {
  if (LooksLikeGsi(bytes)) return true;
  // Whatever the encoding; the bytes may be the first part of the file.
  const BookText decoded(bytes, true);
  if (!decoded.ok()) return false;
  const std::string_view text = decoded.text();
  if (text.starts_with(kRepliesHeader)) return false;
  // The columns' line, possibly with blanks around its fields.
  return ColumnsSeparator(text, true).has_value();
}

std::optional<std::string> SetHeader(FieldBook& book, std::string_view name, std::string_view value) {
  name = Trim(name);
  value = Trim(value);
  if (!IsHeaderName(name)) {
    std::string names;
    for (const std::string_view header : kHeaderNames) names += std::string(names.empty() ? "" : "、") + std::string(header);
    for (const std::string_view starting : kStartingNames) names += "、" + std::string(starting);
    return "“" + Shown(name, 20) + "”不是手簿表头的值（" + names + "）";
  }
  return ReadHeaderValue(book, name, value);
}

std::string HeaderValueOf(const FieldBook& book, std::string_view name) {
  if (name == kHeaderNames[0]) return std::to_string(book.instrument);
  if (name == kHeaderNames[1]) return book.grade ? std::string(NameOf(*book.grade)) : std::string();
  if (name == kHeaderNames[2]) return book.start;
  return {};
}

BookOrError ParseFieldBook(std::string_view bytes, std::string_view file_name) {
  if (LooksLikeGsi(bytes)) return ParseGsi(bytes, file_name);
  return Reader(file_name).Read(bytes);
}

BookOrError ParseFieldBookRows(std::string_view bytes, std::string_view file_name,
                               const std::function<void(Observation&)>& row,
                               const std::function<void(Observation*, std::size_t)>& round) {
  if (LooksLikeGsi(bytes)) return ParseGsi(bytes, file_name, &round);
  return Reader(file_name, &row).Read(bytes);
}

}  // namespace quorvel::fieldbook
