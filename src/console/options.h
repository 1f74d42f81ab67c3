#pragma once
// The terminal front end's command line:
//
//   quorvel-console [--record FILE] [--replies FILE [--set NAME=VALUE]... [--table]]
//                   [--fieldbook BOOK [--set NAME=VALUE]... [--stations FILE]] [--report FILE] [--csv FILE] [--angles FILE] [--dxf FILE] [--dat FILE] [--grade G]
//   quorvel-console --help | --version
//
// Every option is a row of kOptions, which both the usage line and --help
// are made from.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report.h"
#include "session/reply_names.h"

namespace quorvel {

struct ConsoleOptions {
  std::string record;    // every reply of this run, kept as it is read
  std::string replies;   // answers the dialogs while its prompts match
  std::string fieldbook; // one computation answered from a direction-method field book
  std::string stations;  // that book's stations reduced, as the classic table of the direction method
  std::string report;    // the HTML report after every completed computation
  std::string csv;       // the points after every completed computation
  std::string angles;    // the angles, their corrections and tests, after every completed computation
  std::string dxf;       // the network as a DXF drawing after every completed computation
  std::string dat;       // the points as a CASS coordinate file after every completed computation
  std::optional<Grade> grade;  // the grade the report checks against
  // Named replies of the replies file changed before it is replayed; with a
  // field book, header values set in place of the book's own.
  std::vector<ReplyEdit> set;
  bool table = false;          // print the replies file's named replies and compute nothing
  bool help = false;           // print the usage and compute nothing
  bool version = false;        // print the version and compute nothing
};

struct OptionsOrError {
  ConsoleOptions options;
  std::string error;  // one line for standard error; empty when the line was understood
};

OptionsOrError ParseOptions(int argc, const char* const* argv);

// One option, as the usage shows it.
struct OptionText {
  std::string_view option;    // "--record"
  std::string_view value;     // what follows it ("文件"); empty for none
  std::string_view synopsis;  // its part of the usage line; empty where another option's part holds it
  std::string_view effect;    // its line of --help
};

// Every option, in the order of the usage.
inline constexpr std::array<OptionText, 14> kOptions{{
    {"--record", "文件", "[--record 文件]", "把这次运行的每个回答写入新的回答文件（已有的文件不会被覆盖）"},
    {"--replies", "文件", "[--replies 文件 [--set 名称=值]… [--table]]",
     "按回答文件回答对话框，直到提示不同为止；然后从标准输入读"},
    {"--set", "名称=值", "",
     "与 --replies 一起：重放前把名为“名称”的回答改为“值”；与 --fieldbook 一起：把手簿表头的“名称”"
     "（仪器、等级、起算点、Xa … S1）设为“值”，取代手簿所给的（均可给多次）"},
    {"--table", "", "", "与 --replies 一起：列出文件中各个回答的名称与值，不计算"},
    {"--fieldbook", "手簿", "[--fieldbook 手簿 [--set 名称=值]… [--stations 文件]]",
     "按方向观测法观测手簿计算一次：手簿给出的回答都由它回答，缺少的从标准输入读；超限的测站检查写在标准错误上"},
    {"--stations", "文件", "",
     "与 --fieldbook 一起：把测站平差表（方向观测法各测站的归算）写成 CSV 文件；手簿不是中心多边形网时只写这个表，不计算"},
    {"--report", "文件", "[--report 文件]", "每次计算完成后，把网页报告写入文件"},
    {"--csv", "文件", "[--csv 文件]", "每次计算完成后，把各点的座标写入文件"},
    {"--angles", "文件", "[--angles 文件]", "每次计算完成后，把各角的改正数与检验写入文件"},
    {"--dxf", "文件", "[--dxf 文件]", "每次计算完成后，把控制网略图写成 DXF 图形文件（测量座标，x 为 Y 东，y 为 X 北，单位米）"},
    {"--dat", "文件", "[--dat 文件]", "每次计算完成后，把各点写成 CASS 座标文件（点名,,Y,X,，GBK 编码）"},
    {"--grade", "等级", "[--grade 二等|三等|四等|一级|二级]", "报告按这个等级检验"},
    {"--help", "", "", "显示本说明"},
    {"--version", "", "", "显示版本"},
}};

// "用法：quorvel-console [--record 文件] …": the line that ends every refusal.
std::string Usage();

// --help: the usage line, then every option on a line of its own.
std::string Help();

}  // namespace quorvel
