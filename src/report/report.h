#pragma once
// The results report: one self-contained HTML file (styles and the plot of
// the network inline, nothing fetched, no script), and the tolerance check
// against the survey grades of triangulation networks (their limits: standard/standard.h). The points and the
// angles as CSV, the DXF drawing and the CASS file are export/'s. The files
// layer writes them all (WriteFileReplacing, files/files.h).
//
// The input is the record a computation leaves (`ComputeNetwork`). Every
// value the window showed is taken from the record's texts as written, never
// rounded again. Standard library only; the front ends call it after a
// completed computation:
//
//   if (results.complete) {
//     if (auto error = WriteFileReplacing(path, ReportHtml(results, grade, version)))
//       ui.ReportError(*error);
//   }
//
// The statistics and the point precision come from the analysis layer
// (analysis/analysis.h); the report only words them.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "compute/results.h"
#include "standard/standard.h"

namespace quorvel {

namespace fieldbook {
struct Reduction;
}

// ---------------------------------------------------------------------------
// Tolerance check

// One value against one limit. Values and limits are compared as the report
// shows them: misclosures and mb rounded half to even at two decimals (as
// the window shows them), their absolute values, the computed limits rounded
// likewise; so a reader can check every verdict from the printed figures.
struct CheckedValue {
  double value = 0.0;
  double limit = 0.0;
  bool pass = false;
};

struct GradeCheck {
  Grade grade = Grade::Order2;
  CheckedValue triangle;             // the largest |W| of all triangles
  std::vector<int> triangles_over;   // triangles (numbered from 1) whose |W| is beyond the limit
  CheckedValue w1;                   // |w1| against 2·mβ·√N, seconds
  CheckedValue w2;                   // |w2| against 2·mβ·√Σδ², sixth-decimal units
  CheckedValue mb;                   // mb against mβ, seconds
  CheckedValue weakest_side;         // value m and limit the grade's denominator: passes when m >= limit
  bool pass = false;                 // every check above passes
};

struct ToleranceCheck {
  std::array<GradeCheck, kGradeCount> grades;  // in the order of kGrades
  std::optional<Grade> highest;                // the highest grade whose every check passes
  double sum_delta_squared = 0.0;              // Σδ² over the A and B angles of the pole condition
  int worst_triangle = 0;                      // the triangle of the largest |W| (from 1)

  const GradeCheck& Of(Grade grade) const;
};

// Precondition: results.complete. An incomplete record (a computation
// stopped by a fault, or a record not made by a computation) throws
// std::invalid_argument; so does a record holding an infinite or NaN value.
ToleranceCheck CheckTolerances(const Results& results);

// ---------------------------------------------------------------------------
// The report and the points

// A station round over its limit in the field book's reduction, or too few rounds.
struct StationCheckFailure {
  std::string station;    // the station's name as in the book
  int round = 0;          // 1-based; 0 where the failure is the number of rounds
  std::string check;      // "半测回归零差", "一测回内 2C 互差", "同一方向值各测回较差" or "测回数"
  std::string direction;  // the target's name; "" where the check is not of one direction
  double value = 0;       // seconds of arc (rounds for 测回数)
  double limit = 0;       // likewise
};

// The whole report, UTF-8, in this order: header (Quorvel, `version`, the
// date and time the computation began in local time, N, the starting case as
// Text25 worded it), the conclusion, the starting data as typed and as read, a table per
// triangle, the condition misclosures and precision figures, the points with
// the polygon's sides and spokes, the precision of every new point, the plot
// of the network (inline SVG, with the error ellipses), the tolerance check,
// and the blunder detection. With `chosen`, that grade's column leads the
// check and the verdict speaks of it; the triangles whose misclosure is
// beyond the chosen grade's limit are marked; the blunder test is Baarda's
// w-test with the grade's mβ. Without it, the triangles marked are those that
// keep the network from the strictest grade whose other checks pass, and the
// blunder test is Student's t with σ estimated from the other angles.
//
// The conclusion (结论) gives the one answer the rest supports: whether the
// network meets the chosen grade (without one, the highest it meets), as the
// tolerance check decides; then what to observe again, most certain first,
// each with why: the station rounds of `stations` (the field book's checks,
// in the order given), the angle or the triangles the blunder test names,
// every triangle beyond the grade's misclosure limit, the central and pole
// conditions beyond theirs, and, where mb or the weakest side fails, that
// no single angle re-observed will mend it. Only where nothing fails and no
// blunder is found does it say that nothing needs observing again, with the
// range of the MDB. No other section says so.
//
// Every text the user typed is escaped. Precondition: results.complete;
// otherwise, or when a value the report needs is infinite or NaN, or the
// record is not shaped as a computation leaves it, throws
// std::invalid_argument with a Chinese message, and nothing is produced.
std::string ReportHtml(const Results& results, std::optional<Grade> chosen, std::string_view version,
                       const std::vector<StationCheckFailure>& stations = {});

// The same report of a computation from a field book (fieldbook/): its
// station reduction (测站平差) comes before the triangles' angles, per station
// the classic table (测回, 目标, 盘左, 盘右, 2C, 平均读数, 归零方向值,
// 各测回平均方向值) and the three station checks against their limits, every
// exceeded value in red with the word 超限, and first whether the whole book
// meets the grade. A book of more than 40 stations shows the central station
// and those with an exceeded check, and counts the rest. The book's station
// checks are the grade's: a grade its stations fail is not met (the
// tolerance check's row 测站检核, the highest grade), and the conclusion says
// 不合格 and gives the re-observation plan (fieldbook::PlanLines, in the
// words of the terminal and the message) before anything else to observe
// again; it says when the book names another grade than the one chosen.
// `reduction` may be null.
std::string ReportHtml(const Results& results, std::optional<Grade> chosen, std::string_view version,
                       const fieldbook::Reduction* reduction);

}  // namespace quorvel
