// The field book's own text format: header lines `key,value`, the columns'
// line, then one row per target and round. An instrument's file format is
// one more file beside this one that fills the same FieldBook (gsi_reader.cpp),
// recognised here by its content.
#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <set>

#include "core/numbers.h"
#include "core/utf8.h"
#include "fieldbook/fieldbook.h"
#include "fieldbook/gsi.h"
#include "fieldbook/reducer.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// A line's comma-separated fields, trimmed; at most six are kept (a row has
// five), `count` says how many there were.
struct Split {
  std::array<std::string_view, 6> field;
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t k) const { return field[k]; }
};

Split Fields(std::string_view line) {
  Split fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = line.find(',', from);
    if (fields.count < fields.field.size())
      fields.field[fields.count] = Trim(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    ++fields.count;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return fields;
}

// What is wrong with a reading, or "" when `text` is ddd.mmss; the reading in
// seconds of arc goes to `seconds`.
std::string ReadDms(std::string_view text, double& seconds) {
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

class Reader {
 public:
  explicit Reader(std::string_view file_name, const std::function<void(Observation&)>* sink = nullptr)
      : shown_(Shown(file_name)), sink_(sink) {
    book_.file_name = std::string(file_name);
  }

  BookOrError Read(std::string_view bytes) {
    if (bytes.size() > kMaxRepliesBytes) return Refuse(0, "文件大于 256 MiB，不是观测手簿");
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (!IsUtf8(bytes)) return Refuse(0, "文件不是 UTF-8 文本");
    // A row a line, at most: the rows are never moved as they come.
    if (!sink_) book_.observations.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    int number = 0;
    std::size_t from = 0;
    while (from < bytes.size()) {
      std::size_t end = bytes.find('\n', from);
      if (end == std::string_view::npos) end = bytes.size();
      std::string_view line = bytes.substr(from, end - from);
      from = end + 1;
      ++number;
      while (line.ends_with('\r')) line.remove_suffix(1);
      if (line.starts_with('#') || Trim(line).empty()) continue;
      const std::string error = observing_ ? Row(line, number) : Header(line);
      if (!error.empty()) return Refuse(number, error);
    }
    if (!observing_) return Refuse(0, "没有“" + std::string(kColumns) + "”一行，没有观测");
    if (rows_ == 0) return Refuse(0, "没有观测");
    return {std::move(book_), {}};
  }

 private:
  BookOrError Refuse(int line, std::string_view what) const {
    return {std::nullopt, shown_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                              std::string(what)};
  }

  std::string Header(std::string_view line) {
    const auto fields = Fields(line);
    if (fields.size() == 5 && fields[0] == "测站" && fields[1] == "测回" && fields[2] == "目标" &&
        fields[3] == "盘左" && fields[4] == "盘右") {
      observing_ = true;
      return {};
    }
    if (fields.size() != 2) return "表头应为“名称,值”两项，或观测的列名“" + std::string(kColumns) + "”";
    const std::string key(fields[0]);
    const std::string_view value = fields[1];
    if (!keys_.insert(key).second) return "表头“" + Shown(key, 20) + "”重复";
    if (key == "仪器") {
      if (value != "1" && value != "2" && value != "6") return "仪器应为 1、2 或 6（秒级），不是“" + Shown(value, 20) + "”";
      book_.instrument = value[0] - '0';
    } else if (key == "等级") {
      book_.grade = GradeIndex(value);
      if (!book_.grade) return "等级应为二等、三等、四等、一级或二级，不是“" + Shown(value, 20) + "”";
    } else if (key == "起算点") {
      if (value.empty()) return "起算点的点名为空";
      book_.start = std::string(value);
    } else if (std::find(kStartingNames.begin(), kStartingNames.end(), key) != kStartingNames.end()) {
      if (!ReadNumber(value)) return key + " 的值“" + Shown(value, 20) + "”不是数";
      book_.starting[key] = std::string(value);
    } else {
      return "不认识的表头“" + Shown(key, 20) + "”";
    }
    return {};
  }

  std::string Row(std::string_view line, int number) {
    const auto fields = Fields(line);
    if (fields.size() != 5) return "观测行应有 5 项（测站,测回,目标,盘左,盘右），这一行有 " + std::to_string(fields.size()) + " 项";
    Observation o;
    o.line = number;
    if (fields[0].empty()) {
      if (rows_ == 0) return "第一行观测的测站为空";
      o.station = std::string(last_station_);
    } else {
      o.station = std::string(fields[0]);
    }
    if (fields[1].empty()) {
      if (rows_ == 0) return "第一行观测的测回为空";
      o.round = last_round_;
    } else if (!ReadRound(fields[1], o.round)) {
      return "测回“" + Shown(fields[1], 20) + "”应为正整数";
    }
    if (fields[2].empty()) return "目标为空";
    o.target = std::string(fields[2]);
    if (auto error = ReadDms(fields[3], o.left); !error.empty()) return "盘左" + error;
    if (auto error = ReadDms(fields[4], o.right); !error.empty()) return "盘右" + error;
    last_station_ = fields[0].empty() ? last_station_ : fields[0];
    last_round_ = o.round;
    ++rows_;
    if (sink_)
      (*sink_)(o);
    else
      book_.observations.push_back(std::move(o));
    return {};
  }

  std::string shown_;
  const std::function<void(Observation&)>* sink_;  // where the rows go; none: the book keeps them
  std::size_t rows_ = 0;
  std::string_view last_station_;  // the last row's, as the bytes hold it
  int last_round_ = 0;
  FieldBook book_;
  std::set<std::string> keys_;
  bool observing_ = false;
};

}  // namespace

std::optional<int> GradeIndex(std::string_view name) {
  for (std::size_t g = 0; g < kGradeNames.size(); ++g)
    if (kGradeNames[g] == name) return static_cast<int>(g);
  return std::nullopt;
}

bool LooksLikeFieldBook(std::string_view bytes) {
  if (LooksLikeGsi(bytes)) return true;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (bytes.starts_with(kRepliesHeader)) return false;
  // The columns' line, possibly with blanks around its fields.
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(from, end - from);
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find("测站") != std::string_view::npos) {
      const auto fields = Fields(line);
      if (fields.size() == 5 && fields[0] == "测站" && fields[1] == "测回" && fields[2] == "目标") return true;
    }
    from = end + 1;
  }
  return false;
}

BookOrError ParseFieldBook(std::string_view bytes, std::string_view file_name) {
  if (LooksLikeGsi(bytes)) return ParseGsi(bytes, file_name);
  return Reader(file_name).Read(bytes);
}

BookOrError ParseFieldBookRows(std::string_view bytes, std::string_view file_name,
                               const std::function<void(Observation&)>& row) {
  if (LooksLikeGsi(bytes)) return ParseGsi(bytes, file_name, &row);
  return Reader(file_name, &row).Read(bytes);
}

}  // namespace quorvel::fieldbook
