// Arbitrary bytes through the field book's reader and reduction (a book's
// text or an instrument's GSI file), the stations alone and with their
// network. A book is either reduced or refused with one message: one line,
// valid UTF-8, naming the file. A book reduced has every direction and angle within the circle,
// checks against every grade, replies whose angles read back as ddd.mmss,
// and (for a small network) a computation that runs from its replies.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../replay.h"
#include "fieldbook/fieldbook.h"
#include "session/book_answers.h"
#include "record/replies_file.h"

namespace quorvel::fuzz {
namespace {

constexpr std::string_view kName = "模糊.csv";

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "quorvel field book fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

bool InCircle(double s) { return std::isfinite(s) && s >= 0 && s < fieldbook::kCircle; }

void CheckRefusal(const std::string& m) {
  if (!m.starts_with(std::string(kName) + ":") || m.size() <= kName.size() + 2) Fail("refusal without the file's name", m);
  if (!Keepable(m)) Fail("refusal not one line of UTF-8 text", m);
}

void CheckDirections(const fieldbook::Reduction& r) {
  for (const fieldbook::ReducedStation& s : r.stations) {
    for (double d : s.directions)
      if (!InCircle(d)) Fail("direction out of the circle", s.name);
    for (double x : s.spreads)
      if (!std::isfinite(x) || x < 0) Fail("spread", s.name);
    // Every direction of every round taken from a row that is in use and
    // observes that target: the round's own, or a re-observation's of it.
    for (const fieldbook::ReducedRound& round : s.rounds) {
      for (const fieldbook::ReducedRound& redo : round.again) {
        if (redo.round != round.round || redo.rows.empty() || redo.rows.front().target != round.rows.front().target)
          Fail("a re-observation not of its round from its zero direction", s.name);
        for (const fieldbook::ReducedRow& row : redo.rows)
          if (!row.again) Fail("a re-observation's row not marked", row.target);
      }
      for (std::size_t t = 0; t < s.targets.size(); ++t) {
        const fieldbook::ReducedRow& row = round.Row(round.InUse(t));
        if (row.replaced || row.closing || row.target != s.targets[t] || !InCircle(row.reduced))
          Fail("a direction taken from a row not in use", s.targets[t]);
      }
    }
  }
}

bool CheckFieldBook(std::string_view bytes) {
  const fieldbook::ReductionOrError reduced = fieldbook::ReduceFieldBook(bytes, kName);
  // The stations alone: reduced wherever the whole book is, without a network.
  const fieldbook::ReductionOrError stations = fieldbook::ReduceFieldBookStations(bytes, kName);
  if (!stations.ok()) {
    CheckRefusal(stations.error);
    if (reduced.ok()) Fail("the stations alone refused where the book is reduced", stations.error);
  } else {
    CheckDirections(*stations.reduction);
    if (stations.reduction->network.n() != 0) Fail("a network from the stations alone", "");
  }
  if (!reduced.ok()) {
    CheckRefusal(reduced.error);
    return false;
  }
  const fieldbook::Reduction& r = *reduced.reduction;
  CheckDirections(r);
  if (r.network.n() < 3) Fail("fewer than three outer points", "");
  for (const auto& angles : r.network.angles)
    for (double a : angles)
      if (!InCircle(a)) Fail("angle out of the circle", std::to_string(a));
  const fieldbook::BookChecks all = fieldbook::CheckBook(r, std::nullopt);
  for (const Grade g : kGrades) {
    const fieldbook::BookChecks one = fieldbook::CheckBook(r, g);
    for (const fieldbook::CheckFailure& f : one.Told().failures) {
      const std::string line = fieldbook::FailureText(f, one.Told().grade, r.book.instrument);
      if (!Keepable(line)) Fail("failure text", line);
    }
    // Every exceeded check asks something to be observed again.
    const std::vector<std::string> plan = fieldbook::PlanLines(r, one.Told());
    if (plan.empty() != one.Told().passed()) Fail("a plan without failures, or failures without a plan", "");
    for (const std::string& line : plan) {
      if (!Keepable(line) || line.find("的重测：") == std::string::npos) Fail("plan line", line);
    }
  }
  const std::string summary = fieldbook::BookSummary(r, all, kName);
  if (summary.empty()) Fail("no summary", "");
  const fieldbook::BookValues values = fieldbook::ValuesOf(r);
  for (const auto& [name, value] : values.values) {
    if (!Keepable(value)) Fail("a reply the replies file cannot hold", name);
  }
  for (const std::string& name : values.names)
    if (!Keepable(name)) Fail("a point name the replies file cannot hold", name);
  for (const auto& angles : values.angles)
    for (const std::string& a : angles)
      if (!Keepable(a)) Fail("an angle the replies file cannot hold", a);
  if (r.network.n() <= 40) {
    const auto replies = BookReplies(r);
    if (replies.empty()) Fail("no replies", "");
  }
  return true;
}

}  // namespace

// The seeds' names say what must become of them: ok_* reduced, bad_* refused.
std::string ReplaySeed(std::string_view file_name, std::string_view bytes) {
  const bool read = CheckFieldBook(bytes);
  if (file_name.starts_with("ok_") && !read) return "refused, but should be reduced";
  if (file_name.starts_with("bad_") && read) return "reduced, but should be refused";
  return {};
}

}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::CheckFieldBook(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
