#pragma once
// The terminal front end's command line:
//
//   quorvel-console [--record FILE] [--replies FILE [--set NAME=VALUE]... [--table]]
//                   [--fieldbook BOOK] [--report FILE] [--csv FILE] [--angles FILE] [--grade G]
#include <optional>
#include <string>
#include <vector>

#include "report/report.h"
#include "session/reply_names.h"

namespace quorvel {

struct ConsoleOptions {
  std::string record;    // every reply of this run, kept as it is read
  std::string replies;   // answers the dialogs while its prompts match
  std::string fieldbook; // one computation answered from a direction-method field book
  std::string report;    // the HTML report after every completed computation
  std::string csv;       // the points after every completed computation
  std::string angles;    // the angles, their corrections and tests, after every completed computation
  std::optional<Grade> grade;  // the grade the report checks against
  std::vector<ReplyEdit> set;  // named replies of the replies file changed before it is replayed
  bool table = false;          // print the replies file's named replies and compute nothing
};

struct OptionsOrError {
  ConsoleOptions options;
  std::string error;  // one line for standard error; empty when the line was understood
};

OptionsOrError ParseOptions(int argc, const char* const* argv);

inline constexpr const char* kUsage =
    "用法：quorvel-console [--record 文件] [--replies 文件 [--set 名称=值]… [--table]] [--report 文件] "
    "[--csv 文件] [--angles 文件] [--grade 二等|三等|四等|一级|二级]";

}  // namespace quorvel
