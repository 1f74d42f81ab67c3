#include "report/format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <stdexcept>

#include "core/decimal.h"
#include "core/fault.h"
#include "core/numbers.h"
#include "core/utf8.h"

namespace quorvel::report {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code points of `text`; a byte outside a well-formed UTF-8 sequence
// (overlong forms, surrogates and values beyond U+10FFFF included) comes as
// U+FFFD on its own.
template <class F>
void ForEachCodePoint(std::string_view text, F&& f) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8At(text, i);
    if (c.length == 0) {
      f(kReplacement, std::string_view());
      ++i;
      continue;
    }
    f(c.code_point, text.substr(i, c.length));
    i += c.length;
  }
}

bool IsWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

std::string Pattern(double v, int decimals, std::string_view what) {
  Checked(v, what);
  return FormatPattern(v, decimals);
}

}  // namespace

std::string Fixed(double v, int decimals, std::string_view what) { return Pattern(v, decimals, what); }

std::string Signed(double v, int decimals, std::string_view what) {
  Checked(v, what);
  return SignedPattern(v, decimals);
}

std::string Seconds(double v, int decimals, std::string_view what) {
  Checked(v, what);
  return SecondsText(v, decimals);
}

std::string SignedSeconds(double v, int decimals, std::string_view what) {
  Checked(v, what);
  return SignedSecondsText(v, decimals);
}

double Shown(double v, int decimals, std::string_view what) {
  const std::string text = Pattern(v, decimals, what);
  return decimal::Parse(text).value;
}

namespace {

// Degrees, minutes and seconds of an angle rounded as a whole at `decimals`
// decimals of the second: 59.96″ at one decimal carries into the next minute.
struct DmsParts {
  std::string sign, degrees, minutes, seconds;  // "-" or ""; digits; two digits; two digits, point, decimals
};

DmsParts Split(double degrees, int decimals, std::string_view what) {
  Checked(degrees, what);
  double scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  const double magnitude = std::fabs(degrees);
  double d = std::floor(magnitude);
  // Units of the last decimal of the second within the degree: at most
  // 3600 * 10^decimals, exact in a double.
  double units = std::nearbyint((magnitude - d) * 3600 * scale);
  if (units >= 3600 * scale) {
    d += 1;
    units -= 3600 * scale;
  }
  const auto u = static_cast<std::int64_t>(units);
  const auto per_minute = static_cast<std::int64_t>(60 * scale);
  const std::int64_t minutes = u / per_minute;
  const double seconds = static_cast<double>(u % per_minute) / scale;

  DmsParts parts;
  if (std::signbit(degrees) && (d > 0 || u > 0)) parts.sign = "-";
  parts.degrees = FormatPattern(d, 0);
  parts.minutes = (minutes < 10 ? "0" : "") + std::to_string(minutes);
  parts.seconds = FormatPattern(seconds, decimals);
  if (seconds < 10) parts.seconds.insert(0, 1, '0');
  return parts;
}

}  // namespace

std::string Dms(double degrees, int decimals, std::string_view what) {
  const DmsParts p = Split(degrees, decimals, what);
  return p.sign + p.degrees + "°" + p.minutes + "′" + p.seconds + "″";
}

std::string AxisAzimuth(double degrees) {
  const std::string text = Fixed(degrees, 2, "误差椭圆的方位角");
  return text == "180.00" ? "0.00" : text;
}

std::string DmsDotted(double degrees, int decimals, std::string_view what) {
  DmsParts p = Split(degrees, decimals, what);
  p.seconds.erase(std::remove(p.seconds.begin(), p.seconds.end(), '.'), p.seconds.end());
  return p.sign + p.degrees + "." + p.minutes + p.seconds;
}

std::string Html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t cp, std::string_view bytes) {
    switch (cp) {
      case '&': out += "&amp;"; return;
      case '<': out += "&lt;"; return;
      case '>': out += "&gt;"; return;
      case '"': out += "&quot;"; return;
      case '\'': out += "&#39;"; return;
      default: break;
    }
    if (cp < 0x20) {
      AppendUtf8(out, 0x2400 + cp);  // the control pictures: ␀ … ␟
    } else if (cp == 0x7F) {
      AppendUtf8(out, 0x2421);  // ␡
    } else if (bytes.empty()) {
      AppendUtf8(out, kReplacement);
    } else {
      out += bytes;
    }
  });
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t cp, std::string_view bytes) {
    if (bytes.empty()) {
      AppendUtf8(out, cp);
    } else {
      out += bytes;
    }
  });
  return out;
}

std::string CsvText(std::string_view text) {
  std::string cell = ValidUtf8(text);
  // A spreadsheet takes a cell as a formula when it begins with = + - @ (also
  // after blanks) or with a tab or CR; a leading apostrophe it takes as the
  // mark of text and does not show, so a name that begins with one keeps it
  // only when guarded as well.
  const std::size_t first = cell.find_first_not_of(' ');
  const bool guard = !cell.empty() && (cell.front() == '\t' || cell.front() == '\r' || cell.front() == '\'' ||
                                       (first != std::string::npos && std::string_view("=+-@").find(cell[first]) !=
                                                                          std::string_view::npos));
  const bool quote = guard || cell.find_first_of(",\"\r\n") != std::string::npos;
  if (!quote) return cell;
  std::string out = "\"";
  if (guard) out += '\'';
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

double WidthInEms(std::string_view text) {
  double width = 0;
  ForEachCodePoint(text, [&](char32_t cp, std::string_view) { width += IsWide(cp) ? 1.0 : 0.6; });
  return width;
}

std::string LocalTime(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "（时间无法显示）";
  char buffer[64];
  if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm) == 0) return "（时间无法显示）";
  return buffer;
}

}  // namespace quorvel::report
