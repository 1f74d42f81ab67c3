#include "support/report_reading.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace quorvel::testing {

namespace {

// Decodes &amp; &lt; &gt; &quot; &#39;.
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

}  // namespace quorvel::testing
