#include "support.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/network.h"

namespace quorvel::report_test {

std::string ScriptedUi::InputBox(std::string_view, std::string_view) {
  return next_ < replies_.size() ? replies_[next_++] : std::string();
}

void ScriptedUi::SetText(Field field, std::string_view text) { writes_[field].emplace_back(text); }

void ScriptedUi::SetCaption(Label, std::string_view) {}

void ScriptedUi::ReportError(std::string_view message) { errors.emplace_back(message); }

const std::vector<std::string>& ScriptedUi::Writes(Field field) const {
  static const std::vector<std::string> none;
  const auto it = writes_.find(field);
  return it == writes_.end() ? none : it->second;
}

Computation Compute(std::vector<std::string> replies) {
  Computation run{Results{}, ScriptedUi(std::move(replies))};
  Network net;
  run.results = Command1_Click(run.ui, net);
  return run;
}

std::vector<std::string> RepliesFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty() || lines.front() != "1") throw std::runtime_error(file.string() + ": line 1 is not the compute command");
  lines.erase(lines.begin());
  return lines;
}

std::string Typed(double degrees) {
  const auto units = static_cast<std::int64_t>(std::llround(degrees * 3600 * 10000));
  const std::int64_t d = units / (3600 * 10000);
  const std::int64_t m = units % (3600 * 10000) / (60 * 10000);
  const std::int64_t s = units % (60 * 10000) / 10000;
  const std::int64_t f = units % 10000;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lld.%02lld%02lld%04lld", static_cast<long long>(d), static_cast<long long>(m),
                static_cast<long long>(s), static_cast<long long>(f));
  return buffer;
}

