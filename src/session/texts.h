#pragma once
// Every Chinese text of the commands around the computations, for every front
// end: the context menu and its keys, the file pickers, the dialog buttons,
// and the messages of the session's commands. A front end takes its words
// from here and never writes them again.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::session {

// The line a transcript shows while the program waits for a command (the
// terminal's protocol; the Win32 window's log of its session writes it too).
inline constexpr std::string_view kWaitingLine = "> 1 = 计 算, 2 = 结 束";

// The commands beside 计 算 and 结 束.
enum class Command {
  Recompute,          // F5: compute again, every dialog offering the last reply
  RepliesTable,       // F6: the last replies as a table, to mend one and compute
  OpenReplies,        // a replies file, offered by the next computation
  SaveReplies,        // the last computation's replies to a file
  OpenJournalFolder,  // the folder where every computation's replies are kept
  SaveReport,         // the report and the points of the last complete computation
};

struct MenuItem {
  Command command;
  std::string_view text;  // as the context menu shows it
  std::string_view keys;  // "F5", "Ctrl+Shift+S"; empty where only the menu reaches it
  bool separator_before;  // a line in the menu above this item
};

// The context menu, in its order; the grade submenu follows the last item.
inline constexpr std::array<MenuItem, 6> kMenu{{
    {Command::Recompute, "重新计算，逐个提供上次的回答", "F5", false},
    {Command::RepliesTable, "回答表…", "F6", false},
    {Command::OpenReplies, "打开回答文件…", "Ctrl+O", true},
    {Command::SaveReplies, "保存回答文件…", "Ctrl+Shift+S", false},
    {Command::OpenJournalFolder, "打开保存回答的文件夹", "", false},
    {Command::SaveReport, "保存报告…", "Ctrl+S", true},
}};

// The grade submenu: no grade first, then the grades' names, strictest first.
inline constexpr std::string_view kGradeMenu = "报告的检验等级";
inline constexpr std::string_view kNoGrade = "不指定（报告通过的最高等级）";

// A kind of file in a picker: shown as "回答文件 (*.replies)".
struct FileKind {
  std::string_view name;
  std::string_view pattern;
};
inline constexpr FileKind kRepliesFiles{"回答文件", "*.replies"};
inline constexpr FileKind kFieldBookFiles{"观测手簿", "*.csv"};
inline constexpr FileKind kAllFiles{"所有文件", "*"};
inline constexpr FileKind kReportFiles{"网页报告", "*.html"};

// The pickers' titles.
inline constexpr std::string_view kOpenRepliesTitle = "打开回答文件";
inline constexpr std::string_view kSaveRepliesTitle = "保存回答文件";
inline constexpr std::string_view kSaveReportTitle = "保存报告";

// The one-line dialog's buttons, where the toolkit does not name them itself.
inline constexpr std::string_view kOk = "确定";
inline constexpr std::string_view kCancel = "取消";

// The replies table: a row per named reply, its name, what it is, and the
// reply as typed (editable); a search box above it and the compute command.
inline constexpr std::string_view kTableTitle = "回答表";
inline constexpr std::string_view kTableName = "名称";
inline constexpr std::string_view kTableWhat = "内容";
inline constexpr std::string_view kTableReply = "回答";
inline constexpr std::string_view kTableSearch = "名称（如 B7），按 Enter 到它的回答：";
inline constexpr std::string_view kTableKeys = "改好回答后按 Ctrl+Enter 或“计 算”：按表中的回答计算；Esc：关闭，什么也不改。";
inline constexpr std::string_view kTableCompute = "计 算";

// A field book's header values, shown in its replies table after the
// starting data: the name (as the book's header line and the terminal's
// --set NAME=VALUE write it) and what it is.
struct BookHeaderRow {
  std::string_view name;
  std::string_view description;
};
inline constexpr std::array<BookHeaderRow, 3> kBookHeaderRows{{
    {"仪器", "手簿表头：仪器的秒级（1、2 或 6）"},
    {"等级", "手簿表头：等级（二等、三等、四等、一级或二级）"},
    {"起算点", "手簿表头：起算点 A 的点名"},
}};

// The messages of the commands.
inline constexpr std::string_view kNoTable = "还没有回答可以列表：请先计算一次，或打开回答文件。";
inline constexpr std::string_view kNoReplies = "还没有可保存的回答：请先计算一次。";
inline constexpr std::string_view kRepliesNotKeepable = "有回答含有换行符，回答文件无法保存它。";
inline constexpr std::string_view kBookRefused = "无法读取观测手簿：";
inline constexpr std::string_view kBookTooBig = "文件大于 256 MiB，不是观测手簿";
inline constexpr std::string_view kBookOpened =
    "回答表（F6）中是手簿给出的回答：核对后按 Ctrl+Enter 或“计 算”计算；手簿没有的回答计算时逐个询问。";
inline constexpr std::string_view kNoStations = "没有打开能归算的观测手簿，没有测站平差表可以写出。";
// A book whose stations reduce but make no central polygon: why it makes
// none, as the reader said it, then what is done instead.
inline std::string StationsOnly(std::string_view why) {
  return std::string(why) + "；手簿不是中心多边形网，只写出测站平差表，不计算";
}
// The result files asked for besides the stations table, which such a book
// cannot give: the options, joined by 、.
inline std::string NotComputed(std::string_view options) {
  return "没有计算，" + std::string(options) + " 没有写出";
}
inline constexpr std::string_view kBookRenumbered =
    "改了起算点，点和三角形的编号随之改变，表中改过的点名和角度就不再是原来的那些：请把它们改回手簿的值，"
    "或不改起算点。";
inline constexpr std::string_view kNoComputation = "还没有计算，没有报告可以保存。";
inline constexpr std::string_view kIncompleteComputation = "上一次计算没有完成，没有报告可以保存。";

// The page's own: the list of the computations its browser keeps (for the
// journal folder the desktop opens instead), and what 结 束 says where the
// browser keeps the tab open.
inline constexpr std::string_view kKeptTitle = "保存在这个浏览器中的计算（每次计算的回答文件，最新的在前）";
inline constexpr std::string_view kKeptNone = "这个浏览器中还没有保存的计算。";
inline constexpr std::string_view kKeptDownload = "下载";
inline constexpr std::string_view kClose = "关闭";
inline constexpr std::string_view kPageEnded = "Quorvel 已结束。可以关闭这个标签页了。";

// A replies file was opened: its name as shown, and how many replies it holds.
inline std::string RepliesOpened(std::string_view file, std::size_t count) {
  return "已打开回答文件“" + std::string(file) + "”（" + std::to_string(count) +
         " 个回答）。按“计 算”或 F5，每个对话框都会先填好文件中的回答。";
}

// The report was saved, with the points, the angles, the drawing and the
// CASS file beside it (their names as shown); the question whether to open it.
inline std::string ReportSaved(std::string_view report, std::string_view points, std::string_view angles,
                               std::string_view dxf, std::string_view dat) {
  return "报告已保存为“" + std::string(report) + "”，各点的座标另存为“" + std::string(points) +
         "”，各角的改正数与检验另存为“" + std::string(angles) + "”，网图另存为“" + std::string(dxf) +
         "”，CASS 座标文件另存为“" + std::string(dat) + "”。\n现在在浏览器中打开报告吗？";
}

// The end of the angles' file name beside a report: 报告.html gives 报告-角度.csv.
inline constexpr std::u8string_view kAnglesCsvEnding = u8"-角度.csv";

}  // namespace quorvel::session
