// The book's values by the names of the replies a computation asks, and the
// message that says what a book holds.
#include <algorithm>
#include <array>

#include "core/numbers.h"
#include "fieldbook/fieldbook.h"
#include "fieldbook/text.h"

namespace quorvel::fieldbook {

namespace {

// Whether a pair of coordinates reads as a known point, a new one (both
// zero), or cannot tell (missing, not a number, or mixed).
enum class Point { Known, New, Unknown };
Point PointOf(std::string_view x, std::string_view y) {
  const std::optional<double> vx = ReadNumber(x), vy = ReadNumber(y);
  if (!vx || !vy) return Point::Unknown;
  if (*vx == 0 && *vy == 0) return Point::New;
  if (*vx != 0 && *vy != 0) return Point::Known;
  return Point::Unknown;
}

std::string_view Given(const FieldBook& book, const char* name) {
  const auto found = book.starting.find(name);
  return found == book.starting.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace

BookValues ValuesOf(const Reduction& reduction) {
  BookValues out;
  auto& v = out.values;
  const BookNetwork& net = reduction.network;
  v["N"] = std::to_string(net.n());
  for (const auto& [name, value] : reduction.book.starting) v[name] = value;
  const FieldBook& book = reduction.book;
  // Ta, Qa and S1 are asked only when both B and C read as new points: with Xb, Yb, Xc and Yc all
  // "0" every starting name is asked, while with Xb "1" and Yb "2" those three are not required.
  const bool azimuth = PointOf(Given(book, "Xb"), Given(book, "Yb")) == Point::New &&
                       PointOf(Given(book, "Xc"), Given(book, "Yc")) == Point::New;
  for (std::string_view name : kStartingNames) {
    const bool asked = azimuth || (name != "Ta" && name != "Qa" && name != "S1");
    if (asked && !v.count(std::string(name))) out.missing.emplace_back(name);
  }
  // The outer points in network order with the centre appended last. OrderNames depends on this
  // layout, taking the centre's index as points.size() - 1.
  out.points = net.outer;
  out.points.push_back(reduction.stations[net.central].name);
  // The order the book's own starting data point to; the computation orders
  // them again once it knows the coordinates it was given (BookAnswers).
  out.OrderNames(Given(book, "Xb"), Given(book, "Yb"), Given(book, "Xc"), Given(book, "Yc"));
  out.angles.reserve(net.angles.size());
  // One row per triangle, three angle texts each. Find reaches them by letter, so 'A' is index 0
  // and 'C' is index 2.
  for (const auto& angles : net.angles) out.angles.push_back({DmsText(angles[0]), DmsText(angles[1]), DmsText(angles[2])});
  return out;
}

void BookValues::OrderNames(std::string_view xb, std::string_view yb, std::string_view xc, std::string_view yc) {
  // Without points, points.size() - 1 would wrap around.
  if (points.empty()) return;
  const std::size_t n = points.size() - 1, centre = n;  // the outer points, then the centre
  const bool b_known = PointOf(xb, yb) == Point::Known;
  const bool c_known = !b_known && PointOf(xc, yc) == Point::Known;
  order.clear();
  // With points A, B, C, D and a centre (n = 4): if B is known, order is 2, 3, 4, 0. If only C is
  // known, it is 1, 2, 3, 4. If neither is known, it is 1, 2, 3, 4, 0. So B is dropped when B is
  // known, and A is dropped when C is known.
  for (std::size_t i = b_known ? 2 : 1; i < n; ++i) order.push_back(i);
  order.push_back(centre);
  if (!c_known) order.push_back(0);  // A last, but where C is known
  names.clear();
  // names[j] is always points[order[j]]. Set uses this to map a name back to its point.
  for (std::size_t point : order) names.push_back(points[point]);
}

const std::string* BookValues::Find(std::string_view name) const {
  // A counted name with letter 'D' and number 3 gives names[2]. Any other letter picks a
  // triangle's angle, so 'B' with 2 gives angles[1][1]. A number past the end gives null.
  if (const std::optional<prompts::Counted> counted = prompts::CountedOf(name)) {
    const std::size_t k = counted->number;
    if (counted->letter == 'D') return k <= names.size() ? &names[k - 1] : nullptr;
    if (k > angles.size()) return nullptr;
    return &angles[k - 1][static_cast<std::size_t>(counted->letter - 'A')];
  }
  const auto found = values.find(std::string(name));
  return found == values.end() ? nullptr : &found->second;
}

void BookValues::Set(std::string_view name, std::string value) {
  if (const std::string* have = Find(name)) {
    // The address range check tells a D name that lives in names apart from a plain value whose
    // name happens to start with D. The offset into names is the position in order that leads back
    // to the point.
    if (name[0] == 'D' && have >= names.data() && have < names.data() + names.size())
      points[order[static_cast<std::size_t>(have - names.data())]] = value;  // the point keeps its name

    *const_cast<std::string*>(have) = std::move(value);  // Find hands out this object's own strings
    return;
  }
  // A name that is neither found nor one of kStartingNames is dropped without notice. A starting
  // name that is added is also removed from missing.
  const auto starting = std::find(kStartingNames.begin(), kStartingNames.end(), name);
  if (starting == kStartingNames.end()) return;
  values[std::string(name)] = std::move(value);
  std::erase(missing, std::string(name));
}

std::vector<std::string> ReadingNotes(const Reduction& reduction) {
  std::vector<std::string> notes;
  const BookNetwork& net = reduction.network;
  // A network with no outer points gets no notes. This also protects the net.outer[0] read on the
  // next line.
  if (net.outer.empty()) return notes;
  if (reduction.book.start.empty()) notes.push_back("手簿未给起算点：取 " + net.outer[0] + " 为起算点 A");
  if (!net.outside.empty()) {
    std::string names;
    for (const std::string& name : net.outside) names += (names.empty() ? "" : "、") + name;
    notes.push_back(names + " 不属于本网，只用于定向与检核");
  }
  return notes;
}

std::string BookSummary(const Reduction& reduction, const BookChecks& checks, std::string_view shown_name) {
  const BookNetwork& net = reduction.network;
  const FieldBook& book = reduction.book;
  std::size_t rounds = 0;
  // Rounds are totalled across all stations for the headline.
  for (const ReducedStation& s : reduction.stations) rounds += s.rounds.size();
  std::string text = "已打开观测手簿“" + Shown(shown_name) + "”：" +
                     std::to_string(reduction.stations.size()) + " 个测站，" + std::to_string(rounds) + " 个测回，" +
                     std::to_string(book.instrument) + "″级仪器；中心点 " + reduction.stations[net.central].name +
                     "，" + std::to_string(net.n()) + " 个三角形，起算点 A 为 " + net.outer[0] + "。";
  for (const std::string& note : ReadingNotes(reduction)) text += "\n" + note;
  // The rounds observed again (备注 重测), the first few named.
  constexpr std::size_t kNamed = 6;
  std::string again;
  std::size_t again_count = 0;
  for (const ReducedStation& s : reduction.stations) {
    for (const ReducedRound& round : s.rounds) {
      if (round.again.empty()) continue;
      // Every repeated round is counted, but only the first six are named. With 8 repeats, six are
      // listed, followed by "等 8 个测回".
      if (++again_count <= kNamed)
        again += (again.empty() ? "" : "，") + std::string("测站 ") + s.name + " 第 " + std::to_string(round.round) + " 测回";
    }
  }
  if (again_count > 0)
    text += "\n手簿中有重测：" + again + (again_count > kNamed ? "等 " + std::to_string(again_count) + " 个测回" : "") +
            "；计算用重测的方向。";
  // The given and missing lists come from ValuesOf, so they match what the computation itself will
  // ask for.
  const BookValues values = ValuesOf(reduction);
  std::string given;
  for (std::string_view name : kStartingNames)
    if (values.Find(name) != nullptr) given += " " + std::string(name);
  // substr(1) removes the leading space that each name was appended with.
  if (!given.empty()) text += "\n手簿给出的起算数据：" + given.substr(1) + "。";
  if (!values.missing.empty()) {
    std::string missing;
    for (const std::string& name : values.missing) missing += " " + name;
    text += "\n手簿没有给出：" + missing.substr(1) + "，计算时请输入。";
  }
  const auto& told = checks.Told().failures;
  // A chosen grade reports against that grade. Without one, the highest grade the book meets is
  // named, and if there is none, the book fails every grade. The failures are listed after the
  // header in each case.
  if (checks.grade) {
    text += "\n测站检验（" + std::string(NameOf(*checks.grade)) + "）：" +
            (told.empty() ? "全部符合限差。" : std::to_string(told.size()) + " 项超限：");
  } else if (checks.highest) {
    text += "\n测站检验：手簿符合" + std::string(NameOf(*checks.highest)) + "的限差。";
  } else {
    text += "\n测站检验：手簿不符合任何等级的限差" + std::string(told.empty() ? "。" : "：");
  }
  for (const CheckFailure& f : told) text += "\n" + FailureText(f, checks.Told().grade, book.instrument);
  for (const std::string& line : PlanLines(reduction, checks.Told())) text += "\n" + line;
  return text;
}

}  // namespace quorvel::fieldbook