namespace {

struct P {
  double x, y;  // north, east
};

// Uniform in [0, 1) from the engine's raw output, the same on every library.
double Unit(std::mt19937& g) { return static_cast<double>(g()) / 4294967296.0; }
double Uniform(std::mt19937& g, double a, double b) { return a + (b - a) * Unit(g); }

double AngleAt(P p, P q, P r) {
  const double a1 = std::atan2(q.y - p.y, q.x - p.x);
  const double a2 = std::atan2(r.y - p.y, r.x - p.x);
  double d = std::fabs(a1 - a2) * 180 / std::numbers::pi;
  d = std::fmod(d, 360);
  return std::min(d, 360 - d);
}

double AzimuthOf(P p, P q) {
  double a = std::atan2(q.y - p.y, q.x - p.x) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  return a;
}

std::string Coordinate(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

}  // namespace

std::vector<std::string> Replies(const NetworkSpec& spec) {
  std::mt19937 g(spec.seed);
  const int n = spec.n;
  const P o{spec.centre_x, spec.centre_y};
  std::vector<double> steps(static_cast<std::size_t>(n));
  double total = 0;
  for (double& s : steps) total += s = Uniform(g, 0.7, 1.3);
  double azimuth = Uniform(g, 0, 360);
  std::vector<P> q;
  for (int k = 0; k < n; ++k) {
    const double r = Uniform(g, 600, 1400);
    const double t = azimuth * std::numbers::pi / 180;
    q.push_back({o.x + r * std::cos(t), o.y + r * std::sin(t)});
    azimuth += 360 * steps[static_cast<std::size_t>(k)] / total;  // clockwise: azimuth grows
  }

  std::vector<std::string> r{std::to_string(n)};
  const auto value = [&](const std::string& text) { r.push_back(text), r.push_back(""); };
  value(Coordinate(q[0].x));
  value(Coordinate(q[0].y));
  std::vector<std::string> names = spec.names;
  switch (spec.start) {
    case Case::Outer:
      value(Coordinate(q[1].x)), value(Coordinate(q[1].y)), value("0"), value("0");
      if (names.empty()) {
        for (int j = 2; j < n; ++j) names.push_back("Q" + std::to_string(j));
        names.push_back("O"), names.push_back("A");
      }
      break;
    case Case::Central:
      value("0"), value("0"), value(Coordinate(o.x)), value(Coordinate(o.y));
      if (names.empty()) {
        for (int j = 1; j < n; ++j) names.push_back("Q" + std::to_string(j));
        names.push_back("C");
      }
      break;
    case Case::Azimuth: {
      value("0"), value("0"), value("0"), value("0");
      const double ta = Uniform(g, 0, 360);
      const double qa = std::fmod(AzimuthOf(q[0], q[1]) - ta + 720, 360);
      value(Typed(ta)), value(Typed(qa));
      char side[64];
      std::snprintf(side, sizeof side, "%.4f", std::hypot(q[1].x - q[0].x, q[1].y - q[0].y));
      value(side);
      if (names.empty()) {
        for (int j = 1; j < n; ++j) names.push_back("Q" + std::to_string(j));
        names.push_back("O"), names.push_back("A");
      }
      break;
    }
  }
  r.insert(r.end(), names.begin(), names.end());
  for (int i = 1; i <= n; ++i) {
    const P p0 = q[static_cast<std::size_t>(i - 1)], p1 = q[static_cast<std::size_t>(i % n)];
    const double angles[3] = {AngleAt(p0, o, p1), AngleAt(p1, o, p0), AngleAt(o, p0, p1)};
    for (int k = 0; k < 3; ++k) {
      double error = Uniform(g, -1, 1) * spec.noise * spec.scale;
      for (const Blunder& b : spec.blunders) {
        if (b.triangle == i && b.angle == "ABC"[k]) error += b.seconds;
      }
      value(Typed(angles[k] + error / 3600));
    }
  }
  r.push_back("1");  // the first pacing reply; the rest come empty
  return r;
}

NetworkSpec Spec(Case start, int n) {
  NetworkSpec spec;
  spec.start = start;
  spec.n = n;
  return spec;
}

std::string Decoded(std::string_view html) {
  static const std::pair<std::string_view, char> references[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    bool done = false;
    for (const auto& [ref, c] : references) {
      if (html.substr(i, ref.size()) == ref) {
        out += c;
        i += ref.size();
        done = true;
        break;
      }
    }
    if (!done) out += html[i++];
  }
  return out;
}

namespace {

std::string StripTags(std::string_view inner) {
  std::string out;
  bool in_tag = false;
  for (const char c : inner) {
    if (c == '<') {
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      out += c;
    }
  }
  return Decoded(out);
}

// The element whose start tag holds id="…": its tag name and inner markup.
bool Element(const std::string& html, std::string_view id, std::string& tag, std::string& inner) {
  const std::string key = "id=\"" + std::string(id) + "\"";
  const std::size_t at = html.find(key);
  if (at == std::string::npos) return false;
  const std::size_t open = html.rfind('<', at);
  std::size_t name_end = open + 1;
  while (name_end < html.size() && std::isalnum(static_cast<unsigned char>(html[name_end]))) ++name_end;
  tag = html.substr(open + 1, name_end - open - 1);
  const std::size_t start = html.find('>', at) + 1;
  int depth = 1;
  std::size_t i = start;
  while (depth > 0) {
    const std::size_t next_open = html.find("<" + tag, i);
    const std::size_t next_close = html.find("</" + tag + ">", i);
    if (next_close == std::string::npos) return false;
    if (next_open != std::string::npos && next_open < next_close) {
      ++depth;
      i = next_open + 1;
    } else {
      --depth;
      i = next_close + 1;
      if (depth == 0) inner = html.substr(start, next_close - start);
    }
  }
  return true;
}

}  // namespace

bool HasId(const std::string& html, std::string_view id) {
  return html.find("id=\"" + std::string(id) + "\"") != std::string::npos;
}

std::string TextOf(const std::string& html, std::string_view id) {
  std::string tag, inner;
  if (!Element(html, id, tag, inner)) return {};
  return StripTags(inner);
}

std::vector<std::string> CellsOf(const std::string& html, std::string_view id) {
  std::string tag, inner;
  std::vector<std::string> cells;
  if (!Element(html, id, tag, inner)) return cells;
  std::size_t i = 0;
  while (true) {
    const std::size_t td = inner.find("<td", i), th = inner.find("<th", i);
    const std::size_t start = std::min(td, th);
    if (start == std::string::npos) break;
    const std::string close = start == td ? "</td>" : "</th>";
    const std::size_t content = inner.find('>', start) + 1;
    const std::size_t end = inner.find(close, content);
    cells.push_back(StripTags(std::string_view(inner).substr(content, end - content)));
    i = end + close.size();
  }
  return cells;
}

std::vector<std::vector<CsvCell>> ParseCsv(const std::string& csv) {
  if (csv.rfind("\xEF\xBB\xBF", 0) != 0) throw std::runtime_error("no byte-order mark");
  std::vector<std::vector<CsvCell>> rows;
  std::vector<CsvCell> row;
  CsvCell cell;
  std::size_t i = 3;
  bool at_start = true;
  while (i < csv.size()) {
    const char c = csv[i];
    if (at_start && c == '"') {
      cell.quoted = true;
      ++i;
      while (true) {
        if (i >= csv.size()) throw std::runtime_error("unterminated quote");
        if (csv[i] == '"') {
          if (i + 1 < csv.size() && csv[i + 1] == '"') {
            cell.text += '"', i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell.text += csv[i++];
      }
      at_start = false;
      continue;
    }
    if (c == ',') {
      row.push_back(cell), cell = {}, at_start = true, ++i;
    } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
      row.push_back(cell), cell = {}, at_start = true, i += 2;
      rows.push_back(row), row.clear();
    } else if (c == '\n' || c == '\r' || c == '"') {
      throw std::runtime_error("a bare line break or quote in a cell");
    } else {
      cell.text += c, at_start = false, ++i;
    }
  }
  if (!row.empty() || !cell.text.empty()) throw std::runtime_error("the last row has no line end");
  return rows;
}

double SecondsOfDms(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t deg = text.find("°");
  const std::size_t min = text.find("′");
  const std::size_t sec = text.find("″");
  if (deg == std::string_view::npos || min == std::string_view::npos || sec == std::string_view::npos) {
    throw std::runtime_error("not an angle: " + std::string(text));
  }
  const double d = std::stod(std::string(text.substr(0, deg)));
  const double m = std::stod(std::string(text.substr(deg + 2, min - deg - 2)));
  const double s = std::stod(std::string(text.substr(min + 3, sec - min - 3)));
  const double v = d * 3600 + m * 60 + s;
  return negative ? -v : v;
}

}  // namespace quorvel::report_test
