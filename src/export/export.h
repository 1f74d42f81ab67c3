#pragma once
// The exchange files: what a computation gives to the programs beside
// Quorvel. The points and the angles as CSV for spreadsheets, the network as
// a DXF drawing and the points as a CASS coordinate file for the drawing
// office. Each is made whole, as bytes, from the record a computation leaves;
// the files layer writes them (WriteFileReplacing, files/files.h). Standard
// library only; on the computation, its analysis, the field book's
// reduction, and the report's grades, texts and the plot's layout (the
// drawing is sized as the report's plot).
#include <optional>
#include <string>
#include <string_view>

#include "compute/results.h"
#include "fieldbook/fieldbook.h"
#include "report/report.h"

namespace quorvel {

// The points as CSV: UTF-8 with a byte-order mark, CRLF line ends, the header
// line 点名,X,Y,类型,mx,my,mp,E,F,φ, then the known points (A, then B or C)
// and the listed points in their order, the closing point (a known point
// computed again) left out; X and Y with three decimals; 类型 已知 or 待定;
// for a new point its precision (mx, my, mp and the error ellipse's E and F
// in millimetres, three decimals; φ, the azimuth of E, in degrees, two
// decimals), empty for a known point. A name that a
// spreadsheet would take as a formula (first non-blank character = + - @,
// or a tab or CR first) is quoted with an apostrophe put before it inside
// the quotes, which spreadsheets take as "text" and do not show (a name that
// begins with an apostrophe gets one more, so it keeps its own); a name with
// a comma, quote or line break is quoted, quotes doubled.
// Precondition and errors as ReportHtml (report/report.h).
std::string PointsCsv(const Results& results);

// The angles as CSV, for spreadsheets, in the same form as the points (UTF-8
// with a byte-order mark, CRLF, station names guarded alike): the header line
// 三角形,角,测站,观测值,改正数,平差值,r,检验量,MDB,估计粗差, then one row per
// angle in the order observed (A1 B1 C1 … AN BN CN). 角 is A, B or C; 测站 the
// point where the angle is observed; 观测值 and 平差值 in ddd.mmss with the
// seconds to two decimals (57.414600); 改正数 (first stage plus second), MDB
// and 估计粗差 in seconds, two decimals; r four decimals; 检验量 three
// decimals, empty where nothing is tested (the t-test of a network whose
// corrections are all zero). With `chosen` the statistic is Baarda's w
// against that grade's mβ, without it Student's t; as in the report.
// Precondition and errors as ReportHtml.
std::string AnglesCsv(const Results& results, std::optional<Grade> chosen);

// The stations of a field book reduced, as the classic table of the
// direction method for spreadsheets: UTF-8 with a byte-order mark, CRLF, the
// header line 测站,测回,目标,盘左,盘右,2C,平均读数,归零方向值,各测回平均方向值,备注,
// then one row per reading in the order observed, the closing pointing too.
// 测站 only on a station's first row, 测回 only on a round's first row;
// readings, mean readings and directions in ddd.mmss with the seconds to one
// decimal (60°20′39″ is 60.20390); 2C in seconds, one decimal (-6.0);
// 归零方向值 empty on the closing row (it is the zero direction's);
// 各测回平均方向值 on the first round's rows; 备注 超限 on a reading the checks
// `checks` tell find off (fieldbook::OffValues: the outlying 2C, the
// outlying round's value of a direction, the closing pointing of a 归零差
// over its limit). Names are guarded as in the points CSV. A value that is
// not finite refuses the table as ReportHtml refuses a report.
std::string StationsCsv(const fieldbook::Reduction& reduction, const fieldbook::BookChecks& checks);

// For the drawing office:

// The network as a DXF drawing: ASCII DXF of AutoCAD 2000 (AC1015), CRLF, in
// metres ($INSUNITS 6), in survey coordinates: the drawing's x is Y (east),
// its y is X (north). On the layers 已知点 and 待定点 every point of the
// points CSV as a POINT at its coordinates with its symbol (a triangle for a
// known point, a circle for a new one); 点名 the names as TEXT beside them;
// 三角网 every side once (the N spokes and the N outer sides) as LINEs;
// 起算边 (red) the starting side once more (A-B, A-C, or A-Q1 whose length
// S1 is); 误差椭圆 the error ellipse of every new point that has one, as an
// ELLIPSE magnified as the report's plot magnifies it; 注记 the triangles'
// numbers, the magnification (误差椭圆放大 k 倍) and a title with the time of
// the computation. Symbols and letters are sized as the plot draws them.
// The code page is ANSI_936: names and Chinese text in GBK, a character GBK
// lacks as \U+XXXX. Precondition and errors as ReportHtml.
std::string NetworkDxf(const Results& results);

// The points as a CASS coordinate file: one line per point, in the order of
// the points CSV (known points first), `name,,Y,X,` (an empty code, the east
// then the north coordinate with three decimals, an empty height), in GBK
// with CRLF line ends. A name that GBK cannot hold refuses the file: the
// bytes are then empty and `refused_point` names the first such point.
// Precondition and errors as ReportHtml.
struct CassPoints {
  std::string bytes;
  std::optional<std::string> refused_point;
};
CassPoints PointsDat(const Results& results);

// Why the file `file` was not written: its point `point` has a name that GBK
// cannot hold. One line.
std::string DatRefusal(std::string_view point, std::string_view file);

}  // namespace quorvel
